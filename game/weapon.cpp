// WeaponRecord: the weapon queries of the rules, the file names of a weapon, and the weapon helpers.
#include "catalogue_columns.h"
#include "file.h"
#include "byte_buffer.h"
#include "game.h"
#include "record_owner.h"
#include "map_cell.h"
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// Answers the rules' questions about a weapon from its own record and from the armament records
// its slots name by id. Slot figures pass through SlotArmament, which gives this all-zero record
// when there is nothing to read, so callers get 0 instead of a failure. The WithForm queries also
// look at the transform form, which is found through the game that owns the record. The rest
// builds the names of picture, icon and description files, compares two weapons and sorts weapon
// and move types into classes.
const ArmamentRecord noArmament{};

bool IsSlotIndex(int slot)
{
    return slot >= 0 && slot < WEAPON_SLOTS;
}

bool IsPackIndex(int pack)
{
    return pack >= 0 && pack < ARMAMENT_PACKS;
}

// The armament of a slot; an all-zero record for an unarmed slot or an armament that is not loaded.
const ArmamentRecord& SlotArmament(const WeaponRecord& weapon, int slot)
{
    // An id of 0 marks an unarmed slot. The index is tested first because slots is read with it.
    if (!IsSlotIndex(slot) || weapon.slots[slot].armamentId == 0)
        return noArmament;
    const VRHCGame* game = OwnerGame(weapon);
    const ArmamentRecord* armament = game ? game->GetArmament(weapon.slots[slot].armamentId) : nullptr;
    return armament ? *armament : noArmament;
}

// The first layer of the highest value; first on ties.
int FirstHighestLayer(const uint8_t (&values)[6])
{
    int best = 0;
    for (int layer = 1; layer < 6; ++layer) {
        // Strictly greater keeps the earlier layer on a tie: {2, 5, 5, 0, 0, 0} gives 1, and all
        // zeros give 0.
        if (values[layer] > values[best])
            best = layer;
    }
    return best;
}

std::string UnitFilePath(const char* fileName)
{
    std::string path;
    VRHCGame::BuildDataPath(path, fileName, DF_UNIT);
    return path;
}

// The icon of a size among the three given; 0 for any other size.
int IconOfSize(int size, int icon16, int icon32, int icon48)
{
    return size == 16 ? icon16 : size == 32 ? icon32 : size == 48 ? icon48 : 0;
}

void IconFileName(std::string& path, int icon, int size, const char* pattern)
{
    path.clear();
    // Numbers up to 19999 have no file of their own here and leave the path empty. The 0 that
    // IconOfSize gives for an unknown size ends here too.
    if (icon <= 19999)
        return;
    char name[64];
    snprintf(name, sizeof name, pattern, icon, size);
    path = UnitFilePath(name);
}

} // namespace

// transformForm is stored one higher than the weapon index, so that 0 can mean no form: 3 leads to
// GetWeapon(2). The result is null without a form or an owning game, and callers test for that.
const WeaponRecord* WeaponRecord::GetTransformForm() const
{
    const VRHCGame* game = OwnerGame(*this);
    if (transformForm == 0 || !game)
        return nullptr;
    return game->GetWeapon(transformForm - 1);
}

int WeaponRecord::GetTargetClass() const
{
    // Only the ground layer splits in two, by the hard armour flag. For the other layers the layer
    // number itself serves as the target class.
    if (layer == AL_GROUND)
        return (capabilityFlags & WCF_HARD_ARMOUR) ? TC_GROUND_HARD : TC_GROUND_SOFT;
    return layer;
}

int WeaponRecord::GetTargetClassForIcon() const
{
    // Type 34 off the ground gets a missile class, with move type 2 telling cruise from ballistic.
    // On the ground it is classed like other weapons.
    if (weaponType == 34 && layer != AL_GROUND)
        return moveType == 2 ? TC_CRUISE_MISSILE : TC_BALLISTIC_MISSILE;
    return GetTargetClass();
}

int WeaponRecord::GetTypeGroup() const
{
    int type = weaponType;
    // The groups are scattered type numbers, not one range each: 12 belongs to group 1 while 13
    // belongs to 3. A type that no test names falls to group 6.
    if (type <= 2 || type == 12 || (type >= 27 && type <= 31))
        return 1;
    if ((type >= 3 && type <= 5) || type == 13 || type == 19 || type == 20 || (type >= 23 && type <= 26) ||
        type == 33 || type == 37)
        return 3;
    if (type == 9 || type == 17 || type == 18)
        return 5;
    if (type == 32 || (type >= 40 && type <= 47) || type == 54 || type == 55)
        return 4;
    return 6;
}

int WeaponRecord::GetMaxSearchRange() const
{
    return search[FirstHighestLayer(search)];
}

int WeaponRecord::GetBestSearchLayer() const
{
    int best = FirstHighestLayer(search);
    // A tie between layers 0 and 1 at the highest value goes to layer 1, unlike the plain
    // first-wins rule: {4, 4, 2, 0, 0, 0} gives 1. A weapon with no search values gives 1 as well.
    return best == 0 && search[0] == search[1] ? 1 : best;
}

int WeaponRecord::GetBestInterceptLayer() const
{
    return FirstHighestLayer(intercept);
}

bool WeaponRecord::IsPackUsable(int pack) const
{
    if (!IsPackIndex(pack))
        return false;
    // The initial pack counts as usable even when it holds no ammunition; other packs need at
    // least one loaded slot.
    if (pack == initialPack)
        return true;
    for (uint8_t ammunition : packs[pack].ammunition) {
        if (ammunition)
            return true;
    }
    return false;
}

bool WeaponRecord::HasSeveralPacks() const
{
    int usable = 0;
    for (int pack = 0; pack < ARMAMENT_PACKS; ++pack)
        usable += IsPackUsable(pack) ? 1 : 0;
    return usable > 1;
}

// Looks only at this weapon's own slots that are armed and loaded in the pack; the transform form
// is not consulted. One slot with a hit rate above 0 is enough.
bool WeaponRecord::CanPackAttackLayer(int pack, int targetLayer) const
{
    if (!IsPackIndex(pack) || targetLayer < 0 || targetLayer >= 6)
        return false;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        if (!HasArmament(slot) || packs[pack].ammunition[slot] == 0)
            continue;
        const ArmamentRecord& armament = SlotArmament(*this, slot);
        if (armament.hitRate[targetLayer] > 0)
            return true;
        // Ground targets have a second hit rate column for soft targets, so an armament good only
        // against those still counts for the ground layer.
        if (targetLayer == AL_GROUND && armament.hitRate[TC_GROUND_SOFT] > 0)
            return true;
        // The high layer also counts hit rates against ballistic missiles.
        if (targetLayer == AL_HIGH && armament.hitRate[TC_BALLISTIC_MISSILE] > 0)
            return true;
    }
    return false;
}

// Needs both halves on the same layer: an intercept value above 0 and a usable pack with a loaded
// armament that can hit there. An intercept value alone is not enough.
bool WeaponRecord::CanIntercept() const
{
    for (int targetLayer = 0; targetLayer < 6; ++targetLayer) {
        if (intercept[targetLayer] == 0)
            continue;
        for (int pack = 0; pack < ARMAMENT_PACKS; ++pack) {
            if (IsPackUsable(pack) && CanPackAttackLayer(pack, targetLayer))
                return true;
        }
    }
    return false;
}

int WeaponRecord::GetPackAmmunitionWithForm(int pack, int slot) const
{
    if (!IsPackIndex(pack) || !IsSlotIndex(slot))
        return 0;
    // The weapon's own count wins; the form's count for the same pack and slot is read only when
    // the own one is 0.
    if (packs[pack].ammunition[slot])
        return packs[pack].ammunition[slot];
    const WeaponRecord* form = GetTransformForm();
    return form ? form->packs[pack].ammunition[slot] : 0;
}

// Picks the slot that stands for a pack, in two passes. With packs 0 and 1 usable, slot 0 loaded
// in both and slot 2 only in pack 0, pack 0 gives slot 2 and pack 1 falls through to the second
// pass.
int WeaponRecord::ChooseSlotForPack(int pack) const
{
    auto valid = [this, pack](int slot) { return HasArmamentOrForm(slot) && GetPackAmmunitionWithForm(pack, slot) > 0; };
    // A slot that some other usable pack lacks is what sets this pack apart.
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        if (!valid(slot))
            continue;
        for (int other = 0; other < ARMAMENT_PACKS; ++other) {
            if (other != pack && IsPackUsable(other) && GetPackAmmunitionWithForm(other, slot) == 0)
                return slot;
        }
    }
    int preferred = -1;
    if (weaponType == 11 || weaponType == 36 || weaponType == 48 || weaponType == 49 || weaponType == 53)
        preferred = AT_SUPPLY;
    else if (weaponType == 38)
        preferred = AT_SABOTAGE;
    // The second pass remembers the first valid slot and lets a later slot of the preferred type
    // win over it. The result stays -1 when the pack has no valid slot.
    int kept = -1;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        if (!valid(slot))
            continue;
        if (kept < 0)
            kept = slot;
        else if (GetSlotArmamentTypeWithForm(slot) == preferred)
            return slot;
    }
    return kept;
}

int WeaponRecord::GetBestTargetLayer(int pack) const
{
    int slot = ChooseSlotForPack(pack);
    if (slot < 0)
        return 6;
    // 6 lies one past the last layer and means no target: it is returned when the pack has no slot
    // to choose or the chosen slot's rates are all 0. On equal rates the lower layer stays.
    int best = 6;
    int bestRate = 0;
    for (int targetLayer = 0; targetLayer < 6; ++targetLayer) {
        int rate = GetSlotHitRateWithForm(slot, targetLayer);
        if (rate > bestRate) {
            best = targetLayer;
            bestRate = rate;
        }
    }
    return best;
}

bool WeaponRecord::HasArmament(int slot) const
{
    return IsSlotIndex(slot) && slots[slot].armamentId != 0;
}

bool WeaponRecord::HasArmamentOrForm(int slot) const
{
    if (HasArmament(slot))
        return true;
    const WeaponRecord* form = GetTransformForm();
    return form && form->HasArmament(slot);
}

int WeaponRecord::GetSlotRange(int slot) const
{
    // An unarmed or out-of-range slot reads the all-zero record, so this and the similar slot
    // getters return 0 without a check by the caller.
    return SlotArmament(*this, slot).range;
}

int WeaponRecord::GetSlotPower(int slot) const
{
    return SlotArmament(*this, slot).firePower;
}

int WeaponRecord::GetSlotSupplyPrice(int slot) const
{
    return SlotArmament(*this, slot).supplyPrice;
}

int WeaponRecord::GetSlotArmamentFlags(int slot) const
{
    return SlotArmament(*this, slot).flags;
}

int WeaponRecord::GetSlotHitRate(int slot, int targetClass) const
{
    // The class indexes hitRate directly, so it is bounded here; SlotArmament bounds only the
    // slot.
    if (targetClass < 0 || targetClass >= TARGET_CLASSES)
        return 0;
    return SlotArmament(*this, slot).hitRate[targetClass];
}

int WeaponRecord::GetSlotBombingPower(int slot) const
{
    return SlotArmament(*this, slot).bombingPower;
}

int WeaponRecord::GetSlotArmamentType(int slot) const
{
    return SlotArmament(*this, slot).type;
}

int WeaponRecord::GetSlotMissileWeaponId(int slot) const
{
    return SlotArmament(*this, slot).missileWeaponId;
}

int WeaponRecord::GetSlotLaunchInterval(int slot) const
{
    return SlotArmament(*this, slot).launchInterval;
}

int WeaponRecord::GetSlotHitRateWithForm(int slot, int targetClass) const
{
    // The form is asked only when the own slot is unarmed. An armed slot with a hit rate of 0
    // gives 0, whatever the form has.
    if (HasArmament(slot))
        return GetSlotHitRate(slot, targetClass);
    const WeaponRecord* form = GetTransformForm();
    return form && form->HasArmament(slot) ? form->GetSlotHitRate(slot, targetClass) : 0;
}

int WeaponRecord::GetSlotArmamentTypeWithForm(int slot) const
{
    if (HasArmament(slot))
        return GetSlotArmamentType(slot);
    const WeaponRecord* form = GetTransformForm();
    return form && form->HasArmament(slot) ? form->GetSlotArmamentType(slot) : AT_NONE;
}

bool WeaponRecord::IsSlotMissile(int slot) const
{
    int type = GetSlotArmamentType(slot);
    return type == AT_CRUISE_MISSILE || type == AT_BALLISTIC_MISSILE;
}

bool WeaponRecord::CanCarry(int mask) const
{
    // One shared bit between the mask and a single hangar is enough. Capacity is not looked at.
    for (uint8_t hangar : hangarMask) {
        if (hangar & mask)
            return true;
    }
    return false;
}

bool WeaponRecord::HasBombingWeapon() const
{
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        // Missiles are left out even when their armament has bombing power. Ammunition plays no
        // part here, unlike in GetMaxBombingRange.
        if (HasArmament(slot) && GetSlotBombingPower(slot) >= 1 && !IsSlotMissile(slot))
            return true;
    }
    return false;
}

// The longest range among armed non-missile slots that have bombing power and are loaded in this
// pack; 0 when there is none, which is also the answer for a bad pack index.
int WeaponRecord::GetMaxBombingRange(int pack) const
{
    if (!IsPackIndex(pack))
        return 0;
    int best = 0;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        if (HasArmament(slot) && packs[pack].ammunition[slot] > 0 && GetSlotBombingPower(slot) > 0 &&
            !IsSlotMissile(slot) && GetSlotRange(slot) > best)
            best = GetSlotRange(slot);
    }
    return best;
}

namespace {

bool HasArmedSlotOfType(const WeaponRecord& weapon, int type)
{
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        // The armed test keeps an empty slot, whose type reads as 0, from matching. Ammunition is
        // not checked, so an armament that no pack loads still counts.
        if (weapon.HasArmament(slot) && weapon.GetSlotArmamentType(slot) == type)
            return true;
    }
    return false;
}

} // namespace

bool WeaponRecord::HasSupplyArmament() const
{
    return HasArmedSlotOfType(*this, AT_SUPPLY);
}

bool WeaponRecord::HasEcmArmament() const
{
    return HasArmedSlotOfType(*this, AT_ECM);
}

bool WeaponRecord::HasSelfDestructArmament() const
{
    return HasArmedSlotOfType(*this, AT_SELF_DESTRUCT);
}

bool WeaponRecord::HasMissileLauncher() const
{
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        // A launcher's armament needs fire power and the id of a missile weapon; either one alone
        // does not count.
        if (HasArmament(slot) && GetSlotPower(slot) > 0 && GetSlotMissileWeaponId(slot) > 0)
            return true;
    }
    return false;
}

bool WeaponRecord::IsAtLeastAsFastAsForm() const
{
    const WeaponRecord* form = GetTransformForm();
    // Both speed questions compare the normal move of pack 0 and are false without a form. At
    // equal speed this one is true and HasFasterTransformForm false.
    return form && packs[0].normalMove >= form->packs[0].normalMove;
}

bool HasFasterTransformForm(const WeaponRecord& weapon)
{
    const WeaponRecord* form = weapon.GetTransformForm();
    return form && form->packs[0].normalMove > weapon.packs[0].normalMove;
}

int WeaponRecord::GetWeaponTypeWithForm(bool withForm) const
{
    // Pairs of a weapon type and the type reported in its place while the form is faster: 25
    // becomes 57. Types without a pair keep their own number.
    static const int fastTypes[7][2] = {{25, 57}, {27, 58}, {29, 59}, {31, 60}, {32, 61}, {33, 62}, {35, 63}};
    if (withForm && HasFasterTransformForm(*this)) {
        for (const auto& pair : fastTypes) {
            if (weaponType == pair[0])
                return pair[1];
        }
    }
    return weaponType;
}

void WeaponRecord::GetPictureFileName(std::string& path) const
{
    char name[32];
    // Carried weapons with a picture number from 20000 up are named by weapon id, not by picture
    // number.
    if (id >= WEAPON_CARRIED_FIRST && id < WEAPON_USER_FIRST && pictureId >= 20000)
        snprintf(name, sizeof name, "g%05d.bmp", id);
    else
        snprintf(name, sizeof name, pictureId < 1000 ? "%04d.bmp" : "%d.bmp", pictureId);
    path = UnitFilePath(name);
}

void WeaponRecord::GetMiniIconFileName(std::string& path, int size, bool userFiles) const
{
    IconFileName(path, IconOfSize(size, miniIcon16, miniIcon32, miniIcon48), size,
                 userFiles ? "emi%d_%d.bmp" : "gmi%d_%d.bmp");
}

void WeaponRecord::GetTypeIconFileName(std::string& path, int size, bool userFiles) const
{
    IconFileName(path, IconOfSize(size, typeIcon16, typeIcon32, typeIcon48), size,
                 userFiles ? "ewt%d_%d.bmp" : "gwt%d_%d.bmp");
}

void WeaponRecord::GetDescriptionFileName(std::string& path, bool userFiles) const
{
    char name[32];
    // Numbers up to 4999 share one name whatever userFiles says: 12 gives 0012.txt. Above that the
    // prefix tells them apart: 20005 gives edc20005.txt for user files and gdc20005.txt otherwise.
    if (descriptionId <= 4999)
        snprintf(name, sizeof name, "%04d.txt", descriptionId);
    else
        snprintf(name, sizeof name, userFiles ? "edc%05d.txt" : "gdc%05d.txt", descriptionId);
    path = UnitFilePath(name);
}

void WeaponRecord::LoadDescription(std::string& text) const
{
    // Emptied first, so a weapon without a description file yields an empty text and not the
    // caller's old one.
    text.clear();
    std::string path;
    // A user weapon's description lies under its user name, a carried weapon's under the carried name
    // that the map, save and package readers write.
    GetDescriptionFileName(path, id >= WEAPON_USER_FIRST);
    if (!FileExists(path.c_str()))
        return;
    ByteBuffer buffer;
    buffer.LoadFile(path.c_str());
    text.assign(reinterpret_cast<const char*>(buffer.data), static_cast<size_t>(buffer.size));
}

// Compares what the weapon does, not how it is filed: the weapon id, the picture, icon and
// description numbers and the slots' armament ids are left out, so a weapon that was renumbered
// can still match.
bool WeaponRecord::IsSameAs(const WeaponRecord& other) const
{
    auto same = [](const auto& a, const auto& b) { return memcmp(&a, &b, sizeof a) == 0; };
    if (!FieldEquals(name, sizeof name, FieldText(other.name, sizeof other.name).c_str()))
        return false;
    if (layer != other.layer || moveType != other.moveType || weaponType != other.weaponType ||
        unitSize != other.unitSize || capabilityFlags != other.capabilityFlags ||
        memberDurability != other.memberDurability)
        return false;
    // Bytes 47..52: production turns, the three ranks, night ability and ECM rank.
    const size_t ranks = offsetof(WeaponRecord, productionTurns);
    // Compares six neighbouring one-byte fields in one go. This relies on their staying together
    // and in this order in WeaponRecord; a field put between them would push another out of the
    // comparison.
    if (memcmp(reinterpret_cast<const uint8_t*>(this) + ranks, reinterpret_cast<const uint8_t*>(&other) + ranks, 6) != 0)
        return false;
    if (!same(search, other.search) || !same(intercept, other.intercept) || price != other.price ||
        !same(hangarMask, other.hangarMask) || !same(hangarCapacity, other.hangarCapacity) ||
        boardingClass != other.boardingClass || supplyFlags != other.supplyFlags ||
        initialPack != other.initialPack || transformForm != other.transformForm ||
        !same(avoidance, other.avoidance) || !same(packs, other.packs))
        return false;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        const WeaponSlotRecord& mine = slots[slot];
        const WeaponSlotRecord& theirs = other.slots[slot];
        // Slots are matched by armament names and attack count, since the ids may differ between
        // two otherwise equal weapons.
        if (FieldText(mine.name, sizeof mine.name) != FieldText(theirs.name, sizeof theirs.name) ||
            FieldText(mine.subName, sizeof mine.subName) != FieldText(theirs.subName, sizeof theirs.subName) ||
            mine.attackCount != theirs.attackCount)
            return false;
    }
    return true;
}

int CountNonZeroBytes8(const uint8_t* bytes)
{
    // Reads exactly eight bytes, so the caller's array must be at least that long.
    int count = 0;
    for (int i = 0; i < 8; ++i)
        count += bytes[i] ? 1 : 0;
    return count;
}

int GetWeaponDomainClass(const WeaponRecord& weapon)
{
    // Aircraft layers are settled first, so move types 22 and 23 make a hovercraft only below
    // them. That test in turn comes before the ground and naval split, so a hovercraft keeps its
    // class on either.
    if (weapon.layer <= AL_LOW) {
        if (weapon.weaponType == 4)
            return BC_VTOL;
        if (weapon.weaponType >= 13 && weapon.weaponType <= 18)
            return BC_HELICOPTER;
        return BC_FIXED_WING;
    }
    if (weapon.moveType == 22 || weapon.moveType == 23)
        return BC_HOVERCRAFT;
    return weapon.layer == AL_GROUND ? BC_GROUND : BC_NAVAL;
}

int GetMoveTypeClass(const WeaponRecord& weapon)
{
    // Move types 3 to 23 fall into five unbroken ranges: 8 gives class 1 and 9 gives class 2.
    // Anything outside them gives 0.
    int moveType = weapon.moveType;
    if (moveType >= 3 && moveType <= 8)
        return 1;
    if (moveType >= 9 && moveType <= 13)
        return 2;
    if (moveType >= 14 && moveType <= 16)
        return 3;
    if (moveType >= 17 && moveType <= 21)
        return 4;
    if (moveType == 22 || moveType == 23)
        return 5;
    return 0;
}

bool IsWeaponTypeListed(int weaponType)
{
    static const int neverListed[] = {0, 15, 18, 41, 43, 56};
    static const int notInSimpleMode[] = {2, 7, 12, 20, 25, 27, 29, 30, 33, 34, 39, 44, 46, 49, 55};
    for (int type : neverListed) {
        if (weaponType == type)
            return false;
    }
    const VRHCGame* game = GetGame();
    // The second list applies only in simple mode. Without a game, only the types in neverListed
    // are refused.
    if (game && game->program.simpleMode) {
        for (int type : notInSimpleMode) {
            if (weaponType == type)
                return false;
        }
    }
    return true;
}
