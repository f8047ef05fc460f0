// The network setup turns without the window.
#include "net_setup_turns.h"
#include <cstdio>

// Keeps one control choice per country and combines it with the participant table to decide what a
// setup panel may show. MakeNetControlChoices builds the full list, NetPanelControlChoices narrows
// it for one country, and AssignNetworkSideChoices writes the countries' control and the matching
// choice together. IsOwnSetupTurn looks at the participant records alone, and NetSetupStatus asks
// it first before choosing a text. Person codes carry the slot in their low bits, so building and
// filtering must form them the same way.
void NetSetupState::ResetCountryControlChoices()
{
    for (uint8_t& choice : choices)
        choice = CCH_UNSET;
}

// A country outside 0..COUNTRY_COUNT - 1 is ignored here, and Get answers CCH_UNSET for it, so a
// number such as -1 does not touch the array.
void NetSetupState::Set(int country, uint8_t choice)
{
    if (country >= 0 && country < COUNTRY_COUNT)
        choices[country] = choice;
}

uint8_t NetSetupState::Get(int country) const
{
    return country >= 0 && country < COUNTRY_COUNT ? choices[country] : CCH_UNSET;
}

int NetSetupState::CountPersonChoices() const
{
    int count = 0;
    for (uint8_t choice : choices)
        count += choice == CCH_PERSON ? 1 : 0;
    return count;
}

void NetSetupState::GetCountryControlChoices(uint8_t (&out)[COUNTRY_COUNT]) const
{
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        out[c] = choices[c];
}

void NetSetupState::SetCountryControlChoices(const uint8_t (&in)[COUNTRY_COUNT])
{
    // A peer's byte outside the four choices counts as unset.
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        choices[c] = in[c] <= CCH_OUT_OF_PLAY ? in[c] : CCH_UNSET;
}

std::vector<ControlChoiceEntry> MakeNetControlChoices(const NetParticipantTable& table)
{
    std::vector<ControlChoiceEntry> entries{{"不参戦", CHOICE_OUT_OF_PLAY}};
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot) {
        char label[16];
        std::snprintf(label, sizeof label, "Player %d", slot + 1);
        std::string name = label;
        const ParticipantRecord& record = table.records[slot];
        // A record without a player keeps the numbered label, so slot 2 reads "Player 3" and the
        // list has a line for every slot.
        if (record.slotIndex >= 0 && record.playerId != 0) {
            name = table.GetName(record.playerId);
            if (name.size() > 40)
                name.resize(40);
        }
        entries.push_back({name, static_cast<uint16_t>(CHOICE_PERSON | slot)});
    }
    entries.push_back({"COMP", CHOICE_COMPUTER});
    return entries;
}

NetPanelChoices NetPanelControlChoices(const std::vector<ControlChoiceEntry>& table, const NetParticipantTable& participants,
                                       const NetPanelContext& context, const CountryRecord& country, int countryNumber,
                                       const NetSetupState& state)
{
    NetPanelChoices out;
    const ParticipantRecord* own = participants.FindOwnEntry();
    const int ownSlot = own ? own->slotIndex : -1;
    const bool ownDone = !own || own->state == PS_SETUP_DONE;
    // A held country ends here with the holder's entry alone, whatever the choices in state say.
    // The mask keeps the slot in 0..7: slot 3 gives 0x103.
    if (const ParticipantRecord* holder = participants.FindSideController(countryNumber)) {
        const uint16_t code = static_cast<uint16_t>(CHOICE_PERSON | (holder->slotIndex & 7));
        for (const ControlChoiceEntry& entry : table)
            if (entry.code == code)
                out.entries.push_back(entry);
        out.selected = code;
        out.taken = true;
        return out;
    }
    const bool offerOutOfPlay = participants.isHost == 1 && context.hostFinalSetup && context.participantsAtOpening != 2;
    for (const ControlChoiceEntry& entry : table) {
        if (entry.code == CHOICE_OUT_OF_PLAY && !offerOutOfPlay)
            continue;
        // With own slot 2, just 0x102 survives of the person codes; once the own setup is done, or
        // without an own entry, none do. The codes 0 and 0x200 lack the person bit and pass.
        if ((entry.code & CHOICE_PERSON) && (ownDone || entry.code != (CHOICE_PERSON | ownSlot)))
            continue;
        ControlChoiceEntry shown = entry;
        if (context.fixed && country.withdrawn == 1 && (entry.code == CHOICE_OUT_OF_PLAY || entry.code == CHOICE_COMPUTER))
            shown.label = "不参戦";
        out.entries.push_back(shown);
    }
    if (state.IsCountryChoicePerson(countryNumber) && ownSlot >= 0)
        out.selected = static_cast<uint16_t>(CHOICE_PERSON | ownSlot);
    else
        out.selected = country.control != CC_OUT_OF_PLAY ? CHOICE_COMPUTER : CHOICE_OUT_OF_PLAY;
    return out;
}

void AssignNetworkSideChoices(CountryRecord (&countries)[COUNTRY_COUNT], NetSetupState& state,
                              const NetParticipantTable& participants, int c)
{
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        if (other == c)
            continue;
        // Tested first, so that a country out of play is marked and not handed to the computer. A
        // country with a holder fails both tests and keeps its control and choice.
        if (countries[other].control == CC_OUT_OF_PLAY) {
            state.SetCountryChoiceOutOfPlay(other);
        } else if (!participants.FindSideController(other)) {
            countries[other].control = CC_COMPUTER;
            state.SetCountryChoiceComputer(other);
        }
    }
}

bool IsOwnSetupTurn(const NetParticipantTable& participants)
{
    const ParticipantRecord* own = participants.FindOwnEntry();
    if (!own || own->state != PS_SETTING_UP)
        return false;
    // With own slot 2, a player in slot 1 who is still setting up holds the turn back; records
    // without a player and higher slots do not.
    for (const ParticipantRecord& record : participants.records)
        if (record.slotIndex >= 0 && record.slotIndex < own->slotIndex && record.playerId != 0 &&
            record.state != PS_SETUP_DONE)
            return false;
    return true;
}

NetStatusLine NetSetupStatus(const NetParticipantTable& participants, bool hostFinalSetup)
{
    if (IsOwnSetupTurn(participants))
        return {"条件設定を行ってください。", true};
    if (!participants.AllSetupDone()) {
        std::string name;
        // The scan goes upward and stops at the first match, so the lowest slot still setting up
        // is named.
        for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot) {
            const ParticipantRecord& record = participants.records[slot];
            if (record.slotIndex >= 0 && record.playerId != 0 && record.state == PS_SETTING_UP) {
                participants.FormatPlayerName(slot, name);
                break;
            }
        }
        return {"<" + name + ">さんが条件設定を行っています。", false};
    }
    if (participants.isHost != 1)
        return {"全ての設定が終わりましたので、しばらくお待ちください。", false};
    if (!hostFinalSetup)
        return {"ＯＫをクリックしてゲームを開始してください。", false};
    return {"残りの条件設定を行ってください。", true};
}
