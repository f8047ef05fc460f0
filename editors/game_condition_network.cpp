// VRHCGameConditionDialog in a network session: the participants set their countries in turn, the
// host sets the map-level values and, when everybody finished, the countries nobody took, and its
// last OK starts the game on every machine with the shared random table.
#include "game_condition_dialog.h"
#include "game_condition_controls.h"
#include "game.h"
#include "main_window.h"
#include "main_window_services.h"
#include "message_box.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include <cstdio>

namespace {

constexpr int CHIME_SOUND = 17;
const char* const TEMP_PACKAGE = "tmp.wpn";

} // namespace

// Returns null when the game has no session, so callers check the pointer before each use.
VRHCNetReceiveThread* VRHCGameConditionDialog::ReceiveThread() const
{
    return game.netSession ? game.netSession->GetReceiveThread() : nullptr;
}

// Judged by the participant table, not by the choices in netSetup. A country counts as taken once
// FindSideController finds a record for it, and AcceptNetwork writes that record's side when the
// turn is completed.
bool VRHCGameConditionDialog::IsTaken(int country) const
{
    return game.remotePlay.participants.FindSideController(country) != nullptr;
}

// True only while the host sets its own country, not in its later step for the countries nobody
// took. AcceptNetwork relies on this to decide whether the turn limit and building income go into
// the map header.
bool VRHCGameConditionDialog::IsHostSetupTurn() const
{
    const NetParticipantTable& table = game.remotePlay.participants;
    return table.isHost == 1 && !netSetup.hostFinalSetup && !fixed && IsOwnSetupTurn(table);
}

void VRHCGameConditionDialog::InitNetwork()
{
    if (game.netSession)
        game.netSession->notifyWindow = handle;
    netChoices = MakeNetControlChoices(game.remotePlay.participants);
    // What arrived before the dialog opened counts as well.
    if (VRHCNetReceiveThread* thread = ReceiveThread()) {
        // The counter is noted before the choices are read. A change that arrives in between then
        // still differs from seenSetupChanges and is picked up by the next timer tick.
        seenSetupChanges = thread->GetSetupChanges();
        TakeReceivedChoices(*thread);
    }
    // Timer 1 ticks once a second and drives OnNetTimer, which polls the receive thread's change
    // counter.
    SetTimer(handle, 1, 1000, nullptr);
    if (game.remotePlay.participants.isHost == 1)
        if (auto* main = dynamic_cast<VRHCMainWindow*>(GetParentWindow()))
            main->AddChatText(0, "条件設定を行ってください。");
}

// Called with true only in the host's own turn. A fixed game keeps the turn limit disabled even
// then.
void VRHCGameConditionDialog::SetMapLevelEnables(bool enable)
{
    EnableWindow(Item(GC_TURN_LIMIT), enable && !fixed);
    EnableWindow(Item(GC_INCOME_ON), enable);
    EnableWindow(Item(GC_INCOME_OFF), enable);
    // Day and night do not travel with the side settings: a change here would hold on this machine
    // alone, so they stay as the map has them.
    for (int id : {static_cast<int>(GC_DAY_ONLY), static_cast<int>(GC_NIGHT_ONLY), static_cast<int>(GC_DAY_NIGHT),
                   static_cast<int>(GC_HALF_CYCLE), 1410, 1414, static_cast<int>(GC_START_DAY),
                   static_cast<int>(GC_START_NIGHT)})
        EnableWindow(Item(id), FALSE);
}

void VRHCGameConditionDialog::RefreshNetPanels()
{
    const NetParticipantTable& table = game.remotePlay.participants;
    const bool ownTurn = IsOwnSetupTurn(table);
    bool okEnabled = true;
    if (ownTurn) {
        // In the own turn a country that another participant already holds stays locked, while the
        // others can be chosen.
        for (int p = 0; p < 4; ++p)
            RefreshPanel(p, !IsTaken(PanelCountry(p)));
        EnableWindow(Item(GC_RULES), TRUE);
        EnableWindow(Item(GC_VICTORY), TRUE);
        SetMapLevelEnables(table.isHost == 1);
    } else {
        for (int p = 0; p < 4; ++p) {
            const int c = PanelCountry(p);
            RefreshPanel(p, netSetup.hostFinalSetup && WasEditable(c) && !IsTaken(c));
        }
        // Outside the own turn and the final step, OK is open only to the host, and only when
        // enough countries are marked as held by persons. With 3 participants and 2 such choices
        // it stays disabled; the third choice opens it.
        if (!netSetup.hostFinalSetup)
            okEnabled = table.isHost == 1 && netSetup.CountPersonChoices() >= table.CountParticipants();
        EnableWindow(Item(GC_RULES), FALSE);
        EnableWindow(Item(GC_VICTORY), FALSE);
        SetMapLevelEnables(false);
    }
    EnableWindow(Item(GC_OK), okEnabled);
    EnableWindow(Item(GC_CANCEL), TRUE);
    // The control that had the focus may just have been disabled and would then take no keyboard
    // input, so the focus moves to the comment box.
    SetFocus(Item(GC_COMMENT));
    // Both map-level values are reloaded from the header, so a turn limit typed but not yet
    // accepted is replaced at each refresh.
    SetNumber(Item(GC_TURN_LIMIT), game.map.header.turnLimit);
    CheckRadioButton(handle, GC_INCOME_ON, GC_INCOME_OFF, game.map.header.buildingIncome ? GC_INCOME_ON : GC_INCOME_OFF);
}

void VRHCGameConditionDialog::DisablePanelValues(int p)
{
    // The control combo is not in this list, because RefreshNetPanel enables or disables it
    // separately. An id without a window is skipped.
    for (int id : {GC_NAME, GC_PRODUCTION_TYPE, GC_FUNDS, GC_FUNDS_CAP, GC_TROOP_LIMIT, GC_PRODUCTION_LIMIT, GC_BGM,
                   GC_ANTHEM, GC_STANCE, GC_PRESET, GC_AIR, GC_LAND, GC_SEA, GC_TOTAL})
        if (HWND item = Item(id + p))
            EnableWindow(item, FALSE);
}

void VRHCGameConditionDialog::RefreshNetPanel(int p, bool enable)
{
    const int c = PanelCountry(p);
    if (c < 0)
        return;
    const CountryRecord& country = game.countryTables.countries[c];
    HWND control = Item(GC_CONTROL + p);
    // Starts as false so that the early return for a country that was not editable leaves the
    // panel marked as locked.
    panelEnabled[p] = false;
    if (!WasEditable(c)) {
        DisablePanelValues(p);
        return;
    }
    NetPanelContext context;
    context.hostFinalSetup = netSetup.hostFinalSetup;
    context.fixed = fixed;
    context.participantsAtOpening = participantsAtOpening;
    const NetPanelChoices choices =
        NetPanelControlChoices(netChoices, game.remotePlay.participants, context, country, c, netSetup);
    // The list is rebuilt on each refresh because the possible entries depend on what the
    // participants hold by now. It must be filled before SelectComboData can find the entry by its
    // code.
    SendMessageA(control, CB_RESETCONTENT, 0, 0);
    for (const ControlChoiceEntry& entry : choices.entries)
        AddComboItem(control, entry.label.c_str(), entry.code);
    SelectComboData(control, choices.selected);
    // The caller's wish is not enough: a country reported as taken by the choices is locked as
    // well.
    enable = enable && !choices.taken;
    EnableWindow(control, enable);
    panelEnabled[p] = enable;
    if (!enable)
        DisablePanelValues(p);
}

// Only switches boxes off, never on, so it has to run after the general rules have set the enable
// states. Alliances stay open only in the host's own turn on a country nobody took; pacts stay
// open only on the host's machine.
void VRHCGameConditionDialog::UpdateNetAllianceEnables()
{
    const bool hostTurn = IsHostSetupTurn();
    const bool host = game.remotePlay.participants.isHost == 1;
    for (int p = 0; p < 4; ++p) {
        const int c = PanelCountry(p);
        if (c < 0)
            continue;
        for (int k = 0; k < 8; ++k) {
            HWND alliance = Item(GC_ALLIANCE + 8 * p + k);
            if (IsWindowEnabled(alliance) && !(hostTurn && !IsTaken(c)))
                EnableWindow(alliance, FALSE);
            HWND pact = Item(GC_PACT + 8 * p + k);
            if (pact && IsWindowEnabled(pact) && !host)
                EnableWindow(pact, FALSE);
        }
    }
}

void VRHCGameConditionDialog::AssignNetworkSide(int c)
{
    const ParticipantRecord* own = game.remotePlay.participants.FindOwnEntry();
    if (!own)
        return;
    // Combo entries for a person carry 0x100 plus the slot in the low three bits, so slot 2 gives
    // 0x102. AcceptNetwork builds the same code to find the own panel.
    const int ownCode = 0x100 | (own->slotIndex & 7);
    for (int p = 0; p < 4; ++p) {
        const int other = PanelCountry(p);
        if (other < 0 || other == c)
            continue;
        HWND control = Item(GC_CONTROL + p);
        const LRESULT count = SendMessageA(control, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (static_cast<int>(SendMessageA(control, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == ownCode) {
                // A participant holds one country, so another shown panel that still has the own
                // code selected falls back to its last entry. With 5 entries and the own one
                // selected at index 1, index 4 becomes selected. CB_SETCURSEL sends no change
                // notification, so this does not re-enter the combo handler.
                if (static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0)) == i)
                    SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
                break;
            }
    }
    // The loop above only corrects the combos of the shown tab; this call gets all country records
    // and the setup state.
    AssignNetworkSideChoices(game.countryTables.countries, netSetup, game.remotePlay.participants, c);
}

void VRHCGameConditionDialog::SendWeaponPackage(const std::vector<int>& carried)
{
    std::string path;
    VRHCGame::BuildDataPath(path, TEMP_PACKAGE, DF_ROOT);
    if (carried.empty())
        return;
    // Works on a copy, because adding the dependencies extends the list and the caller's list is
    // const.
    std::vector<int> ids = carried;
    game.AddWeaponPackageDependencies(ids);
    if (!game.ExportWeaponPackageFile(path.c_str(), ids, false))
        return;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    if (VRHCNetReceiveThread* thread = ReceiveThread())
        thread->NetSendWeaponPackage(path.c_str());
    // The file is deleted as soon as the send call returns, so NetSendWeaponPackage must have
    // finished reading it by then.
    DeleteFileA(path.c_str());
}

bool VRHCGameConditionDialog::AcceptNetwork()
{
    NetParticipantTable& table = game.remotePlay.participants;
    // OK goes through up to three stages. Until everybody is done it stores and sends the own
    // country; with hostFinalSetup it stores and sends the countries nobody took; after that the
    // host's next OK starts the game. The last stage stores no panels.
    const bool allDone = table.AllSetupDone();
    const bool finalStep = allDone && netSetup.hostFinalSetup;
    const bool stores = !allDone || finalStep;
    if (!allDone && !IsOwnSetupTurn(table))
        return false;   // not this participant's turn (yet)
    const ParticipantRecord* own = table.FindOwnEntry();
    const int ownCode = own ? 0x100 | (own->slotIndex & 7) : -1;
    int ownPanel = -1;
    // Searches the four panels of the shown tab only, so the own country must be on that tab when
    // OK is pressed.
    for (int p = 0; p < 4 && ownPanel < 0; ++p)
        if (PanelCountry(p) >= 0 && ComboData(Item(GC_CONTROL + p), -1) == ownCode)
            ownPanel = p;
    if (!allDone && ownPanel < 0) {
        Warn("担当国がありません。");
        return false;
    }
    if (stores)
        StorePanels();
    std::string problem;
    // A participant in its turn answers only for its own country. The check of all panels and of
    // an existing enemy waits for the host's final step, when the other countries are settled.
    if (!allDone) {
        if (ownPanel >= 0) {
            const int list[] = {PanelCountry(ownPanel)};
            problem = ValidateConditionCountries(game, list, 1);
        }
    } else if (stores) {
        problem = ValidatePanels();
        if (problem.empty())
            problem = CheckEnemyExists(game);
    }
    const int turnLimit = ReadNumber(GC_TURN_LIMIT);
    if (problem.empty() && turnLimit <= 0)
        problem = "ターン制限には1～999までを指定してください。";
    // The cycle is stored as two bytes: low 232 and high 3 give 232 + 768 = 1000, which skips the
    // check below, while 231 and 3 give 999 and are checked against the turn limit.
    const int cycle = game.map.header.dayNightCycleLow | game.map.header.dayNightCycleHigh << 8;
    if (problem.empty() && cycle < 1000)
        problem = CheckTurnLimits(turnLimit, true, cycle);
    if (!problem.empty()) {
        Warn(problem);
        return false;
    }
    // Runs before the own record is set to PS_SETUP_DONE further down, since IsHostSetupTurn
    // depends on the participant table still showing the host's turn.
    if (IsHostSetupTurn()) {
        game.map.header.turnLimit = static_cast<uint16_t>(turnLimit);
        game.map.header.buildingIncome = IsDlgButtonChecked(handle, GC_INCOME_ON) == BST_CHECKED ? 1 : 0;
    }
    std::string path;
    DeleteFileA(VRHCGame::BuildDataPath(path, TEMP_PACKAGE, DF_ROOT).c_str());
    // Only the countries this machine sets bring their user weapons: the own one in its turn, the
    // ones nobody took in the host's last step.
    std::vector<int> sets;
    if (!allDone)
        sets.push_back(PanelCountry(ownPanel));
    else if (finalStep)
        for (int c = 0; c < COUNTRY_COUNT; ++c)
            if (!IsTaken(c))
                sets.push_back(c);
    SendWeaponPackage(CollectCarriedWeapons(sets));
    VRHCNetReceiveThread* thread = ReceiveThread();
    // The side settings carry these choices, so the thread must be given them before
    // NetSendSideSettings is called in either branch below.
    uint8_t choices[COUNTRY_COUNT];
    netSetup.GetCountryControlChoices(choices);
    if (thread)
        thread->SetOwnControlChoices(choices);
    if (finalStep) {
        for (int c = 0; c < COUNTRY_COUNT; ++c)
            if (!IsTaken(c) && thread)
                thread->NetSendSideSettings(c);
        // Clearing the flag makes the next OK take the starting branch. The dialog stays open
        // here, and OK is enabled for that second press.
        netSetup.hostFinalSetup = false;
        RefreshPanels();
        UpdateAllianceEnables();
        UpdateNetStatusText();
        EnableWindow(Item(GC_OK), TRUE);
        return true;
    }
    if (allDone) {
        // Participants other than the host do not start anything themselves; their dialog ends in
        // OnNetTimer once the phase is NSP_STARTED.
        if (table.isHost != 1)
            return true;
        if (thread)
            thread->NetSendRandomTable();
        StopAnthemPreview();
        End(1);
        return true;
    }
    // The side must be in the table before the panels are refreshed, because IsTaken reads it from
    // there.
    if (ParticipantRecord* record = table.FindByPlayer(table.ownPlayerId))
        record->side = static_cast<uint8_t>(PanelCountry(ownPanel));
    if (thread)
        thread->NetSendSideSettings(NO_PARTICIPANT_SIDE);
    if (ParticipantRecord* record = table.FindByPlayer(table.ownPlayerId))
        record->state = PS_SETUP_DONE;
    RefreshPanels();
    UpdateAllianceEnables();
    UpdateNetStatusText();
    return true;
}

void VRHCGameConditionDialog::TakeReceivedChoices(const VRHCNetReceiveThread& thread)
{
    // The choices the last side settings carried are the session's view of who holds what.
    uint8_t choices[COUNTRY_COUNT];
    thread.GetControlChoices(choices);
    // An array of zeros only means that no choices have come in, and copying it would wipe those
    // already held in netSetup.
    bool any = false;
    for (uint8_t choice : choices)
        any = any || choice != 0;
    if (any)
        netSetup.SetCountryControlChoices(choices);
    // A finished participant holds its country even when the choices that say so are still on the
    // way: a turn can start here before the last participant's settings have arrived.
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        if (IsTaken(c))
            netSetup.SetCountryChoicePerson(c);
}

void VRHCGameConditionDialog::OnNetTimer()
{
    VRHCNetReceiveThread* thread = ReceiveThread();
    if (!network || !thread || thread->GetSetupChanges() == seenSetupChanges)
        return;
    seenSetupChanges = thread->GetSetupChanges();
    TakeReceivedChoices(*thread);
    NetParticipantTable& table = game.remotePlay.participants;
    // Rebuilds the dialog's masks from the country records, with each country counted as its own
    // ally. Country 3 with an alliance mask of 0x02 gets 0x02 | 0x08 = 0x0A.
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        alliances.mask[c] = static_cast<uint8_t>(game.countryTables.countries[c].allianceMask | (1u << c));
    if (!table.AllSetupDone()) {
        for (const ParticipantRecord& record : table.records)
            if (record.slotIndex >= 0 && record.playerId != 0 && record.state == PS_SETTING_UP) {
                RefreshPanels();
                UpdateAllianceEnables();
                break;
            }
    } else if (table.phase == NSP_STARTED) {
        StopAnthemPreview();
        End(1);
        return;
    } else if (table.isHost == 1) {
        // All participants can be done while a choice is still on its way. With 3 participants and
        // 2 person choices the final step does not open yet; a later change of the counter brings
        // the test here again.
        if (netSetup.CountPersonChoices() >= table.CountParticipants())
            netSetup.hostFinalSetup = true;
        RefreshPanels();
        UpdateAllianceEnables();
        EnableWindow(Item(GC_OK), TRUE);
        EnableWindow(Item(GC_CANCEL), TRUE);
    } else {
        RefreshPanels();
        UpdateAllianceEnables();
        EnableWindow(Item(GC_OK), FALSE);
        EnableWindow(Item(GC_CANCEL), TRUE);
    }
    SetFocus(Item(GC_COMMENT));
    UpdateNetStatusText();
}

void VRHCGameConditionDialog::UpdateNetStatusText()
{
    const NetStatusLine status = NetSetupStatus(game.remotePlay.participants, netSetup.hostFinalSetup);
    SetDlgItemTextA(handle, GC_STATUS, status.text.c_str());
    if (status.chime)
        game.services.mainWindow->PlaySoundEffect(CHIME_SOUND);
}

void VRHCGameConditionDialog::OnNetNotify(WPARAM code, LPARAM player)
{
    if (!network || code != NN_LINE_LOST)
        return;
    if (game.netSession) {
        // The window is detached before the loss is reported, so the session no longer has this
        // dialog as its target while it closes.
        game.netSession->notifyWindow = nullptr;
        game.netSession->ReportLineLost(static_cast<int32_t>(player), "対戦を終了します。");
    }
    // Posted rather than sent, so the dialog is closed only after this handler has returned.
    PostMessageA(handle, WM_CLOSE, 0, 0);
}

void VRHCGameConditionDialog::OnNetDestroy()
{
    // Cleared only if it still points here, so that another window registered in the meantime
    // keeps its notices.
    if (game.netSession && game.netSession->notifyWindow == handle)
        game.netSession->notifyWindow = nullptr;
    // In a fixed game, participating countries whose choice is out of play are handed to the
    // computer; otherwise the control choices are reset.
    if (fixed) {
        for (int c = 0; c < COUNTRY_COUNT; ++c)
            if (Participates(c) && netSetup.IsCountryChoiceOutOfPlay(c))
                game.countryTables.countries[c].control = CC_COMPUTER;
    } else {
        netSetup.ResetCountryControlChoices();
    }
}
