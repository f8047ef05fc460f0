// Game object: what the troop operations need of the game in play: the campaign's experience
// divisor and spending a country's funds.
#include "game.h"
#include "main_window_services.h"
#include <algorithm>

int VRHCGame::GetCampaignExperienceDivisor() const
{
    return static_cast<int8_t>(campaign.state.record[CAMPAIGN_EXPERIENCE_DIVISOR]);
}

namespace {

// Whether the country is played by the person at this machine: in a running mail game the local
// mail country, otherwise a country under a person's control.
bool IsPlayedHere(const VRHCGame& game, int country)
{
    if (game.turn.gameRunning && game.remotePlay.mailGame)
        return country == game.turn.state.localMailCountry;
    return game.countryTables.countries[country].control == CC_PERSON;
}

} // namespace

uint32_t VRHCGame::SpendFunds(int country, int64_t amount)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return 0;
    CountryRecord& record = countryTables.countries[country];
    uint32_t before = record.funds;
    uint32_t taken = amount <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(amount, before));
    record.funds = before - taken;
    record.fundsSpent += taken;
    int64_t threshold = settings.moneyAlarm;
    if (settings.playMoneyAlarm && country == turn.state.currentCountry && IsPlayedHere(*this, country) &&
        before >= threshold && record.funds < threshold)
        services.mainWindow->PlaySoundEffect(SE_FUNDS_ALARM);
    return record.funds;
}
