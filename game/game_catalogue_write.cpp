// Game object: the writers of the user armament and user weapon files (uwarm.dat, uweapon.dat).
#include "atomic_write.h"
#include "catalogue_columns.h"
#include "game.h"
#include "names.h"

namespace {

// The boarding-type name of a mask: "なし" for 0, a class for a single bit, empty for anything else.
const char* BoardingName(int mask)
{
    // Zero needs its own answer because the loop below tests single bits and would let it fall
    // through to the empty text.
    if (mask == 0)
        return "なし";
    // Bit 7 is the first class and bit 0 the eighth: mask 0x20 matches at i = 2 and gives
    // nameTable[NT_BOARDING_CLASS + 2]. The comparison is for equality, so 0x60, with two bits
    // set, matches nothing.
    for (int i = 0; i < 8; ++i) {
        if (mask == (0x80 >> i))
            return nameTable[NT_BOARDING_CLASS + i];
    }
    return "";
}

// The order of the calls is the order of the columns, so a value added or moved here shifts the
// columns after it.
void WriteArmamentRow(std::string& out, const ArmamentRecord& armament)
{
    CsvRowWriter row(out);
    row.Field(armament.name, sizeof armament.name).Field(armament.subName, sizeof armament.subName);
    row.Number(armament.range).Number(armament.firePower);
    // The column table picks the target class for each column, so the hit rates follow the file's
    // order and not that of the hitRate array.
    for (int targetClass : armamentHitColumnClass)
        row.Number(armament.hitRate[targetClass]);
    row.Number(armament.bombingPower);
    row.Text(NameInRange(NT_ARMAMENT_TYPE, ARMAMENT_TYPE_COUNT, armament.type));
    row.Number(armament.supplyPrice);
    for (uint16_t bit : armamentFlagBits)
        row.Flag((armament.flags & bit) != 0);
    row.Number(armament.missileWeaponId).Number(armament.launchInterval);
    row.EndRow();
}

// One weapon becomes one row; idOffset changes the written id and nothing in the record. With an
// offset of 100, weapon 5 is written as 105.
void WriteWeaponRow(std::string& out, const WeaponRecord& weapon, int idOffset)
{
    CsvRowWriter row(out);
    row.Number(weapon.id + idOffset).Field(weapon.name, sizeof weapon.name).Flag(weapon.available == 1);
    row.Text(NameInRange(NT_LAYER, LAYER_COUNT, weapon.layer));
    row.Text(GetMoveTypeName(weapon.moveType)).Text(GetWeaponTypeName(weapon.weaponType));
    // The constant 0 and the empty text hold the place of columns that take no value from the
    // record; dropping them would shift the rest of the row.
    row.Number(0).Number(weapon.unitSize).Number(weapon.memberDurability).Number(weapon.productionTurns).Text("");
    row.Number(weapon.stealthRank).Number(weapon.concealmentRank).Number(weapon.underwaterConcealmentRank);
    row.Number(weapon.ecmRank);
    for (uint16_t bit : weaponFlagBits)
        row.Flag((weapon.capabilityFlags & bit) != 0);
    row.Number(weapon.nightAbility);
    for (uint8_t value : weapon.search)
        row.Number(value);
    for (uint8_t value : weapon.intercept)
        row.Number(value);
    row.Number(weapon.price);
    // Class name and capacity alternate, giving eight pairs of columns.
    for (int i = 0; i < 8; ++i)
        row.Text(GetHangarClassName(weapon.hangarMask[i])).Number(weapon.hangarCapacity[i]);
    row.Text(BoardingName(weapon.boardingClass));
    row.Text((weapon.capabilityFlags & WCF_LANDING) ? "揚陸艦" : "なし");
    for (int targetClass : weaponAvoidanceColumnClass)
        row.Number(weapon.avoidance[targetClass]);
    for (uint16_t bit : weaponSupplyBits)
        row.Flag((weapon.supplyFlags & bit) != 0);
    // Six flag columns with no field of the record behind them, written as false to keep the
    // columns after them in place.
    for (int i = 0; i < 6; ++i)
        row.Flag(false);
    row.Number(weapon.initialPack).Number(weapon.transformForm);
    // All the slots come before the first pack. A slot takes four columns: two names, the attack
    // count and an empty one.
    for (const WeaponSlotRecord& slot : weapon.slots) {
        row.Field(slot.name, sizeof slot.name).Field(slot.subName, sizeof slot.subName);
        row.Number(slot.attackCount).Text("");
    }
    for (const ArmamentPackRecord& pack : weapon.packs) {
        for (uint8_t ammunition : pack.ammunition)
            row.Number(ammunition);
        row.Number(pack.normalMove).Number(pack.fastMove).Number(pack.ecmAvoidance).Number(pack.fuel);
    }
    row.Number(weapon.pictureId).Number(weapon.moveSound).Number(weapon.typeIcon32).Number(weapon.typeIcon16);
    row.Number(weapon.miniIcon32).Number(weapon.typeIcon48).Number(weapon.miniIcon16).Number(weapon.miniIcon48);
    row.Number(weapon.descriptionId);
    row.EndRow();
}

} // namespace

// The whole text is built in memory first, so the file is touched once, with finished contents. No
// heading row is added, and an empty user range hands over a text of length zero.
bool VRHCGame::SaveUserArmaments(const char* path) const
{
    std::string text;
    for (const ArmamentRecord& armament : catalogue.armaments[CR_USER])
        WriteArmamentRow(text, armament);
    return WriteFileReplacing(path, text.data(), text.size());
}

// Rows follow the order of the user range. The catalogue keeps its own ids, since the offset is
// applied while writing.
bool VRHCGame::SaveUserWeapons(const char* path, int idOffset) const
{
    std::string text;
    for (const WeaponRecord& weapon : catalogue.weapons[CR_USER])
        WriteWeaponRow(text, weapon, idOffset);
    return WriteFileReplacing(path, text.data(), text.size());
}
