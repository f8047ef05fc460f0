// What the game-state flows and the game-file commands ask of the setup dialogs. The dialogs implement
// it; tests use a fake. A dialog whose window does not exist yet answers as its default says.
#pragma once
#include <windows.h>
#include <string>

class qfCWindow;

// Held while the production types are edited; the map editor takes it too.
inline constexpr const char* PRODUCT_EDIT_MUTEX = "VRH2DX_PRODUCT_EDIT";
struct RuleSetRecord;
struct VictoryConditionEntry;

// The game-conditions dialog's kinds.
enum GameConditionKind {
    GCK_NEW_GAME = 0,
    GCK_MAIL = 1,
    GCK_FIXED_NETWORK = 2,
    GCK_FIXED_MAIL = 3,
};

// The answers of the map settings list.
enum MapSettingAnswer {
    MSA_CANCELLED = 0,
    MSA_ACCEPTED = 1,
    MSA_CHANGE_SETTINGS = 2,   // accepted through "設定変更"
};

class SetupDialogs {
public:
    virtual ~SetupDialogs() = default;
    // The map settings list, run modally for the campaign flow (it refreshes the bgm lists).
    virtual void RunMapSettingList() = 0;
    // The map settings list with or without its cancel and "設定変更" buttons. Until the list exists
    // the change of settings is chosen whenever it is offered, so the conditions can still be set.
    virtual int RunMapSettings(bool /*cancelButton*/, bool changeButton)
    {
        return changeButton ? MSA_CHANGE_SETTINGS : MSA_ACCEPTED;
    }
    // The game-conditions dialog: 1 accepted (matchName filled for the mail kinds), 0 cancelled.
    virtual int RunGameConditions(int /*kind*/, std::string& /*matchName*/) { return 0; }
    // The rule setting and victory-condition dialogs opened from the conditions: true after an OK
    // that changed the values; read-only they only show them.
    virtual bool RunRuleSetting(RuleSetRecord& /*rules*/, bool /*readOnly*/) { return false; }
    virtual bool RunVictorySettings(VictoryConditionEntry (& /*settings*/)[8], bool /*readOnly*/) { return false; }
    // The main window's rule preset list (modal) and its rule information window (the new window; none
    // until the windows exist).
    virtual void RunRuleList(qfCWindow* /*owner*/) {}
    virtual HWND OpenRuleWindow(qfCWindow* /*owner*/) { return nullptr; }
    // The campaign deployment window over the main window; null when there is none.
    virtual HWND OpenCampaignDeployment(qfCWindow* /*owner*/) { return nullptr; }
    // The production-type list in mode 0 (edit), 1 (read a .upd file) or 2 (write one), modal.
    virtual void RunProductList(qfCWindow* /*owner*/, int /*mode*/) {}
    // The my-unit deployment at a production hex, modal over the map window: 1 when a unit was placed.
    virtual int RunMyUnitDeploy(qfCWindow* /*mapWindow*/, int /*col*/, int /*row*/) { return 0; }
    // The my-unit roster, modal: registration at the end of a game (mode 0), or confirmation (mode 1).
    virtual void RunMyUnitRoster(qfCWindow* /*owner*/, int /*mode*/) {}
};
