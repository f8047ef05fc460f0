// VRHCMainWindow: a network game's alliances: proposing one and waiting for the answer, answering a
// peer's proposal, breaking one, and the report of a change between other players.
#include "alliance_report.h"
#include "captioned_message_dialog.h"
#include "game.h"
#include "main_window.h"
#include "net_game_dialogs.h"
#include "net_session.h"
#include "network_link.h"
#include "program_network_link.h"
#include "rule_option.h"
#include <cstdio>
#include <cstring>

namespace {

// Carries out alliance commands between network players. Proposing and breaking follow one path:
// find who controls the country, ask in a modal dialog, send the change to the session, apply the
// same change to the local game, then redraw and report. A proposal also waits for a reply, which
// it reads from the alliance fields in game.remotePlay. Traffic from peers enters through the two
// message handlers registered at the end, which either ask this player for an answer or only
// display a change.
AllianceSideLabel LabelOf(const VRHCGame& game, int country)
{
    if (const ParticipantRecord* player = game.remotePlay.participants.FindSideController(country)) {
        const std::string name = game.services.network->GetPlayerName(player->playerId);
        if (!name.empty())
            return {name, "さん"};
    }
    const char* name = game.countryTables.countries[country].name;
    // strnlen keeps the read inside the field, so a name that fills the whole array without a
    // terminating null is still taken correctly.
    return {std::string(name, strnlen(name, sizeof game.countryTables.countries[country].name)), "陣営"};
}

bool IsAlive(const VRHCGame& game, int country)
{
    // The range test comes before the table access, so a side of -1 gives false instead of
    // indexing outside the countries.
    if (country < 0 || country >= COUNTRY_COUNT)
        return false;
    const CountryRecord& record = game.countryTables.countries[country];
    return record.control != CC_OUT_OF_PLAY && record.status == 1;
}

// Patterns may hold at most two %s. One with a single %s is fine, because printf functions ignore
// surplus arguments.
std::string Format(const char* pattern, const std::string& first, const std::string& second = std::string())
{
    // Longer text is cut at 511 bytes plus the terminating null.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, first.c_str(), second.c_str());
    return buffer;
}

// The answer is taken once per proposal: whatever the outcome, nothing of it stays.
void ClearAllianceReply(VRHCGame& game)
{
    game.remotePlay.allianceAskedPlayer = 0;
    game.remotePlay.allianceAnswerArrived = 0;
    game.remotePlay.allianceAnswer = 0;
}

} // namespace

NetworkLink* VRHCMainWindow::GetNetworkLink()
{
    // The link is built on the first call that finds a session and then reused; until then the
    // result is null.
    if (!networkLink && game.netSession)
        networkLink = std::make_unique<ProgramNetworkLink>(*game.netSession, this);
    return networkLink.get();
}

void VRHCMainWindow::ProposeNetworkAlliance(int country)
{
    const ParticipantRecord* asked = game.remotePlay.participants.FindSideController(country);
    if (!asked)
        return;
    // Slot and id are copied because the dialogs below run message loops in which the participant
    // list may change; the record pointer is not used after them.
    const int slot = asked->slotIndex;
    const int32_t player = asked->playerId;
    std::string name;
    game.remotePlay.participants.FormatPlayerName(slot, name);
    const std::string question = Format("<%s>さんに同盟の締結を申し込みます。よろしいですか？", name);
    VRHCCaptionedMessageDialog ask(this, game, "確認", question.c_str(), true);
    if (ask.ShowModal() && ask.GetResult() == 1) {
        game.services.network->SendAllianceProposal(player);
        VRHCAllianceReplyWaitDialog wait(this, game, slot);
        wait.ShowModal();
        // The player is looked up again by id after the wait. If the player is gone, the line is
        // lost or no answer came, nothing is changed or reported.
        const ParticipantRecord* still = game.remotePlay.participants.FindByPlayer(player);
        if (still && still->lineState != PL_LOST && game.remotePlay.allianceAnswerArrived) {
            // Only an answer of 1 accepts; every other value counts as a refusal.
            const bool accepted = game.remotePlay.allianceAnswer == 1;
            const std::string report = Format(accepted ? "<%s>さんへの同盟締結の申し込みは受諾されました。"
                                                       : "<%s>さんへの同盟締結の申し込みは拒否されました。",
                                              name);
            const int current = game.turn.state.currentCountry;
            // A refusal takes this path too: peers and the local game both get the call, with
            // accepted false.
            game.services.network->SendAllianceChange(true, current, country, accepted);
            game.ChangeAlliance(true, current, country, accepted, false);
            RedrawWholeMap();
            RefreshCountryViews();
            ShowCaptionedMessage(report.c_str(), "報告", 0);
        }
    }
    ClearAllianceReply(game);
}

// Needs no consent from the other side, so nothing is waited for. It also works for a country
// without a controlling participant, which is then named by its country name and 陣営. The country
// must be a valid index, since its name is read before IsAlive tests the range.
void VRHCMainWindow::BreakNetworkAlliance(int country)
{
    std::string name;
    std::string suffix = "陣営";
    if (const ParticipantRecord* player = game.remotePlay.participants.FindSideController(country)) {
        game.remotePlay.participants.FormatPlayerName(player->slotIndex, name);
        suffix = "さん";
    } else {
        const char* countryName = game.countryTables.countries[country].name;
        name.assign(countryName, strnlen(countryName, sizeof game.countryTables.countries[country].name));
    }
    const std::string question = Format("<%s>%sとの同盟を破棄します。よろしいですか？", name, suffix);
    VRHCCaptionedMessageDialog ask(this, game, "確認", question.c_str(), true);
    // IsAlive is evaluated after the question closes, because the country may have fallen while
    // the dialog was open; nothing is sent then.
    if (ask.ShowModal() && ask.GetResult() == 1 && IsAlive(game, country)) {
        const std::string report = Format("<%s>%sとの同盟を破棄しました。", name, suffix);
        const int current = game.turn.state.currentCountry;
        game.services.network->SendAllianceChange(false, current, country, true);
        game.ChangeAlliance(false, current, country, true, false);
        RedrawWholeMap();
        RefreshCountryViews();
        ShowCaptionedMessage(report.c_str(), "報告", 0);
    }
    ClearAllianceReply(game);
}

void VRHCMainWindow::AnswerAllianceProposal(int32_t proposer)
{
    // The id came with a peer's record: only a listed player whose country is alive is asked about.
    const ParticipantRecord* record = game.remotePlay.participants.FindByPlayer(proposer);
    if (!record || !IsAlive(game, record->side))
        return;
    std::string name;
    game.remotePlay.participants.FormatPlayerName(record->slotIndex, name);
    const std::string question = Format("<%s>さんから同盟締結の申し込みがありました。同盟締結を行いますか？", name);
    VRHCCaptionedMessageDialog ask(this, game, "確認", question.c_str(), true);
    const bool yes = ask.ShowModal() && ask.GetResult() == 1;
    // A no, or a dialog that failed, is sent as 0, so the proposer's wait gets a reply in either
    // case.
    game.services.network->SendAllianceAnswer(yes ? 1 : 0, proposer);
}

// Display only: the alliance tables are not changed here.
void VRHCMainWindow::ReportAllianceChange(bool conclude, int a, int b)
{
    // The two countries come from a peer's message.
    if (a < 0 || a >= COUNTRY_COUNT || b < 0 || b >= COUNTRY_COUNT)
        return;
    const CountryRecord& countryB = game.countryTables.countries[b];
    const bool bAlive = countryB.control != CC_OUT_OF_PLAY && countryB.status == 1;
    const std::string report =
        FormatAllianceReport(conclude, b, game.GetLocalPlayerCountry(), bAlive,
                             game.GetRuleOption(RO_OPEN_INFORMATION) != 0, LabelOf(game, a), LabelOf(game, b));
    // The views are refreshed even when the report comes back empty, which only suppresses the
    // message.
    RedrawWholeMap();
    RefreshCountryViews();
    if (!report.empty())
        ShowCaptionedMessage(report.c_str(), "報告", 0);
}

void VRHCMainWindow::AddAllianceHandlers()
{
    SetMessageHandler(UM_MAIN_ALLIANCE_PROPOSAL, [this](WindowMessageRecord& message) {
        AnswerAllianceProposal(static_cast<int32_t>(message.wParam));
        message.result = 0;
        return 1;
    });
    SetMessageHandler(UM_MAIN_ALLIANCE_REPORT, [this](WindowMessageRecord& message) {
        // The low word is the first country and the high word the second: 0x00030001 gives a = 1
        // and b = 3. Both words are unsigned, so a packed -1 arrives as 65535 and fails the range
        // check.
        ReportAllianceChange(message.wParam != 0, LOWORD(message.lParam), HIWORD(message.lParam));
        message.result = 0;
        return 1;
    });
}
