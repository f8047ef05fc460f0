// VRHCMainWindow: the report of an alliance that changed between other players of a network game.
#include "alliance_report.h"
#include "game.h"
#include "mainwindow.h"
#include "network_link.h"
#include "ruleoption.h"
#include <cstring>

namespace {

// Tells the person that an alliance between two countries was made or ended. The handler unpacks
// the message into ReportAllianceChange, which checks the countries, redraws the views and shows
// the text built from two labels. LabelOf prefers the name of the remote player in control and
// falls back to the country's name, whose length is limited to its field.
AllianceSideLabel LabelOf(const VRHCGame& game, int country)
{
    if (const ParticipantRecord* player = game.remotePlay.participants.FindSideController(country)) {
        const std::string name = game.services.network->GetPlayerName(player->playerId);
        if (!name.empty())
            return {name, "さん"};
    }
    const char* name = game.countries[country].name;
    return {std::string(name, strnlen(name, sizeof game.countries[country].name)), "陣営"};
}

} // namespace

void VRHCMainWindow::ReportAllianceChange(bool conclude, int a, int b)
{
    // The two countries come from a peer's message.
    if (a < 0 || a >= COUNTRY_COUNT || b < 0 || b >= COUNTRY_COUNT)
        return;
    const CountryRecord& countryB = game.countries[b];
    const bool bAlive = countryB.control != CC_OUT_OF_PLAY && countryB.status == 1;
    const std::string report =
        FormatAllianceReport(conclude, b, game.GetLocalPlayerCountry(), bAlive,
                             game.GetRuleOption(RO_OPEN_INFORMATION) != 0, LabelOf(game, a), LabelOf(game, b));
    // The views are refreshed before the box opens and even when the report is empty, which means
    // there is nothing to tell this player.
    RedrawWholeMap();
    RefreshCountryViews();
    if (!report.empty())
        ShowCaptionedMessage(report.c_str(), "報告", 0);
}

void VRHCMainWindow::AddAllianceHandlers()
{
    // The low word of lParam is the first country and the high word the second; a wParam other
    // than 0 means concluded.
    SetMessageHandler(UM_MAIN_ALLIANCE_REPORT, [this](WindowMessageRecord& message) {
        ReportAllianceChange(message.wParam != 0, LOWORD(message.lParam), HIWORD(message.lParam));
        message.result = 0;
        return 1;
    });
}
