// Game object: what the troop operations need of the game in play: the campaign's experience
// divisor, the loss figures of the current round, and spending a country's funds.
#include "game.h"
#include "mainwindow_services.h"
#include <algorithm>

namespace {

// Columns of a country's figures in a statistics row.
enum StatisticsColumn {
    SC_MEMBERS_DESTROYED = 2,
    SC_MEMBERS_LOST = 3,
    SC_LOSS_VALUE = 6,
};

} // namespace

int VRHCGame::GetCampaignExperienceDivisor() const
{
    return static_cast<int8_t>(campaignState.record[CAMPAIGN_EXPERIENCE_DIVISOR]);
}

void VRHCGame::AddTroopStatistic(int country, int members)
{
    if (country < 0 || country >= COUNTRY_COUNT || turnStatistics.empty())
        return;
    turnStatistics.back().columns[country][SC_MEMBERS_DESTROYED] += members;
    statisticsChanged = 1;
}

void VRHCGame::AddLossStatistic(int country, int weaponId, int membersLost, int stepsLost)
{
    if (country < 0 || country >= COUNTRY_COUNT || turnStatistics.empty())
        return;
    int32_t* figures = turnStatistics.back().columns[country];
    figures[SC_MEMBERS_LOST] += membersLost;
    if (const WeaponRecord* weapon = GetWeapon(weaponId)) {
        // 64-bit: unit size x price x steps overflows 32 bits for dear weapons.
        int64_t value = static_cast<int64_t>(weapon->unitSize) * weapon->price * stepsLost / 10;
        figures[SC_LOSS_VALUE] = static_cast<int32_t>(
            std::clamp<int64_t>(figures[SC_LOSS_VALUE] + value, INT32_MIN, INT32_MAX));
    }
    statisticsChanged = 1;
}

namespace {

// Whether the country is played by the person at this machine: in a running mail game the local
// mail country, otherwise a country under a person's control.
bool IsPlayedHere(const VRHCGame& game, int country)
{
    if (game.gameRunning && game.mailGame)
        return country == game.turnState.localMailCountry;
    return game.countries[country].control == CC_PERSON;
}

} // namespace

uint32_t VRHCGame::SpendFunds(int country, int64_t amount)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return 0;
    CountryRecord& record = countries[country];
    uint32_t before = record.funds;
    uint32_t taken = amount <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(amount, before));
    record.funds = before - taken;
    record.fundsSpent += taken;
    int64_t threshold = settings.moneyAlarm;
    if (settings.playMoneyAlarm && country == turnState.currentCountry && IsPlayedHere(*this, country) &&
        before >= threshold && record.funds < threshold && services.mainWindow)
        services.mainWindow->PlaySoundEffect(SE_FUNDS_ALARM);
    return record.funds;
}
