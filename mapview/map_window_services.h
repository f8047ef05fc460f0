// What the game object and the rules ask of the map window and its command dialogs. The map window
// implements it; console tests use a recording fake.
#pragma once
#include <windows.h>
#include <cstdint>

class qfCEvent;
struct BuildingRecord;
struct CombatPairRecord;

// A troop's experience rank changed: the icon rises (direction 1) or sinks over its hex.
struct LevelChangeRecord {
    int32_t country;
    int32_t slot;
    int32_t col;
    int32_t row;
    int32_t oldExperience;
    int32_t newExperience;
    int32_t direction;   // 1 up, 0 down
};

// Private messages of the map window; the sender of a request waits on its event.
enum MapWindowMessage : UINT {
    UM_MAP_RESET = 1129,        // done: the event of SetResetDoneEvent
    UM_MAP_REFRESH = 1130,      // wParam: event or 0
    UM_MAP_BLINK_HEX = 1132,    // wParam: PackHexLong(hex)
    UM_MAP_LEVEL_ICON = 1139,   // wParam: LevelChangeRecord*, lParam: event
    UM_MAP_CENTER_HEX = 1143,   // wParam: col, lParam: row
    UM_MAP_UPDATE_SCROLLBARS = 1155,
};

// Modes of the attack confirmation the rules ask for.
enum AttackConfirmMode {
    ACM_INTERCEPT = 1,          // "迎撃を行いますか？"
    ACM_DELEGATED_ATTACK = 2,   // "攻撃を行いますか？"
    ACM_COUNTER_ATTACK = 3,     // the answer is the chosen armament, -1 when declined
};

// Announcements of a changed structure.
enum BuildingNoticeKind {
    BNK_CHANGED = 0,            // destroyed
    BNK_REPAIRED = 1,
    BNK_REINFORCED = 2,
};

inline constexpr int NO_HEX_COORDINATE = 0xFFFF;

class MapWindowServices {
public:
    virtual ~MapWindowServices() = default;

    // False only for the do-nothing map window: what a map window would settle while it shows it
    // (blast victims), the rules settle themselves.
    virtual bool IsPresent() { return true; }
    // False where nobody looks at the map (the do-nothing window, the runner's and the tests' fakes):
    // the walk's marker steps are paced for the eye only, so they are not paced there.
    virtual bool IsWatched() { return IsPresent(); }

    // Posts a private message to the map window; false when there is none (do not wait then).
    virtual bool PostRequest(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // Effects drawn on the calling thread under the map's drawing lock; they return when done.
    virtual void AnimateExplosionAtHex(int col, int row, int sound, int large) = 0;
    virtual void AnimateLevelIcon(const LevelChangeRecord& record, qfCEvent* event) = 0;
    virtual void AnimateShotAtHex(int col, int row, int a, int b) = 0;
    virtual void AnimateTwoHexEffect(int col, int row, int col2, int row2) = 0;
    virtual void AnimateAreaEffect(int col, int row) = 0;
    virtual void CenterAndBlinkHex(int col, int row) = 0;

    // The view origin (col, row) and the number of whole hexes visible.
    virtual void GetView(POINT& origin, SIZE& size) = 0;
    virtual void PostRefresh(qfCEvent* event) = 0;
    virtual void RedrawHex(int col, int row) = 0;
    virtual void RedrawNow() = 0;
    virtual void SetResetDoneEvent(qfCEvent* event) = 0;
    virtual void UpdateNightSheets() = 0;

    // Modal dialogs and announcements; the caller waits until they close.
    // 1 accepted, 0 declined; in ACM_COUNTER_ATTACK the chosen armament or -1.
    virtual int RunAttackConfirm(CombatPairRecord& pair, int movedFirst, int mode) = 0;
    virtual void RunBuildingNotice(int kind, const BuildingRecord& after, const BuildingRecord& before) = 0;
    virtual void RunBuildingNoticeByIndex(int kind, int terrainKind, int valueAfter, int valueBefore) = 0;
    virtual void RunGameOverNotice(int country, int kind) = 0;   // closes itself after 8000 ms
    virtual void RunOccupationNotice(const BuildingRecord& captured, const BuildingRecord& before) = 0;
};
