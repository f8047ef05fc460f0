// The do-nothing services: a post is refused (so nobody waits), a question gets the answer the rules
// would take without asking, a request shows nothing.
#include "null_services.h"
#include "combat_display.h"
#include "combat_pair.h"
#include "computer_player.h"
#include "handoff.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "mode_question.h"
#include "network_link.h"
#include "setup_dialogs.h"

namespace {

// Answers the service interfaces when there is no window, dialog, thread or peer: calls without a
// result do nothing, and the others return a fixed or already chosen value at once. One shared
// object of each class lives in this file. FillNullServices puts them into the entries a game left
// null and keeps those already set. The map window and the thread factory are not entries filled
// there; they are handed out by their own functions, the map window also through the null main
// window.
class NullModeQuestion : public ModeQuestion {
public:
    void AskAndStoreMode() override {}
};

class NullMapWindow : public MapWindowServices {
public:
    bool IsPresent() override { return false; }
    bool PostRequest(UINT, WPARAM, LPARAM) override { return false; }
    void AnimateExplosionAtHex(int, int, int, int) override {}
    // The event is neither signalled nor kept.
    void AnimateLevelIcon(const LevelChangeRecord&, qfCEvent*) override {}
    void AnimateShotAtHex(int, int, int, int) override {}
    void AnimateTwoHexEffect(int, int, int, int) override {}
    void AnimateAreaEffect(int, int) override {}
    void CenterAndBlinkHex(int, int) override {}
    void GetView(POINT& origin, SIZE& size) override
    {
        // Both results are written, so the caller reads an empty view rather than unset values.
        origin = {0, 0};
        size = {0, 0};
    }
    void PostRefresh(qfCEvent*) override {}
    void RedrawHex(int, int) override {}
    void RedrawNow() override {}
    void SetResetDoneEvent(qfCEvent*) override {}
    void UpdateNightSheets() override {}
    // The counter attack keeps the armament the rules chose; a confirmation goes ahead.
    int RunAttackConfirm(CombatPairRecord& pair, int, int mode) override
    {
        // The meaning of the result depends on the mode: an armament slot for a counter attack, a
        // yes otherwise. The slot is read from sides[1] and the record is left unchanged.
        return mode == ACM_COUNTER_ATTACK ? pair.sides[1].armamentSlot : 1;
    }
    void RunBuildingNotice(int, const BuildingRecord&, const BuildingRecord&) override {}
    void RunBuildingNoticeByIndex(int, int, int, int) override {}
    void RunGameOverNotice(int, int) override {}
    void RunOccupationNotice(const BuildingRecord&, const BuildingRecord&) override {}
};

class NullMainWindow : public MainWindowServices {
public:
    bool PostRequest(UINT, WPARAM, LPARAM) override { return false; }
    void SetPendingUiEvent(qfCEvent*) override {}
    // The pointer is not kept, so nothing here writes the flag later.
    void SetFightDoneFlag(volatile LONG*) override {}
    // Gives an object rather than null, so a caller can go on through it to the map window without
    // a test. It asks NoMapWindow because nullMapWindow is defined only after this class.
    MapWindowServices* GetMapWindow() override { return &NoMapWindow(); }
    // For Windows dialogs and message boxes a null owner means that they have none.
    HWND GetOwnerWindow() override { return nullptr; }
    bool IsShownNormally() override { return false; }
    void NotifyAiProgressFight() override {}
    void NotifyCountryTurn(int) override {}
    void NotifyPhaseChanged() override {}
    void NotifyProductionPhase() override {}
    void NotifyToolWindowAiWait() override {}
    void OnAiProgress(int, int) override {}
    void RefreshAutoMoveWindow() override {}
    void RefreshBattleResults() override {}
    void RefreshConditionInfo() override {}
    void RefreshCountryViews() override {}
    void RefreshHistory() override {}
    void RefreshInfoPanel() override {}
    void RefreshTroopLists(int) override {}
    void ResetViewsFromTurnThread() override {}
    void ReshowHexInPanel() override {}
    void ReshowUnitInPanel() override {}
    void ShowHexInPanel(int, int) override {}
    void ShowUnitInPanel(int, int) override {}
    void UpdatePanelDefence(int) override {}
    void UpdateTitle() override {}
    void PlaySoundEffect(int) override {}
    // A caller that waits for a sound to end can go on at once.
    bool IsSoundEffectPlaying(int) override { return false; }
    void PlayTurnStartSound() override {}
    void PostPlayMusic(int, int) override {}
    void SaveNetworkGame() override {}
    void RunEventNotice(int, int, int) override {}
    // The request comes back as it was passed, so what the caller put into it stands.
    void RunSupplyConfirm(SupplyRequestRecord&) override {}
    void RunBriefing(int) override {}
    void ShowCaptionedMessage(const char*, const char*, int) override {}
};

// Without a computer player a phase ends at once and publishes nothing.
class NullComputerPlayer : public ComputerPlayer {
public:
    // The byte behind the pointer is neither read nor written.
    int RunActionPhase(int, volatile BYTE*) override { return -1; }
    int RunProduction(int) override { return 0; }
};

class NullSetupDialogs : public SetupDialogs {
public:
    void RunMapSettingList() override {}
};

// Without a peer nothing is sent; a lost line leaves the side to the computer.
class NullNetworkLink : public NetworkLink {
public:
    void SendAction(const std::vector<uint8_t>&) override {}
    void SendPhaseAllReached() override {}
    void SendPhaseReached(int, int) override {}
    void SendPlayerLeft(int32_t) override {}
    void SendSideLost(int, int) override {}
    void SendAllianceProposal(int32_t) override {}
    void SendAllianceAnswer(int, int32_t) override {}
    void SendAllianceChange(bool, int, int, bool) override {}
    // Returns without waiting for anyone, so the calling thread is not held up.
    int RunLineLostDialog() override { return 0; }
};

class NullCombatDisplay : public CombatDisplay {
public:
    void RunCombatHost(const ClashViewFightRecord*) override {}
    void RunSimpleCombatPanel() override {}
};

class NullTurnThreadFactory : public TurnThreadFactory {
public:
    // The factory itself is a real object but the thread it gives is null, so the caller must test
    // the thread before using it.
    qfCThread* CreateTurnThread(VRHCGame&) override { return nullptr; }
};

// Stateless, so every game object shares them.
NullModeQuestion nullModeQuestion;
NullMapWindow nullMapWindow;
NullMainWindow nullMainWindow;
NullComputerPlayer nullComputerPlayer;
NullSetupDialogs nullSetupDialogs;
NullNetworkLink nullNetworkLink;
NullCombatDisplay nullCombatDisplay;
NullTurnThreadFactory nullTurnThreadFactory;

// Service is deduced from both arguments and must come out the same, which is why the calls below
// cast each null object to its interface. The entry is taken as a reference to the pointer so that
// it can be replaced.
template <class Service>
void FillEntry(Service*& entry, Service& fallback)
{
    if (!entry)
        entry = &fallback;
}

} // namespace

// The entries receive addresses of objects with static lifetime, so nobody may delete a service
// through them. A second call changes nothing, since every entry handled here is set by then.
void FillNullServices(GameServices& services, InterfaceGraphics& fallbackGraphics)
{
    FillEntry(services.modeQuestion, static_cast<ModeQuestion&>(nullModeQuestion));
    // Graphics has no do-nothing class here. The address of the caller's object is stored, so that
    // object must outlive the services.
    FillEntry(services.graphics, fallbackGraphics);
    FillEntry(services.mainWindow, static_cast<MainWindowServices&>(nullMainWindow));
    FillEntry(services.computerPlayer, static_cast<ComputerPlayer&>(nullComputerPlayer));
    FillEntry(services.setupDialogs, static_cast<SetupDialogs&>(nullSetupDialogs));
    FillEntry(services.network, static_cast<NetworkLink&>(nullNetworkLink));
    FillEntry(services.combatDisplay, static_cast<CombatDisplay&>(nullCombatDisplay));
}

// Returns the same object on each call.
MapWindowServices& NoMapWindow()
{
    return nullMapWindow;
}

TurnThreadFactory& NoTurnThreadFactory()
{
    return nullTurnThreadFactory;
}
