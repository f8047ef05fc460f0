// Game object: campaigns: the first map of a container, each following map, the carried weapons
// the troop pool keeps from map to map, and the campaign state.
#include "campaign_file.h"
#include "catalogue_columns.h"
#include "clash_view_units.h"
#include "file.h"
#include "game.h"
#include "game_anthems.h"
#include "main_window_services.h"
#include "message_box.h"
#include "setup_dialogs.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Weapon i of the compacted list carries 30000 + i in its records while its files wait under plain
// number i. Phase two recognises the files phase one moved by this value, and with ids ending
// below 10000 it still fits the 16-bit number fields.
constexpr int COMPACT_TEMPORARY_FIRST = 30000;   // file numbers while the carried files are renumbered

// Fails for a missing path and for a directory, and then leaves low and high as they were. Both
// halves of the time are stored with the campaign, so a later change of the file can be noticed.
bool GetLastWriteTime(const char* path, uint32_t& low, uint32_t& high)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    low = data.ftLastWriteTime.dwLowDateTime;
    high = data.ftLastWriteTime.dwHighDateTime;
    return true;
}

HWND OwnerWindow(const VRHCGame& game)
{
    return game.services.mainWindow->GetOwnerWindow();
}

// Reads directory entry index of the campaign file into a buffer of its size and loads it.
bool LoadCampaignEntry(VRHCGame& game, const char* path, int index)
{
    int size = GetCampaignEntrySize(path, index);
    if (size <= 0) {
        game.files.lastLoadError = "キャンペーンファイルのマップを読み込めませんでした。";
        ShowMessageBox(OwnerWindow(game), game.files.lastLoadError.c_str(), "警告", MB_OK);
        return false;
    }
    // The buffer lives only until this function returns, so whatever loads the map from it has to
    // take its own copy of what it keeps.
    std::vector<uint8_t> image(static_cast<size_t>(size));
    CampaignReadRequest request;
    // Only this entry gets a buffer. The size asked for above goes along as its capacity, so the
    // reader knows how much room it has.
    request.maps[index] = image.data();
    request.mapCapacities[index] = image.size();
    CampaignFileReader reader(&request);
    if (!reader.Read(path)) {
        game.files.lastLoadError = reader.GetError();
        ShowMessageBox(OwnerWindow(game), game.files.lastLoadError.c_str(), "警告", MB_OK);
        return false;
    }
    return game.LoadMapImage(image.data(), image.size());
}

std::string FolderPath(const char* name, int kind)
{
    std::string path;
    VRHCGame::BuildDataPath(path, name, kind);
    return path;
}

std::string NumberedPath(const char* pattern, int number, int kind)
{
    char name[40];
    snprintf(name, sizeof name, pattern, number);
    return FolderPath(name, kind);
}

// Told apart from the overload above only by the number of arguments: a call without the size
// picks the other one, whose pattern must then hold a single %d. With number 2 and size 32,
// "mid%d_%d.bmp" becomes mid2_32.bmp.
std::string NumberedPath(const char* pattern, int number, int size, int kind)
{
    char name[40];
    snprintf(name, sizeof name, pattern, number, size);
    return FolderPath(name, kind);
}

// A move is a copy and then a delete, so that a failed copy keeps the source.
bool MoveFileOver(const std::string& from, const std::string& to)
{
    // FALSE lets the copy replace a file already at the target, so leftovers of an earlier run do
    // not block a move.
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
        return false;
    DeleteFileA(from.c_str());
    return true;
}

// Any size other than 16 or 32 counts as 48, here and in SetIconNumber, so both must be given a
// value from iconSizes.
int GetIconNumber(const WeaponRecord& weapon, bool mini, int size)
{
    if (mini)
        return size == 16 ? weapon.miniIcon16 : size == 32 ? weapon.miniIcon32 : weapon.miniIcon48;
    return size == 16 ? weapon.typeIcon16 : size == 32 ? weapon.typeIcon32 : weapon.typeIcon48;
}

void SetIconNumber(WeaponRecord& weapon, bool mini, int size, int number)
{
    uint16_t value = static_cast<uint16_t>(number);
    if (mini)
        (size == 16 ? weapon.miniIcon16 : size == 32 ? weapon.miniIcon32 : weapon.miniIcon48) = value;
    else
        (size == 16 ? weapon.typeIcon16 : size == 32 ? weapon.typeIcon32 : weapon.typeIcon48) = value;
}

const int iconSizes[3] = {16, 32, 48};

} // namespace

// The state is filled in before the map is loaded, and the pool is set up after it, because
// InitCampaignPool reads the countries the map brings. Each failure shows a message and clears the
// state again, so no half-started campaign remains.
bool VRHCGame::StartCampaign(const char* path)
{
    ClearCampaignState();
    files.lastLoadError.clear();
    CampaignReadRequest request;
    // The reader writes straight into the campaign state. A read that fails midway can leave part
    // of a record there, which is why the failure branch clears the state a second time.
    request.record = campaign.state.record;
    CampaignFileReader reader(&request);
    bool readable = reader.Read(path);
    uint32_t low = 0;
    uint32_t high = 0;
    // A path exactly as long as the field is refused too, since its terminating zero would not
    // fit. The time is only asked for once the length has passed.
    if (readable && (strlen(path) >= sizeof campaign.state.path || !GetLastWriteTime(path, low, high))) {
        readable = false;
        files.lastLoadError = "キャンペーンファイルの場所が長すぎるか、調べられません。";
    } else if (!readable) {
        files.lastLoadError = reader.GetError();
    }
    if (!readable) {
        ShowMessageBox(OwnerWindow(*this), files.lastLoadError.c_str(), "警告", MB_OK);
        ClearCampaignState();
        ClearRefusedMap();
        return false;
    }
    campaign.state.inCampaign = 1;
    // Map numbers count from 1 and directory entries from 0, so entry 0, loaded below, is map 1.
    campaign.state.mapNumber = 1;
    CopyTextField(campaign.state.path, sizeof campaign.state.path, path);
    campaign.state.lastWriteLow = low;
    campaign.state.lastWriteHigh = high;

    if (!LoadCampaignEntry(*this, path, 0)) {
        ClearCampaignState();
        ClearRefusedMap();
        return false;
    }
    InitCampaignPool();
    return true;
}

// The old map is cleared first, so it is gone even when the checks below end the campaign. Then
// come the carried weapons, the new map, the briefing or the settings, the anthems and the
// preparation for play.
bool VRHCGame::LoadNextCampaignMap()
{
    ClearMapData();
    uint32_t low = 0;
    uint32_t high = 0;
    // This points into the campaign state. The memchr test below makes sure a terminating zero
    // lies inside the field before the path is used as a C string, and the message reads it with
    // the field size as its bound.
    const char* path = campaign.state.path;
    // The index comes from the campaign record: one outside the directory ends the campaign like a
    // missing file.
    if (campaign.nextMapIndex < 0 || campaign.nextMapIndex >= CAMPAIGN_MAPS || !memchr(path, 0, sizeof campaign.state.path) ||
        !GetLastWriteTime(path, low, high) || low != campaign.state.lastWriteLow || high != campaign.state.lastWriteHigh) {
        std::string text = "キャンペーンマップファイルが存在しないため、中止します。\n";
        text += FieldText(path, sizeof campaign.state.path);
        files.lastLoadError = text;
        ShowMessageBox(OwnerWindow(*this), text.c_str(), "中止", MB_OK);
        ClearRefusedMap();
        return false;
    }
    // Done before the next map is loaded, so the load already meets the new weapon ids and the
    // pool that refers to them.
    CompactCarriedWeapons();
    // Index 2 gives map number 3. The index was checked against the directory above, so the sum is
    // at least 1.
    campaign.state.mapNumber = static_cast<uint8_t>(campaign.nextMapIndex + 1);
    // A copy of its own, so the path stays valid whatever the load does to the campaign state.
    std::string campaignPath(path);
    if (!LoadCampaignEntry(*this, campaignPath.c_str(), campaign.nextMapIndex))
        return false;

    if (HasScenarioText())
        services.mainWindow->RunBriefing(0);
    else
        services.setupDialogs->RunMapSettingList();
    // Has to follow the load, because it reads the country records and the music paths of the new
    // map.
    CopyBgmAnthems(*this);
    PrepareForPlay();
    services.mainWindow->UpdateTitle();
    return true;
}

// Keeps just the carried weapons the pool still needs, merges equal ones and packs their ids
// against the top of the carried range. Files move in two phases: all leave their old names before
// any takes its final one, so a new name that another weapon still holds is not overwritten.
void VRHCGame::CompactCarriedWeapons()
{
    std::vector<WeaponRecord>& carried = catalogue.weapons[CR_CARRIED];
    int poolCount = std::clamp(campaign.poolCount, 0, TROOP_SLOTS);
    auto isCarried = [this](int id) { return id >= WEAPON_CARRIED_FIRST && id < WEAPON_USER_FIRST && GetWeapon(id); };

    // 1. The carried weapons the pool uses, with their transformation forms.
    std::vector<int> collected;
    // Ids outside the carried range, ids without a record and ids already collected are ignored,
    // so callers may pass any number.
    auto collect = [&](int id) {
        if (isCarried(id) && std::find(collected.begin(), collected.end(), id) == collected.end())
            collected.push_back(id);
    };
    for (int index = 0; campaign.pool && index < poolCount; ++index) {
        const TroopRecord& troop = campaign.pool[index];
        if (!troop.IsUsed() || !isCarried(troop.weaponId))
            continue;
        collect(troop.weaponId);
        // transformForm holds the id plus one, with 0 for none. A weapon without a form therefore
        // passes -1 here, which isCarried turns away.
        collect(GetWeapon(troop.weaponId)->transformForm - 1);
    }

    // 2. Equal weapons become one: the later id is dropped.
    std::map<int, int> replaced;
    for (size_t later = 0; later < collected.size(); ++later) {
        for (size_t earlier = 0; earlier < later; ++earlier) {
            // Only a weapon that was not dropped itself can be a survivor, so no replacement leads
            // to another replacement. If A, B and C are all equal, B becomes A, and C becomes A as
            // well instead of B.
            if (!replaced.count(collected[earlier]) && GetWeapon(collected[later])->IsSameAs(*GetWeapon(collected[earlier]))) {
                replaced[collected[later]] = collected[earlier];
                break;
            }
        }
    }

    // 3. The rest of the carried range goes.
    std::vector<WeaponRecord> kept;
    for (const WeaponRecord& weapon : carried) {
        if (std::find(collected.begin(), collected.end(), weapon.id) != collected.end() && !replaced.count(weapon.id))
            kept.push_back(weapon);
    }

    // 4. New ids downward from 9999 in vector order.
    std::map<int, int> newIds;
    // Three kept weapons get 9999, 9998 and 9997. The position in kept is also the later position
    // in the catalogue vector, and the file numbers are built from it.
    for (size_t index = 0; index < kept.size(); ++index)
        newIds[kept[index].id] = WEAPON_USER_FIRST - 1 - static_cast<int>(index);
    // Runs after the loop above, because it looks up the survivor's new id.
    for (const auto& [dropped, survivor] : replaced)
        newIds[dropped] = newIds[survivor];
    // An id that is not in the table comes back unchanged, so pool troops with weapons outside the
    // carried range keep theirs.
    auto mapped = [&newIds](int id) {
        auto found = newIds.find(id);
        return found == newIds.end() ? id : found->second;
    };

    // 5. Phase one: each file to a temporary name, its number in the record 30000 + i.
    std::vector<ClashViewUnitRecord> animations(kept.size());
    std::vector<bool> hasAnimation(kept.size(), false);
    for (size_t index = 0; index < kept.size(); ++index) {
        WeaponRecord& weapon = kept[index];
        int temporary = COMPACT_TEMPORARY_FIRST + static_cast<int>(index);
        int number = static_cast<int>(index);
        // Smaller picture numbers stay as they are and no file is moved for them. The temporary
        // number also passes this test, so phase two finds the same weapons again.
        if (weapon.pictureId >= 20000) {
            std::string from;
            weapon.GetPictureFileName(from);
            MoveFileOver(from, NumberedPath("gmd%d.bmp", number, DF_UNIT));
            weapon.pictureId = static_cast<uint16_t>(temporary);
        }
        for (bool mini : {false, true}) {
            for (int size : iconSizes) {
                std::string from;
                if (mini)
                    weapon.GetMiniIconFileName(from, size, false);
                else
                    weapon.GetTypeIconFileName(from, size, false);
                // An icon without a file keeps its number, and phase two then passes over it.
                if (from.empty() || !FileExists(from.c_str()))
                    continue;
                MoveFileOver(from, NumberedPath(mini ? "mid%d_%d.bmp" : "wtd%d_%d.bmp", number, size, DF_UNIT));
                SetIconNumber(weapon, mini, size, temporary);
            }
        }
        ClashViewUnitRecord* animation = clashViewUnits ? clashViewUnits->CopyRecord(weapon.id, &animations[index]) : nullptr;
        if (animation) {
            hasAnimation[index] = true;
            if (animations[index].pictureNumber >= 20000) {
                MoveFileOver(NumberedPath("g%d.dat", animations[index].pictureNumber, DF_CV),
                             NumberedPath("cvd%d.dat", number, DF_CV));
                animations[index].pictureNumber = temporary;
            }
        }
        // Changed last in the loop, because the file names and the animation record above are
        // still looked up for the old id.
        weapon.id = static_cast<uint16_t>(mapped(weapon.id));
        animations[index].weaponId = weapon.id;
    }

    // The id tables, the links and the pool.
    std::fill(catalogue.weaponIndex.begin() + WEAPON_CARRIED_FIRST, catalogue.weaponIndex.begin() + WEAPON_USER_FIRST, 0);
    for (size_t index = 0; index < kept.size(); ++index) {
        WeaponRecord& weapon = kept[index];
        catalogue.weaponIndex[weapon.id] = static_cast<uint16_t>(index + 1);
        if (weapon.transformForm != 0)
            weapon.transformForm = static_cast<uint16_t>(mapped(weapon.transformForm - 1) + 1);
    }
    for (int index = 0; campaign.pool && index < poolCount; ++index) {
        TroopRecord& troop = campaign.pool[index];
        if (troop.IsUsed())
            troop.weaponId = static_cast<uint16_t>(mapped(troop.weaponId));
    }
    // The positions written to weaponIndex above describe this vector, so they only hold from here
    // on.
    carried = std::move(kept);

    // 6. and 7. The animation records of the range, then every file to its final name.
    for (int id = WEAPON_CARRIED_FIRST; clashViewUnits && id < WEAPON_USER_FIRST; ++id)
        clashViewUnits->RemoveRecord(id);
    for (size_t index = 0; index < carried.size(); ++index) {
        WeaponRecord& weapon = carried[index];
        int number = static_cast<int>(index);
        std::string to;
        if (weapon.pictureId >= 20000) {
            // Asked of the record after its id and number have changed, so the file gets the name
            // the record now leads to.
            weapon.GetPictureFileName(to);
            MoveFileOver(NumberedPath("gmd%d.bmp", number, DF_UNIT), to);
        }
        for (bool mini : {false, true}) {
            for (int size : iconSizes) {
                if (GetIconNumber(weapon, mini, size) != COMPACT_TEMPORARY_FIRST + number)
                    continue;
                if (mini)
                    weapon.GetMiniIconFileName(to, size, false);
                else
                    weapon.GetTypeIconFileName(to, size, false);
                MoveFileOver(NumberedPath(mini ? "mid%d_%d.bmp" : "wtd%d_%d.bmp", number, size, DF_UNIT), to);
            }
        }
        if (hasAnimation[index]) {
            if (animations[index].pictureNumber == COMPACT_TEMPORARY_FIRST + number)
                MoveFileOver(NumberedPath("cvd%d.dat", number, DF_CV),
                             NumberedPath("g%d.dat", animations[index].pictureNumber, DF_CV));
            // Stored even when no file was moved, since the record was removed with the range and
            // has a new weapon id.
            clashViewUnits->StoreRecord(animations[index]);
        }
    }
}

// The pool, its count and the next map index lie outside this block and are not touched.
void VRHCGame::ClearCampaignState()
{
    memset(&campaign.state, 0, sizeof campaign.state);
}

void VRHCGame::InitCampaignPool()
{
    // The first living player country in index order becomes the campaign's country. If there is
    // none, country and troop limit keep the values they had.
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        const CountryRecord& record = countryTables.countries[country];
        if (record.control != CC_OUT_OF_PLAY && record.status == CS_ALIVE && IsPlayerCountry(country)) {
            campaign.state.country = static_cast<uint8_t>(country);
            campaign.state.troopLimit = record.troopLimit;
            break;
        }
    }
    campaign.poolCount = 0;
    if (campaign.pool)
        memset(campaign.pool.get(), 0, TROOP_SLOTS * sizeof(TroopRecord));
}

void CopyBgmAnthems(VRHCGame& game)
{
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        const CountryRecord& record = game.countryTables.countries[country];
        // Anthem 50 is the first music path and 53 the fourth. Below 50 the subtraction wraps
        // around to a huge number, so the entry counts only together with the test for at least
        // 50. Other countries keep the anthem file they have.
        const size_t entry = static_cast<size_t>(record.anthem) - 50;
        if (record.control != CC_OUT_OF_PLAY && record.status == CS_ALIVE && record.anthem >= 50 &&
            entry < game.catalogue.bgmPaths.size())
            CopyTextField(game.turn.state.anthemFiles[country], ANTHEM_PATH_LENGTH, game.catalogue.bgmPaths[entry].c_str());
    }
}
