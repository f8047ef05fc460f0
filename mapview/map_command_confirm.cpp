// The questions asked once the target of an attack, a missile shot or a demolition is chosen, the
// attack confirmation, and a building's missile launch.
#include "command_availability.h"
#include "fire_confirmation.h"
#include "game.h"
#include "hex_marks.h"
#include "map_commands.h"
#include "target_searches.h"
#include <cstdio>
#include <cstring>

// Puts the last yes/no questions before an order that could break a pact or an alliance, then
// passes the order on. ConfirmAttack, ConfirmFire and ConfirmDestroy take a chosen target, read
// the acting country from game.command, and either carry the order out or return with nothing
// done. BeginBuildingLaunch enters MS_BUILDING_FIRE_TARGET; ConfirmFire later uses that state to
// tell a building's launch from a troop's, and LaunchFromBuilding ends it.
std::string FormatCountryQuestion(const VRHCGame& game, const char* format, int country);

namespace {

// The country whose territory the hex is, among the pact partners of self; -1 when none.
int PactTerritoryOwner(const VRHCGame& game, int self, int col, int row)
{
    // When several partners would match, the lowest-numbered one is returned.
    for (int partner = 0; partner < COUNTRY_COUNT; ++partner)
        if (partner != self && game.HasNonAggressionPact(self, partner) && game.IsTerritoryOf(partner, col, row))
            return partner;
    return -1;
}

} // namespace

// The target code decides how targetSlot is read: up to 108 it is the slot of a troop or missile,
// and for GROUND_POINT_TARGET it is a packed hex. Questions about units go by the unit's country,
// those about ground by whose territory the hex lies in.
void MapCommandLogic::ConfirmAttack(VRHCGame& game, int targetCode, int targetSlot)
{
    int self = game.command.actingCountry;
    if (targetCode <= 108) {
        // A missile's code is its country plus MISSILE_CODE_BASE, so the base comes off before
        // relations are looked up.
        int country = targetCode >= MISSILE_CODE_BASE ? targetCode - MISSILE_CODE_BASE : targetCode;
        std::string question;
        if (country != self && game.IsAllied(self, country))
            question = "同盟国の部隊へ攻撃を行います。\n締結している全ての同盟が破棄されます。よろしいですか？";
        else if (country != self && game.HasNonAggressionPact(self, country))
            question = FormatCountryQuestion(game, "%s の部隊へ攻撃を行います。\n不戦協定が破棄されますが、よろしいですか？",
                                             country);
        if (!question.empty() && !Ask(game, question, "攻撃確認")) {
            CancelCommandStep(game);
            return;
        }
    } else if (targetCode == GROUND_POINT_TARGET) {
        HexPoint hex = UnpackHexWord(targetSlot);
        int owner = PactTerritoryOwner(game, self, hex.col, hex.row);
        if (owner >= 0 &&
            !Ask(game, FormatCountryQuestion(game, "%s陣営領へ攻撃を行います。\n不戦協定が破棄されますが、よろしいですか？", owner),
                 "確認")) {
            CancelCommandStep(game);
            return;
        }
    }
    if (targetCode <= 108)
        ui.ShowUnitInPanel(targetCode, targetSlot);
    // The pair is built in stages, each working on what the earlier ones filled in: both sides,
    // then weapons, then hit rates. It stays local until the dialog is accepted, so backing out
    // leaves game.combatPair untouched.
    CombatPairRecord pair{};
    int moved = HasMoved(game) ? 1 : 0;
    pair.SetAttacker(game, self, game.command.actingSlot, commandHex.col, commandHex.row, moved);
    pair.SetDefender(game, targetCode, targetSlot);
    pair.ChooseWeapons(game);
    pair.ComputeHitRates(game);
    pair.sides[1].isTarget = pair.HasUnit(1) ? 1 : 0;
    if (ui.RunAttackDialog(pair, moved) != 1)
        return;   // the targets stay marked: another may be chosen
    // Stored before ExecuteCommand because the request carries just the packed target and the
    // attacker's armament slot.
    game.combatPair = pair;
    ExecuteCommand(game, CMD_ATTACK, PackWordPair(targetCode, targetSlot), pair.sides[0].armamentSlot);
}

void MapCommandLogic::ConfirmFire(VRHCGame& game, int col, int row)
{
    int country = game.command.actingCountry;
    // For a building's launch actingSlot holds a building index, not a troop slot. The owner is
    // stored one higher than the country, with 0 for neutral: owner 3 means country 2.
    if (state == MS_BUILDING_FIRE_TARGET) {
        const BuildingRecord* building = game.GetBuilding(game.command.actingSlot);
        country = building && building->owner ? building->owner - 1 : country;
    }
    std::vector<FireQuestion> questions = ListFireQuestions(game, country, col, row);
    // One refusal returns before ApplyFireBreaks, so agreeing to the first of several questions
    // breaks nothing by itself.
    for (const FireQuestion& question : questions) {
        if (Ask(game, FormatFireQuestion(game, question), GetFireQuestionCaption()))
            continue;
        // A troop question declined keeps the marks for another hex; the others step back.
        if (question.kind != FQ_ALLIED_TROOP && question.kind != FQ_PACT_TROOP)
            CancelCommandStep(game);
        return;
    }
    ApplyFireBreaks(game, country, questions);
    game.ClearHexMarks(HM_TARGET_MARKS);
    ui.Redraw();
    // A troop's shot packs the launch slot above the weapon id: slot 2 with weapon 5 gives 2 *
    // 65536 + 5 = 131077.
    if (state == MS_BUILDING_FIRE_TARGET)
        LaunchFromBuilding(game, CMD_FIRE, col, row);
    else
        ExecuteCommand(game, CMD_FIRE, PackHexLong({col, row}), fireSlot << 16 | fireWeapon);
}

// An owned building is judged by its owner alone, even inside a partner's territory. Neutral
// buildings and plain terrain are judged by the territory they lie in.
void MapCommandLogic::ConfirmDestroy(VRHCGame& game, int col, int row)
{
    int self = game.command.actingCountry;
    std::string question;
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    int pactOwner = PactTerritoryOwner(game, self, col, row);
    if (building && building->owner) {
        int owner = building->owner - 1;
        if (owner != self && game.IsAllied(self, owner))
            question = "同盟国の建物を破壊します。\n締結している全ての同盟が破棄されます。よろしいですか？";
        else if (owner != self && game.HasNonAggressionPact(self, owner))
            question = FormatCountryQuestion(game, "%s の建物を破壊します。\n不戦協定が破棄されますが、よろしいですか？", owner);
    } else if (building && pactOwner >= 0) {
        question = "不戦協定領内で中立建物を破壊します。\n不戦協定が破棄されますが、よろしいですか？";
    } else if (!building && pactOwner >= 0) {
        const TerrainRecord* terrain = game.GetTerrain(game.GetEffectiveTerrainId(col, row));
        // A road is named in preference to the terrain under it. strnlen bounds the read, so a
        // name that fills its whole array without a closing zero is still copied correctly.
        std::string what = (game.GetCell(col, row) && game.GetCell(col, row)->HasRoad()) ? "道路" : (terrain ? std::string(terrain->name, strnlen(terrain->name, sizeof terrain->name)) : "");
        char text[256];
        snprintf(text, sizeof text, "不戦協定領内で%sを破壊します。\n不戦協定が破棄されますが、よろしいですか？", what.c_str());
        question = text;
    }
    if (!question.empty() && !Ask(game, question, "破壊確認")) {
        CancelCommandStep(game);
        return;
    }
    // fireWeapon is the armament set by BeginDestroyWithArmament, or -1 when the troop destroys
    // without one.
    ExecuteCommand(game, CMD_DESTROY, PackHexLong({col, row}), fireWeapon);
}

// Returns true once target selection has begun; each earlier exit leaves state unchanged.
bool MapCommandLogic::BeginBuildingLaunch(VRHCGame& game, int index)
{
    const BuildingRecord* building = game.GetBuilding(index);
    if (!building || !building->owner)
        return false;
    char text[128];
    if (building->launchDelay > 0) {
        snprintf(text, sizeof text, "射撃可能まで、後 %d ターン必要です。", building->launchDelay);
        ui.Notify(text, "報告");
        return false;
    }
    if (game.HasEnemyAt(building->col, building->row, building->owner - 1)) {
        ui.Notify("敵部隊が存在しているため、射撃不可能です。", "報告");
        return false;
    }
    VRHCMissileTargetSearch search(building->owner - 1, building->GetLaunchWeaponId(), building->col, building->row, 0);
    // markMode has to be set before Run. The hexes are searched before the command begins, so a
    // count of zero can still turn the launch down.
    search.markMode = 1;
    search.Run();
    if (search.visitCount == 0) {
        ui.Notify("射撃可能な地点がありません。", "報告");
        return false;
    }
    game.BeginBuildingCommand(index);
    state = MS_BUILDING_FIRE_TARGET;
    ui.Redraw();
    return true;
}

// The launch skips ExecuteCommand and its CheckCommand test. No building index is passed, so the
// command begun by BeginBuildingLaunch must still be current.
void MapCommandLogic::LaunchFromBuilding(VRHCGame& game, int, int col, int row)
{
    active = false;
    state = MS_NONE;
    game.LaunchMissileFromBuilding(0, col, row, 1);
    game.FinishCommand();
    game.command.inProgress = 0;
}
