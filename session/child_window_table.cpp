// The table of managed child windows and the weapon detail slots.
#include "child_window_table.h"

namespace {

bool IsKind(ChildWindowKind kind) { return kind >= 0 && kind < CWK_COUNT; }

} // namespace

const char* ChildWindowShowKey(ChildWindowKind kind)
{
    switch (kind) {
    case CWK_TROOP_LIST: return "ShowTroopList";
    case CWK_DESTROYED_TROOPS: return "ShowDestroyTroopList";
    case CWK_COUNTRY_INFO: return "ShowCountryInfo";
    case CWK_CONDITION_INFO: return "ShowConditionInfo";
    case CWK_BATTLE_RESULTS: return "ShowSenkaInfo";
    case CWK_HISTORY: return "ShowActionHistory";
    case CWK_RULE_INFO: return "ShowRuleInfo";
    case CWK_VICTORY_CONDITIONS: return "ShowWinInfo";
    case CWK_TOOL: return "ShowTool";
    default: return nullptr;
    }
}

void ChildWindowTable::Set(ChildWindowKind kind, HWND window)
{
    if (!IsKind(kind))
        return;
    std::lock_guard<std::mutex> guard(lock);
    windows[kind] = window;
}

void ChildWindowTable::Clear(ChildWindowKind kind)
{
    if (!IsKind(kind))
        return;
    HWND window;
    Owned carried;
    {
        std::lock_guard<std::mutex> guard(lock);
        window = windows[kind];
        windows[kind] = nullptr;
        carried = owned[kind];
    }
    // No post reaches the window from here on, so what is queued now is all there will be. Only the
    // window's own thread sees its queue: Clear runs on the interface thread that made the window.
    if (!window || !carried.free)
        return;
    MSG queued;
    while (PeekMessageA(&queued, window, carried.message, carried.message, PM_REMOVE))
        carried.free(queued.lParam);
}

HWND ChildWindowTable::Get(ChildWindowKind kind) const
{
    if (!IsKind(kind))
        return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    return windows[kind];
}

bool ChildWindowTable::Post(ChildWindowKind kind, UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (!IsKind(kind))
        return false;
    // Held across the post: the interface thread forgets an entry before destroying its window, so a
    // window found here is still alive when the message is queued.
    std::lock_guard<std::mutex> guard(lock);
    HWND window = windows[kind];
    return window && PostMessageA(window, message, wParam, lParam);
}

void ChildWindowTable::SetOwnedMessage(ChildWindowKind kind, UINT message, ChildRecordFree free)
{
    if (!IsKind(kind))
        return;
    std::lock_guard<std::mutex> guard(lock);
    owned[kind] = {message, free};
}

bool ChildWindowTable::PostOwned(ChildWindowKind kind, WPARAM wParam, LPARAM record) const
{
    if (!IsKind(kind))
        return false;
    Owned carried;
    {
        std::lock_guard<std::mutex> guard(lock);
        carried = owned[kind];
        HWND window = windows[kind];
        if (carried.free && window && PostMessageA(window, carried.message, wParam, record))
            return true;
    }
    if (carried.free)
        carried.free(record);
    return false;
}

const WeaponDetailEntry* WeaponDetailSlots::FindWeapon(int weaponId) const
{
    for (const WeaponDetailEntry& entry : entries)
        if (entry.weaponId == weaponId)
            return &entry;
    return nullptr;
}

int WeaponDetailSlots::FreeSlot() const
{
    for (int slot = 0; slot < WEAPON_DETAIL_LAST_SLOT; ++slot) {
        bool used = false;
        for (const WeaponDetailEntry& entry : entries)
            used = used || entry.slot == slot;
        if (!used)
            return slot;
    }
    return WEAPON_DETAIL_LAST_SLOT;
}

HWND WeaponDetailSlots::Remove(int slot)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->slot == slot) {
            HWND window = it->window;
            entries.erase(it);
            return window;
        }
    }
    return nullptr;
}

int WeaponDetailSlots::SetWeapon(int slot, int weaponId)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].slot == slot) {
            entries[i].weaponId = weaponId;
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(entries.size());
}
