// The game runner's network game: a host and a joining player, each a program instance of its own.
#include "runner_network.h"
#include "directplay.h"
#include "error.h"
#include "game.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include "rule_terms.h"
#include "session_network_link.h"
#include <cstdio>
#include <string>

namespace {

// Brings two running programs into one session and gives the game a network link over it. The host
// opens the session, waits for a second participant, assigns it a country and repeats the list
// until it is confirmed; the joining side waits for that country and answers with its entry. Both
// work out the two countries from their own loaded game, so they must have loaded the same map.
// The participant table is the meeting point: the receive thread changes it while this code polls
// it. The link is attached only after a successful meeting, and Finish takes it away again.
constexpr DWORD MEETING_MILLISECONDS = 60000;
constexpr DWORD POLL_MS = 20;

// The runner ends the session itself once the other player is done: the turn thread's own stop would
// cut the line while the other side still replays the last phase.
class RunnerLink : public SessionNetworkLink {
public:
    using SessionNetworkLink::SessionNetworkLink;
    void StopSession() override {}
};

// The n-th country in play, counted from 0. The count goes down only at active countries: with 2
// and 5 in play, n = 0 gives 2, n = 1 gives 5 and n = 2 gives -1.
int NthCountryInPlay(const VRHCGame& game, int n)
{
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (IsCountryActive(game.countryTables.countries[country]) && n-- == 0)
            return country;
    return -1;
}

// Polls on the calling thread until the condition holds; false once the time is over. The
// condition is tested before the clock, so it is tried at least once.
template <typename Condition>
bool WaitUntil(DWORD milliseconds, Condition condition)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        // The unsigned difference stays right when the tick count wraps to 0: from 0xFFFFFFF0 to
        // 0x10 it gives 32 ms.
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(POLL_MS);
    }
    return true;
}

class SessionPlayers : public RunnerNetwork {
public:
    explicit SessionPlayers(VRHCGame& game)
        : game(game), session(&game), link(session), hostCountry(NthCountryInPlay(game, 0)),
          joinedCountry(NthCountryInPlay(game, 1))
    {
    }
    // Ends the session after a failed meeting as well, when Finish is never called.
    ~SessionPlayers() override { session.Stop(); }

    int HostCountry() const override { return hostCountry; }
    int JoinedCountry() const override { return joinedCountry; }

    bool Meet(const RunnerOptions& options)
    {
        if (hostCountry < 0 || joinedCountry < 0) {
            fprintf(stderr, "gamerunner: a network game needs two countries in play\n");
            return false;
        }
        session.Start();
        qfCDirectPlay& directPlay = *session.GetDirectPlay();
        NetParticipantTable& table = game.remotePlay.participants;
        bool met = options.netRole == RunnerNetRole::Host ? Host(directPlay, table) : Join(directPlay, table, options);
        if (!met)
            return false;
        table.phase = NSP_STARTED;
        // The services are copied and only the network entry is changed, so the window, players
        // and displays attached earlier stay in place.
        GameServices services = game.GetServices();
        services.network = &link;
        game.AttachServices(services);
        return true;
    }

    void Finish() override
    {
        NetParticipantTable& table = game.remotePlay.participants;
        // Only the host waits: the joining player's stop is what removes its entry or marks its
        // line lost. After a minute the host stops anyway.
        if (table.isHost == 1)
            WaitUntil(MEETING_MILLISECONDS, [&] {
                const ParticipantRecord* other = table.FindSideController(joinedCountry);
                return !other || other->lineState == PL_LOST;
            });
        session.Stop();
        GameServices services = game.GetServices();
        // The game holds a plain pointer to the link inside this object, so it must be cleared
        // before the object is deleted.
        services.network = nullptr;
        game.AttachServices(services);
    }

private:
    // Shared by both sides once the session exists. The data is sent guaranteed because the host
    // lists a joining player only after its data has matched.
    void Announce(qfCDirectPlay& directPlay, const char* name)
    {
        directPlay.CreatePlayer(name);
        NetPlayerDataRecord data = MakeOwnPlayerData(game);
        directPlay.SetPlayerData(&data, sizeof data, DPSET_GUARANTEED);
        game.remotePlay.participants.sessionActive = 1;
    }

    bool Host(qfCDirectPlay& directPlay, NetParticipantTable& table)
    {
        directPlay.UseWinsock("");
        table.isHost = 1;
        bool hosted = false;
        for (int attempt = 0; attempt < 20 && !hosted; ++attempt) {
            // Gives a port from 20000 to 59999. The process number separates runners started at
            // the same moment, and the attempt moves on from a port that failed: at an unchanged
            // tick count, a remainder of 39500 gives 59500, and the next attempt 20477.
            uint16_t port = static_cast<uint16_t>(
                20000 + (GetTickCount() * 7919u + GetCurrentProcessId() * 31u + static_cast<unsigned>(attempt) * 977u) %
                            40000);
            directPlay.SetWinsockPort(port);
            try {
                directPlay.CreateSession("runner", 8);
                hosted = true;
                // Flushed at once, since the joining player needs this port while the host is
                // already waiting.
                printf("PORT %u\n", port);
                fflush(stdout);
            } catch (qfCError* error) {
                // The error is thrown as a pointer, so the handler must delete it; the loop then
                // tries another port.
                delete error;
            }
        }
        if (!hosted) {
            fprintf(stderr, "gamerunner: no port to host on\n");
            return false;
        }
        Announce(directPlay, "host");
        int32_t own = static_cast<int32_t>(directPlay.GetLocalPlayer());
        table.hostPlayerId = own;
        ParticipantRecord record;
        record.playerId = own;
        record.side = static_cast<uint8_t>(hostCountry);
        record.state = PS_SETUP_DONE;
        table.AddParticipant(record, "host", own);
        // The joining player is listed by the receive thread once its data matched.
        ParticipantRecord* joined = nullptr;
        if (!WaitUntil(MEETING_MILLISECONDS, [&] {
                // The first used entry that is not the host's own is the joining player. GetEntry
                // gives only a constant view, so the entry to be changed is fetched by its player
                // number.
                for (int slot = 0; slot < PARTICIPANT_SLOTS && !joined; ++slot) {
                    const ParticipantRecord& entry = table.GetEntry(slot);
                    if (entry.slotIndex != -1 && entry.playerId != own)
                        joined = table.FindByPlayer(entry.playerId);
                }
                return joined != nullptr;
            })) {
            fprintf(stderr, "gamerunner: nobody joined\n");
            return false;
        }
        joined->side = static_cast<uint8_t>(joinedCountry);
        joined->state = PS_SETUP_DONE;
        // The list is sent again until the player confirms its side with its entry: the receive
        // thread's own list after the data check may overtake this one with the side still unset.
        int slot = joined->slotIndex;
        int32_t joinedId = joined->playerId;
        DWORD start = GetTickCount();
        // Sends about once a second for up to a minute. The inner wait ends early when the
        // confirmation arrives, so a quick answer costs no full second.
        while (!table.IsReady(slot)) {
            if (GetTickCount() - start > MEETING_MILLISECONDS) {
                fprintf(stderr, "gamerunner: the joining player did not confirm its side\n");
                return false;
            }
            session.GetReceiveThread()->NetSendPlayerList(joinedId);
            WaitUntil(1000, [&] { return table.IsReady(slot); });
        }
        return true;
    }

    bool Join(qfCDirectPlay& directPlay, NetParticipantTable& table, const RunnerOptions& options)
    {
        directPlay.UseWinsock(options.netAddress.c_str());
        directPlay.CreateDirectPlay(nullptr);
        SessionList sessions;
        directPlay.EnumSessions(&sessions, 0);
        // The first session found is taken; the empty list must be ruled out before sessions[0] is
        // read.
        if (sessions.empty() || !directPlay.JoinListedSession(sessions[0])) {
            fprintf(stderr, "gamerunner: no session at %s\n", options.netAddress.c_str());
            return false;
        }
        Announce(directPlay, "joined");
        // An entry whose side is still unset does not end the wait. If the host's map has another
        // second country, the sides never agree and this times out.
        if (!WaitUntil(MEETING_MILLISECONDS, [&] {
                const ParticipantRecord* own = table.FindOwnEntry();
                return own && own->side == joinedCountry;
            })) {
            fprintf(stderr, "gamerunner: the host did not list this player\n");
            return false;
        }
        // This entry is the confirmation the host's sending loop waits for.
        session.GetReceiveThread()->NetSendPlayerEntry();
        return true;
    }

    VRHCGame& game;
    // The link is built on the session, so the session must stay declared before it: members are
    // constructed in this order and destroyed in reverse.
    VRHCNetSession session;
    RunnerLink link;
    int hostCountry;
    int joinedCountry;
};

} // namespace

// The returned object owns the session and the link, so it must outlive the game's use of them. On
// failure its destructor stops the session before null reaches the caller.
std::unique_ptr<RunnerNetwork> MeetNetworkPlayer(VRHCGame& game, const RunnerOptions& options)
{
    auto players = std::make_unique<SessionPlayers>(game);
    try {
        if (!players->Meet(options))
            return nullptr;
    } catch (qfCError* error) {
        fprintf(stderr, "gamerunner: the session failed: %s\n", error->GetMessageText(nullptr).c_str());
        delete error;
        return nullptr;
    }
    return players;
}

// Can be repeated without harm, and the turn thread does so after each phase step. With countries
// 0, 2 and 3 in play, 0 and 2 become person and 3 computer; countries out of play keep their
// control.
void HandCountriesToNetworkPlayers(VRHCGame& game, const RunnerNetwork& network)
{
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        CountryRecord& record = game.countryTables.countries[country];
        if (!IsCountryActive(record))
            continue;
        bool person = country == network.HostCountry() || country == network.JoinedCountry();
        record.control = person ? CC_PERSON : CC_COMPUTER;
    }
    // Each player hands its own turns to its computer player.
    game.turnPlay.delegated = 1;
}
