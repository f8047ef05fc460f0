// The fill-phase service of one troop: how many members are replenished and how much strength is
// repaired (drawn from the shared pool in a fixed order), the local player's confirmation, the payment,
// the history entry and the publication; and the replay of a published service.
#include "game.h"
#include "fill_request.h"
#include "history.h"
#include "main_window_services.h"
#include "rule_option.h"
#include "troop_weapon.h"
#include <algorithm>

namespace {

// Service grade thresholds (low, high) by experience rank under the experience rule.
constexpr int GRADE_THRESHOLDS[RANK_COUNT][2] = {{10, 40}, {30, 40}, {10, 70}, {30, 90}, {60, 70}, {60, 90}};
// With a draw from 0 to 99, a value below 30 gives grade 1, 30 to 89 gives grade 2 and 90 upwards
// gives grade 3.
constexpr int PLAIN_GRADE_LOW = 30;
constexpr int PLAIN_GRADE_HIGH = 90;
constexpr int GRADE_BONUS_WITHOUT_HOUSING = 2;

// Converts to true only when troop and weapon were both found and the troop is in use, so one test
// covers the failed lookups.
struct ServicedTroop {
    TroopRecord* troop = nullptr;
    const WeaponRecord* weapon = nullptr;
    explicit operator bool() const { return troop && weapon && troop->IsUsed(); }
};

// A country out of range returns the empty pair before the table is asked, and so tests false.
ServicedTroop Lookup(VRHCGame& game, int country, int slot)
{
    ServicedTroop t;
    if (country < 0 || country >= COUNTRY_COUNT)
        return t;
    t.troop = game.GetTroop(country, slot);
    t.weapon = t.troop ? game.GetWeapon(t.troop->weaponId) : nullptr;
    return t;
}

int UnitSizeOf(const ServicedTroop& t)
{
    // The clamp keeps loops over members[] inside the array whatever size the weapon data gives.
    return std::clamp(t.troop->GetUnitSize(*t.weapon), 0, TROOP_MEMBERS);
}

// The production-count draw: c per turn of production, up to half again, within the full amount.
int DrawProductionShare(VRHCGame& game, int full, int productionTurns)
{
    // A stored 0 is treated as one turn, which also avoids a division by zero.
    int turns = productionTurns > 0 ? productionTurns : 1;
    int c = std::max(full / turns, 1);
    // For a full amount of 10 over 3 turns, c is 3 and r is 3 + 2 = 5.
    int r = std::min(c + (c + 1) / 2, full);
    // With a single turn c already equals the full amount, so it is returned without using a
    // random number. A full amount of 0 also ends here and gives 0.
    if (r - c <= 0)
        return r;
    // The range reaches past r on purpose of the cap: with c 3 and r 5 the draw runs from 3 to 6,
    // and both 5 and 6 give 5, so the top value is the likeliest.
    int d = game.GetRandom(c, 2 * r - c - 1);
    return std::min(d, r);
}

// Price of strength 10 of one member, the unit the repair is charged in.
int RepairUnitPrice(VRHCGame& game, const ServicedTroop& t, int country)
{
    return ComputeProductionCost(*t.weapon, game.countryTables.countries[country], 1, 10);
}

// True for a running mail game or a network game; elsewhere nobody is there to receive a service.
bool PublishesServices(VRHCGame& game)
{
    return (game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame();
}

// Both numbers are stored one-based in the passenger. Callers check the result for null before
// using it.
TroopRecord* CarrierOf(VRHCGame& game, const TroopRecord& troop)
{
    return game.GetTroop(troop.carrierCountry - 1, troop.carrierSlot - 1);
}

} // namespace

int VRHCGame::DrawServiceGrade(int country, int slot)
{
    int b = GetRandom(0, 99);
    int low = PLAIN_GRADE_LOW, high = PLAIN_GRADE_HIGH;
    if (GetRuleOption(RO_EXPERIENCE)) {
        // The clamp keeps an unexpected rank inside the threshold table. For the row {60, 70},
        // draws 0 to 59 give grade 1, 60 to 69 grade 2 and 70 to 99 grade 3.
        int rank = std::clamp(GetTroopRank(*this, country, slot), 0, RANK_COUNT - 1);
        low = GRADE_THRESHOLDS[rank][0];
        high = GRADE_THRESHOLDS[rank][1];
    }
    int grade = b < low ? 1 : b >= high ? 3 : 2;
    // Without housing the grades move from 1 to 3 up to 3 to 5.
    if (!GetRuleOption(RO_HOUSING))
        grade += GRADE_BONUS_WITHOUT_HOUSING;
    return std::max(grade, 1);
}

// Without the production-count rule the grade itself is the number of members. The result is a raw
// draw: missing members, room and funds are applied by ComputeReplenishCount.
int VRHCGame::DrawReplenishCount(int country, int slot)
{
    if (!GetRuleOption(RO_PRODUCTION_COUNT))
        return DrawServiceGrade(country, slot);
    ServicedTroop t = Lookup(*this, country, slot);
    if (!t)
        return 0;
    return DrawProductionShare(*this, t.weapon->unitSize, t.weapon->productionTurns);
}

// Works in strength points over the whole unit, not in members, and takes no account of the actual
// damage; ComputeRepairAmount applies that cap.
int VRHCGame::DrawRepairAmount(int country, int slot)
{
    ServicedTroop t = Lookup(*this, country, slot);
    if (!t)
        return 0;
    int f = t.weapon->memberDurability;
    int u = UnitSizeOf(t);
    if (GetRuleOption(RO_PRODUCTION_COUNT))
        return DrawProductionShare(*this, f * u, t.weapon->productionTurns);
    int g = DrawServiceGrade(country, slot);
    if (g <= 0)
        return 0;
    // The grade counts tenths of full strength: grade 2 with durability 10 and 10 members gives 2
    // * 10 * 10 / 10 = 20 points. A result rounded down to 0 is raised to 1.
    int amount = g * f * u / 10;
    return amount == 0 ? 1 : amount;
}

int VRHCGame::ComputeReplenishCount(int country, int slot)
{
    int drawn = DrawReplenishCount(country, slot);   // always drawn first: peers draw alike
    ServicedTroop t = Lookup(*this, country, slot);
    if (!t)
        return 0;
    // The draw is cut in turn by the missing members, the room and the funds, so the smallest
    // limit decides.
    int n = std::min(drawn, t.troop->GetMissingMembers());
    int room = UnitSizeOf(t);
    // A passenger may only grow as far as its carrier's strength allows: 5 steps and a unit size
    // of 10 leave room for 5 members.
    if (GetRuleOption(RO_CARGO_STRENGTH_LIMIT) && t.troop->HasFlag(TF_BOARDED))
        if (const TroopRecord* carrier = CarrierOf(*this, *t.troop))
            room = carrier->GetStrengthSteps() * UnitSizeOf(t) / 10;
    int members = t.troop->GetMemberCount();
    // The difference can be negative when the troop is already over the limit; ServiceTroop treats
    // 0 and below as nothing to replenish.
    if (room < n + members)
        n = room - members;
    if (n <= 0)
        return n;
    int64_t k = ComputeProductionCost(*t.weapon, countryTables.countries[country], 1, t.weapon->unitSize);
    uint32_t funds = countryTables.countries[country].funds;
    // With funds 250 and a price of 100, a wish for 4 members becomes 250 / 100 = 2. A price of 0
    // never reaches the division, since the funds cannot be below 0.
    if (static_cast<int64_t>(funds) < n * k)
        return static_cast<int>(funds / k);
    return n;
}

int VRHCGame::ComputeRepairAmount(int country, int slot, bool fromCarrier)
{
    ServicedTroop t = Lookup(*this, country, slot);
    if (!t)
        return 0;
    const int f = t.weapon->memberDurability;
    int damage = 0;
    for (int member = 0; member < UnitSizeOf(t); ++member) {
        int strength = t.troop->members[member];
        // Members at 0 are left out: they are empty places for replenishment, not damage to
        // repair.
        if (strength > 0 && strength < f)
            damage += f - strength;
    }
    int a = DrawRepairAmount(country, slot);
    if (!fromCarrier) {
        const BuildingRecord* building = GetBuildingAt(t.troop->col, t.troop->row);
        // A building that can repair but not replenish this weapon does half the work, rounded up:
        // 7 points become 4.
        if (building && !building->CanReplenish(country, *t.weapon))
            a = (a + 1) / 2;
    }
    a = std::min(a, damage);
    // Repair from a carrier ends here because it costs supply and not funds.
    if (a <= 0 || fromCarrier)
        return a;
    int64_t k = RepairUnitPrice(*this, t, country);
    int64_t funds = countryTables.countries[country].funds;
    // The cost is points times the unit price divided by durability. With durability 10, price 50
    // and 8 points it is 40; funds of 30 then allow 10 * 30 / 50 = 6 points.
    if (funds < a * k / f)
        return static_cast<int>(f * funds / k);
    return a;
}

// Computes both amounts, has them accepted, then applies and publishes them. Only a player's
// country is asked through the dialog, and the two services can be accepted separately.
void VRHCGame::ServiceTroop(int country, int slot, bool replenish, bool repair, bool fromCarrier)
{
    // Replenishment is computed before the repair: this order fixes the order of the draws.
    int count = replenish && !fromCarrier ? ComputeReplenishCount(country, slot) : 0;
    int amount = repair ? ComputeRepairAmount(country, slot, fromCarrier) : 0;
    if (count <= 0 && amount <= 0)
        return;
    ServicedTroop t = Lookup(*this, country, slot);
    if (!t)
        return;

    FillRequestRecord request;
    request.country = country;
    request.slot = slot;
    request.replenishCount = count;
    request.repairAmount = amount;
    request.fromCarrier = fromCarrier ? 1 : 0;
    if (IsPlayerCountry(country)) {
        ScopedHandOff handOff(handOffs, 0);
        // The window receives the address of this local record, so the thread has to wait for the
        // answer: returning earlier would leave the dialog with a pointer to a record that no
        // longer exists.
        if (services.mainWindow->PostRequest(UM_MAIN_FILL_DIALOG, reinterpret_cast<WPARAM>(&request),
                                             reinterpret_cast<LPARAM>(handOff.GetEvent())))
            handOff.Wait();   // a request that cannot be posted is not awaited: nothing accepted
    } else {
        // Countries without a player at this machine accept whatever was computed.
        request.acceptReplenish = count > 0 ? 1 : 0;
        request.acceptRepair = amount > 0 ? 1 : 0;
    }

    int experienceBefore = t.troop->experience;
    // Both amounts were computed from the same funds. The repair is paid first, and ApplyReplenish
    // checks its count again against what is left.
    if (request.acceptRepair)
        ApplyRepair(country, slot, amount, fromCarrier, true);
    if (request.acceptReplenish)
        ApplyReplenish(country, slot, count, true);
    // The viewpoint may be no country at all, so its range is checked before the alliance is
    // looked up. Experience is compared because new members can lower it.
    int viewer = turn.state.viewpointCountry;
    if (viewer >= 0 && viewer < COUNTRY_COUNT && IsAllied(viewer, country))
        ShowLevelChange(country, slot, t.troop->col, t.troop->row, experienceBefore, t.troop->experience, false);
}

void VRHCGame::ServiceFromCarrier(int country, int slot)
{
    ServiceTroop(country, slot, false, true, true);
}

// Used for local services and replays alike, so the count is checked again here against the funds
// and the empty places instead of being taken as given.
void VRHCGame::ApplyReplenish(int country, int slot, int count, bool publish)
{
    ServicedTroop t = Lookup(*this, country, slot);
    if (!t || count <= 0)
        return;
    CountryRecord& record = countryTables.countries[country];
    int64_t k = ComputeProductionCost(*t.weapon, record, 1, t.weapon->unitSize);
    if (static_cast<int64_t>(record.funds) < count * k)
        count = static_cast<int>(record.funds / k);
    // A replayed count above the empty members would be charged for members never added.
    int empty = 0;
    for (int member = 0; member < UnitSizeOf(t); ++member)
        empty += t.troop->members[member] == 0 ? 1 : 0;
    count = std::min(count, empty);
    if (count <= 0)
        return;

    int before = t.troop->GetMemberCount();
    // Fills empty places from the front, each new member starting at full durability.
    for (int added = 0, member = 0; added < count && member < UnitSizeOf(t); ++member) {
        if (t.troop->members[member] == 0) {
            t.troop->members[member] = t.weapon->memberDurability;
            ++added;
        }
    }
    record.membersAdded += count;
    SpendFunds(country, count * k);
    int after = t.troop->GetMemberCount();
    // New members bring no experience, so the total is spread over more heads: 6 members with 50
    // growing to 10 leave 6 * 50 / 10 = 30.
    t.troop->SetExperience(after > 0 ? before * t.troop->experience / after : 0, false);
    if (history)
        history->AddRefill(*this, country, slot, before);
    services.mainWindow->RefreshCountryViews();
    // Replays pass false for publish; otherwise a received service would be sent out again.
    if (publish && PublishesServices(*this))
        PublishReplenish(slot, 1, count);
}

void VRHCGame::ApplyRepair(int country, int slot, int amount, bool fromCarrier, bool publish)
{
    ServicedTroop t = Lookup(*this, country, slot);
    const int f = t ? t.weapon->memberDurability : 0;
    // Durability is also the divisor of the price below, so 0 has to be refused here.
    if (!t || amount <= 0 || f <= 0)
        return;
    int before = t.troop->GetTotalStrength();
    int left = amount;
    // Damaged members are brought to full one after another until the points run out. With
    // durability 10, strengths 4 and 7 and 8 points, the first takes 6 and the second ends at 9.
    for (int member = 0; member < UnitSizeOf(t) && left > 0; ++member) {
        int strength = t.troop->members[member];
        if (strength > 0 && strength < f) {
            int added = std::min(f - strength, left);
            t.troop->members[member] = static_cast<uint8_t>(strength + added);
            left -= added;
        }
    }
    if (history)
        history->AddRepair(*this, country, slot, before);
    if (fromCarrier) {
        // The carrier pays one unit of supply per service, however many points were repaired.
        if (TroopRecord* carrier = CarrierOf(*this, *t.troop))
            carrier->ConsumeSupplyAmmo(1);
    } else {
        int64_t k = RepairUnitPrice(*this, t, country);
        SpendFunds(country, static_cast<int64_t>(amount) * k / f);
        services.mainWindow->RefreshCountryViews();
    }
    if (publish && PublishesServices(*this))
        PublishRepair(slot, 1, amount, fromCarrier ? 1 : 0);
}

// A declined or empty service changes nothing. The call goes straight to the apply step, so no
// random numbers are drawn and no dialog opens.
void VRHCGame::ApplyRemoteReplenish(int country, int slot, int count, bool flag)
{
    if (flag && count > 0)
        ApplyReplenish(country, slot, count, false);
}

// Same replay path as for replenishment; fromCarrier must match the sender's, since it decides
// whether funds or the carrier's supply pay.
void VRHCGame::ApplyRemoteRepair(int country, int slot, int amount, bool flag, bool fromCarrier)
{
    if (flag && amount > 0)
        ApplyRepair(country, slot, amount, fromCarrier, false);
}

void VRHCGame::ApplyRemoteCarrierRepair(int country, int slot, int amount, bool flag)
{
    ApplyRemoteRepair(country, slot, amount, flag, true);
}
