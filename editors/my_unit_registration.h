// The my-unit registration at the end of a game, apart from its window: the surviving troops of the
// person countries restored and listed, copied into the roster ("registered"), taken back or deleted,
// and the roster saved or, on closing, read back from its file so that unsaved changes are dropped.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VRHCGame;
struct MyUnitRecord;
struct TroopRecord;

inline constexpr int HEADQUARTERS_WEAPON_TYPE = 39;
inline constexpr int MY_UNIT_WEAPON_LIMIT = 5000;   // troops of user weapons are not kept
inline constexpr size_t REGISTER_SELECTION_LIMIT = 1000;
inline constexpr size_t TAKE_BACK_SELECTION_LIMIT = 100;

struct MyUnitLineRecord {
    uint8_t registered = 0;   // returning line: registered now; roster line: written now
    int32_t entry = -1;       // roster entry, -1 for a troop not registered
    int32_t country = -1;     // the troop's country, -1 for an entry stored before
    int32_t slot = -1;
};

// The local time; tests inject their own.
using LocalClock = std::function<SYSTEMTIME()>;
SYSTEMTIME ReadLocalClock();
// YYYYMMDDhhmmss as a number.
uint64_t MyUnitStampOf(const SYSTEMTIME& time);

class MyUnitRegistration {
public:
    explicit MyUnitRegistration(VRHCGame& game, LocalClock clock = ReadLocalClock);

    // Registration: the eligible countries' troops in play, not in production, restored to full; false
    // when no country is eligible or none has a troop to list (the dialog does not open).
    bool OpenForRegistration();
    // Confirmation: the roster only.
    void OpenForConfirmation();

    bool IsEligible(int country) const;
    int FirstEligibleCountry() const;
    const std::vector<MyUnitLineRecord>& Returning(int country) const;
    const std::vector<MyUnitLineRecord>& Roster() const { return roster; }
    bool IsDirty() const { return dirty; }

    // The register button: some selected line of the country is not registered and they all fit.
    bool CanRegister(int country, const std::vector<int>& lines) const;
    // Asked for a troop whose id matches a roster entry of its weapon: true overwrites the entry.
    using OverwriteQuestion = std::function<bool(const TroopRecord& troop, const MyUnitRecord& entry)>;
    // Registers the selected lines (positions in Returning(country)); the number registered.
    int Register(int country, const std::vector<int>& lines, const OverwriteQuestion& askOverwrite);

    // The take-back question of one group of roster positions.
    std::string TakeBackQuestion(const std::vector<int>& positions, bool newEntries) const;
    // Takes back (written now) or deletes (stored before) the selected roster positions; each group is
    // asked once, the old entries first.
    using YesNoQuestion = std::function<bool(const std::string& text)>;
    void TakeBack(const std::vector<int>& positions, const YesNoQuestion& ask);

    bool Save();
    // Saves when asked to, then reads the roster back from its file.
    void Close(bool save);

    // The record a troop would be stored as.
    MyUnitRecord BuildRecord(const TroopRecord& troop, int entryNumber) const;
    uint64_t NewStamp() const;

private:
    bool RosterHasId(uint64_t id) const;
    int FindMatchingEntry(const TroopRecord& troop) const;
    void BuildRoster();

    VRHCGame& game;
    LocalClock clock;
    std::vector<MyUnitLineRecord> returning[8];
    std::vector<MyUnitLineRecord> roster;
    bool eligible[8] = {};
    bool dirty = false;
};
