// The my-unit registration's model.
#include "my_unit_registration.h"
#include "game.h"
#include "my_unit.h"
#include <cstdio>
#include <cstring>

namespace {

// At most this many names are spelled out in a take-back question; the others are given as a
// count.
constexpr int QUESTION_NAMES = 10;
constexpr int FULL_STRENGTH_END = 100;   // an end state above it: the country lost

// Reading stops at size, so a name that fills its whole array without a terminating zero is still
// read within bounds.
std::string NameOf(const char* name, size_t size)
{
    return std::string(name, strnlen(name, size));
}

} // namespace

SYSTEMTIME ReadLocalClock()
{
    SYSTEMTIME time{};
    GetLocalTime(&time);
    return time;
}

// Each part below the year takes two decimal digits, so later times give larger numbers: 14:07:09
// ends the stamp in 140709. The ULL factors force 64-bit arithmetic, since the year's product
// alone does not fit in 32 bits.
uint64_t MyUnitStampOf(const SYSTEMTIME& time)
{
    return time.wYear * 10000000000ULL + time.wMonth * 100000000ULL + time.wDay * 1000000ULL +
           time.wHour * 10000ULL + time.wMinute * 100ULL + time.wSecond;
}

MyUnitRegistration::MyUnitRegistration(VRHCGame& game, LocalClock clock) : game(game), clock(std::move(clock)) {}

// Lines are appended to returning without clearing it, so call this once per object. When it
// returns false the roster has not been built.
bool MyUnitRegistration::OpenForRegistration()
{
    bool any = false;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        const CountryRecord* record = game.GetCountry(country);
        eligible[country] = record && record->control == CC_PERSON && record->status == 1 &&
                            record->endState <= FULL_STRENGTH_END;
        if (!eligible[country])
            continue;
        const int count = game.GetTroopSlotCount(country);
        for (int slot = 0; slot < count; ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            if (!troop || troop->statusHigh != 0 || troop->statusLow != 1 || troop->HasFlag(TF_IN_PRODUCTION))
                continue;
            // Restoring comes before the weapon test, so troops that are in play but not listed,
            // such as headquarters, are brought to full as well.
            game.RestoreTroopToFull(country, slot);
            const WeaponRecord* weapon = game.GetWeapon(troop->weaponId);
            if (troop->weaponId < MY_UNIT_WEAPON_LIMIT && weapon && weapon->weaponType != HEADQUARTERS_WEAPON_TYPE) {
                returning[country].push_back({0, -1, country, slot});
                any = true;
            }
        }
    }
    if (!any || FirstEligibleCountry() < 0)
        return false;
    BuildRoster();
    return true;
}

void MyUnitRegistration::OpenForConfirmation()
{
    BuildRoster();
}

void MyUnitRegistration::BuildRoster()
{
    roster.clear();
    for (int index = 0; index < game.GetMyUnitCapacity(); ++index) {
        const MyUnitRecord* entry = game.GetMyUnit(index);
        if (entry && entry->state != 0)
            roster.push_back({0, index, -1, -1});
    }
}

bool MyUnitRegistration::IsEligible(int country) const
{
    return country >= 0 && country < COUNTRY_COUNT && eligible[country];
}

int MyUnitRegistration::FirstEligibleCountry() const
{
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (eligible[country])
            return country;
    return -1;
}

const std::vector<MyUnitLineRecord>& MyUnitRegistration::Returning(int country) const
{
    // Static, because the function returns a reference that must outlive the call when the country
    // is out of range.
    static const std::vector<MyUnitLineRecord> none;
    return country >= 0 && country < COUNTRY_COUNT ? returning[country] : none;
}

// Each fresh line is counted as needing an entry of its own, even if it would overwrite one. With
// a capacity of 100 and 99 lines in the roster, one fresh line passes and two do not.
bool MyUnitRegistration::CanRegister(int country, const std::vector<int>& lines) const
{
    const std::vector<MyUnitLineRecord>& source = Returning(country);
    int fresh = 0;
    for (int line : lines)
        if (line >= 0 && static_cast<size_t>(line) < source.size() && !source[static_cast<size_t>(line)].registered)
            ++fresh;
    return fresh > 0 && static_cast<int>(roster.size()) + fresh <= game.GetMyUnitCapacity();
}

bool MyUnitRegistration::RosterHasId(uint64_t id) const
{
    for (const MyUnitLineRecord& line : roster) {
        const MyUnitRecord* entry = game.GetMyUnit(line.entry);
        if (entry && entry->state != 0 && entry->uniqueId == id)
            return true;
    }
    return false;
}

uint64_t MyUnitRegistration::NewStamp() const
{
    uint64_t id = MyUnitStampOf(clock());
    // Stamps count whole seconds, so troops registered within the same second would share one;
    // counting up finds the next unused id. This relies on Register adding each roster line before
    // it builds the next record.
    while (RosterHasId(id))
        ++id;
    return id;
}

MyUnitRecord MyUnitRegistration::BuildRecord(const TroopRecord& troop, int entryNumber) const
{
    MyUnitRecord record{};
    // A troop that already has an id keeps it, which lets FindMatchingEntry recognise it later; 0
    // means it has none.
    record.uniqueId = troop.myUnitId != 0 ? troop.myUnitId : NewStamp();
    record.state = 1;
    std::memcpy(record.name, troop.name, sizeof record.name);
    // The copy may fill the field completely, so the last byte is given up to terminate the name.
    record.name[sizeof record.name - 1] = 0;
    record.weaponId = troop.weaponId;
    record.armamentPack = troop.armamentPack;
    std::memcpy(record.ammunition, troop.ammunition, sizeof record.ammunition);
    record.fuel = troop.fuel;
    record.SetExperience(troop.experience, true);
    std::memcpy(record.members, troop.members, sizeof record.members);
    record.memberLimit = troop.memberLimit;
    record.lastField = static_cast<uint16_t>(entryNumber);
    return record;
}

// Returns a position in roster, not an entry number, or -1.
int MyUnitRegistration::FindMatchingEntry(const TroopRecord& troop) const
{
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    // transformForm is stored one higher than the weapon id: 13 means weapon 12, and 0 becomes -1.
    // A troop thus also matches an entry saved in its other form.
    const int transformed = weapon ? weapon->transformForm - 1 : -1;
    for (size_t i = 0; i < roster.size(); ++i) {
        const MyUnitRecord* entry = game.GetMyUnit(roster[i].entry);
        if (entry && entry->state != 0 && entry->uniqueId == troop.myUnitId &&
            (entry->weaponId == troop.weaponId || entry->weaponId == transformed))
            return static_cast<int>(i);
    }
    return -1;
}

int MyUnitRegistration::Register(int country, const std::vector<int>& lines, const OverwriteQuestion& askOverwrite)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return 0;
    int registered = 0;
    // The limit counts positions looked at, including those skipped below.
    for (size_t n = 0; n < lines.size() && n < REGISTER_SELECTION_LIMIT; ++n) {
        const int position = lines[n];
        if (position < 0 || static_cast<size_t>(position) >= returning[country].size())
            continue;
        MyUnitLineRecord& line = returning[country][static_cast<size_t>(position)];
        const TroopRecord* troop = game.GetTroop(line.country, line.slot);
        // Checked on every pass because the roster grows inside the loop.
        if (line.registered || !troop || static_cast<int>(roster.size()) >= game.GetMyUnitCapacity())
            continue;
        const int match = troop->myUnitId != 0 ? FindMatchingEntry(*troop) : -1;
        if (match >= 0) {
            MyUnitLineRecord& rosterLine = roster[static_cast<size_t>(match)];
            MyUnitRecord* entry = game.GetMyUnit(rosterLine.entry);
            if (!askOverwrite(*troop, *entry))
                continue;
            // The entry's lastField is read before the entry is replaced, so it carries over.
            MyUnitRecord record = BuildRecord(*troop, entry->lastField);
            *entry = record;
            // Marks the line as written now and remembers its troop, so that TakeBack can release
            // that troop again.
            rosterLine.registered = 1;
            rosterLine.country = line.country;
            rosterLine.slot = line.slot;
        } else {
            // The entry is looked up first because its number, counted from 1, goes into the
            // record.
            const int free = game.FindFreeMyUnitEntry();
            if (free < 0)
                continue;
            const int stored = game.StoreMyUnit(BuildRecord(*troop, free + 1));
            if (stored < 0)
                continue;
            roster.push_back({1, stored, line.country, line.slot});
        }
        line.registered = 1;
        dirty = true;
        ++registered;
    }
    return registered;
}

// Positions must be valid, as they are not checked here; TakeBack filters them first.
std::string MyUnitRegistration::TakeBackQuestion(const std::vector<int>& positions, bool newEntries) const
{
    std::string text;
    int listed = 0;
    for (int position : positions) {
        if (listed == QUESTION_NAMES)
            break;
        const MyUnitRecord* entry = game.GetMyUnit(roster[static_cast<size_t>(position)].entry);
        text += (entry ? NameOf(entry->name, sizeof entry->name) : std::string()) + "\n";
        ++listed;
    }
    // With 13 positions, ten names are listed and the rest is 3; with ten or fewer it is not
    // positive and the other wording is used.
    const int rest = static_cast<int>(positions.size()) - QUESTION_NAMES;
    if (rest > 0) {
        char more[24];
        std::snprintf(more, sizeof more, "他%d", rest);
        text += more;
    } else {
        text += "上記の";
    }
    text += newEntries ? "部隊を帰還部隊へ戻します。\nよろしいですか？" : "部隊をマイ部隊から削除します。\nよろしいですか？";
    return text;
}

void MyUnitRegistration::TakeBack(const std::vector<int>& positions, const YesNoQuestion& ask)
{
    std::vector<int> groups[2];   // 0 stored before, 1 written now
    for (size_t n = 0; n < positions.size() && n < TAKE_BACK_SELECTION_LIMIT; ++n) {
        const int position = positions[n];
        if (position >= 0 && static_cast<size_t>(position) < roster.size())
            groups[roster[static_cast<size_t>(position)].registered ? 1 : 0].push_back(position);
    }
    // Both questions are asked before anything is cleared, since their text reads names from the
    // entries.
    bool answers[2] = {};
    for (int g = 0; g < 2; ++g)
        answers[g] = !groups[g].empty() && ask(TakeBackQuestion(groups[g], g == 1));
    std::vector<int32_t> removed;
    for (int g = 0; g < 2; ++g) {
        if (!answers[g])
            continue;
        for (int position : groups[g]) {
            const MyUnitLineRecord& line = roster[static_cast<size_t>(position)];
            // The troop's returning line becomes registrable again; the slot is enough to find it
            // within its country's list.
            if (g == 1 && line.country >= 0 && line.country < COUNTRY_COUNT)
                for (MyUnitLineRecord& troop : returning[line.country])
                    if (troop.slot == line.slot)
                        troop.registered = 0;
            game.ClearMyUnit(line.entry);
            removed.push_back(line.entry);
            dirty = true;
        }
    }
    // The roster is rebuilt only after the loop, because the positions in groups index the
    // unchanged vector.
    std::vector<MyUnitLineRecord> kept;
    for (const MyUnitLineRecord& line : roster)
        if (std::find(removed.begin(), removed.end(), line.entry) == removed.end())
            kept.push_back(line);
    roster.swap(kept);
}

// A failed save leaves dirty set, so the changes still count as unsaved.
bool MyUnitRegistration::Save()
{
    if (!game.SaveMyUnits())
        return false;
    dirty = false;
    return true;
}

void MyUnitRegistration::Close(bool save)
{
    if (save && dirty)
        Save();
    // Runs whether or not anything was saved. The roster lines are not rebuilt afterwards, so they
    // may no longer agree with the entries.
    game.LoadMyUnits();
}
