// The main window's table of managed child windows: one window handle per kind, set and cleared only
// on the interface thread when it opens and closes them, read by any thread that posts a notification.
// Posting holds the table's lock, so a worker never meets a half-closed entry; a record carried by a
// post that cannot be delivered is freed, never leaked.
#pragma once
#include <windows.h>
#include <mutex>
#include <vector>

enum ChildWindowKind {
    CWK_LAND_LIST,
    CWK_LAND_MOVE_LIST,
    CWK_LAND_AVOID_LIST,
    CWK_LAND_TRANSPORT_LIST,
    CWK_WEAPON_LIST,
    CWK_TROOP_LIST,
    CWK_DESTROYED_TROOPS,
    CWK_COUNTRY_INFO,
    CWK_CONDITION_INFO,
    CWK_BATTLE_RESULTS,
    CWK_HISTORY,
    CWK_RULE_INFO,
    CWK_VICTORY_CONDITIONS,
    CWK_TOOL,
    CWK_CHAT,
    CWK_AI_PROGRESS,
    CWK_AUTO_MOVE,
    CWK_DEPLOYMENT,
    CWK_INFO_PANEL,
    CWK_COUNT
};

// The Environment key that remembers whether a window kind is open; null for kinds without one.
const char* ChildWindowShowKey(ChildWindowKind kind);

// Frees the record a message carries in lParam.
using ChildRecordFree = void (*)(LPARAM record);

class ChildWindowTable {
public:
    // Interface thread: a window was created.
    void Set(ChildWindowKind kind, HWND window);
    // Interface thread, before the window is destroyed: forgets it, then frees the records of owned
    // posts still queued for it (they would go with the window otherwise).
    void Clear(ChildWindowKind kind);
    HWND Get(ChildWindowKind kind) const;
    bool IsOpen(ChildWindowKind kind) const { return Get(kind) != nullptr; }

    // Any thread. Posts to the window of the kind when it exists; false when nothing was posted.
    bool Post(ChildWindowKind kind, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Declares that this message to windows of the kind carries in lParam a heap record that the
    // receiver frees with `free`. Set once before any post.
    void SetOwnedMessage(ChildWindowKind kind, UINT message, ChildRecordFree free);
    // Posts an owned message; when the post does not happen the record is freed here.
    bool PostOwned(ChildWindowKind kind, WPARAM wParam, LPARAM record) const;

private:
    struct Owned {
        UINT message = 0;
        ChildRecordFree free = nullptr;
    };
    mutable std::mutex lock;
    HWND windows[CWK_COUNT] = {};
    Owned owned[CWK_COUNT] = {};
};

// A chat line posted to the chat window (ChatPostRecord, chat_lines.h) is freed by the window, or at
// once when there is no chat window.

// The weapon detail windows: at most two, each with a slot number 0..99, kept in the order opened.
struct WeaponDetailEntry {
    HWND window;
    int slot;
    int weaponId;
};

inline constexpr size_t WEAPON_DETAIL_LIMIT = 2;
inline constexpr int WEAPON_DETAIL_LAST_SLOT = 99;

class WeaponDetailSlots {
public:
    // The entry showing this weapon, or null.
    const WeaponDetailEntry* FindWeapon(int weaponId) const;
    bool IsFull() const { return entries.size() >= WEAPON_DETAIL_LIMIT; }
    // The lowest slot 0..98 no entry uses; 99 when every one of them is used.
    int FreeSlot() const;
    void Add(HWND window, int slot, int weaponId) { entries.push_back({window, slot, weaponId}); }
    // Removes the entry of the slot, keeping the order of the others; its window, or null.
    HWND Remove(int slot);
    // Writes the weapon into the entry of the slot; the entry's index, or the number of entries when
    // none matches.
    int SetWeapon(int slot, int weaponId);
    const std::vector<WeaponDetailEntry>& Entries() const { return entries; }

private:
    std::vector<WeaponDetailEntry> entries;
};
