// The announcements' bars, timers and pictures, and the end-of-country notice with its fanfare.
#include "announcements.h"
#include "data_path.h"
#include "error.h"
#include "game.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "resource.h"
#include "rule_option.h"
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Shows a picture with a bar that counts from an old value to a new one, holds it for a while and
// then ends the dialog. Each notice's constructor loads the picture and sets the steps, maximum
// and owner row, so all of that must be ready before ShowModal reaches OnInitDialog, which draws
// the bar and starts a timer. Step ticks advance AnnouncementSteps and redraw until the value
// after is reached; then the hold timer takes over and its tick closes the notice. The
// end-of-country notice shares only the picture dialog and the timer ids: it waits a fixed time,
// then polls until the fanfare is over.
constexpr UINT_PTR HOLD_TIMER = 1;
constexpr UINT_PTR STEP_TIMER = 2;
constexpr int BAR_SHEET_X = 264;
constexpr int BAR_SHEET_Y = 64;
// One row for no owner and one for each country, so an owner byte is the row number as it stands.
constexpr int BAR_ROWS = COUNTRY_COUNT + 1;
constexpr int FIRST_BUILDING_TERRAIN = 31;
constexpr int LAST_BUILDING_TERRAIN = 51;
constexpr int DEFAULT_PICTURE_ROW = 3;
constexpr int BUILDING_KIND_FLOOR = 12;
constexpr int TEMPORARY_BRIDGE_KIND = 10;
constexpr int SPECIAL_TERRAIN_PILLBOX = 3;
// Right and bottom are exclusive: 88..216 by 151..161. The same rectangle cuts the empty bar out
// of the picture file and limits the repaint of a step.
constexpr RECT BAR_AREA{ANNOUNCEMENT_BAR_X, ANNOUNCEMENT_BAR_Y, ANNOUNCEMENT_BAR_X + ANNOUNCEMENT_BAR_WIDTH,
                        ANNOUNCEMENT_BAR_Y + ANNOUNCEMENT_BAR_HEIGHT};

std::string BmpPath(const char* fileName)
{
    std::string path;
    BuildDataPath(path, fileName, DF_BMP);
    return path;
}

// An owner byte outside the sheet's rows draws the unowned row.
int BarRow(int ownerByte)
{
    return ownerByte >= 0 && ownerByte < BAR_ROWS ? ownerByte : 0;
}

int TerrainKindOf(const VRHCGame& game, int terrainId)
{
    // An unknown terrain gives -1, which lies below BUILDING_KIND_FLOOR, so a building change
    // notice falls back to the default picture row.
    const TerrainRecord* terrain = game.GetTerrain(terrainId);
    return terrain ? terrain->kind : -1;
}

// The full durability a building or structure of this terrain can have under the rules.
int MaximumDurability(const VRHCGame& game, int terrainId)
{
    const TerrainRecord* terrain = game.GetTerrain(terrainId);
    // 0 makes Percent return 0 for both ends of the count, so the notice shows an empty bar and
    // goes straight to its hold.
    if (!terrain)
        return 0;
    // With the rule on, the reinforced figure is the scale for each building, reinforced or not:
    // if the two were 20 and 30, a building at 20 would show 66 percent.
    return game.GetRuleOption(RO_REINFORCE) ? terrain->reinforcedDurability : terrain->durability;
}

int Percent(int value, int maximum)
{
    // The division truncates: 7 of 30 gives 23. A value above the maximum gives more than 100,
    // which AnnouncementBarWidth clamps when drawing.
    return maximum > 0 ? value * 100 / maximum : 0;
}

} // namespace

// Direction 0 is resolved here to -1 or +1, so Step can rely on a nonzero direction. Equal values
// give +1, but such a count is done from the start.
AnnouncementSteps::AnnouncementSteps(int before, int after, int direction)
    : before(before), after(after), direction(direction != 0 ? direction : (after < before ? -1 : 1)), value(before)
{
}

void AnnouncementSteps::Step(bool skip)
{
    if (Done())
        return;
    // The next value is worked out from the value before and the count, not from the last value.
    // Falling from 5 to 3 it gives 4, then 3.
    ++count;
    const int next = before + direction * count;
    // A value that would pass the value after, or that moves away from it, stops there.
    const bool reached = direction < 0 ? next <= after : next >= after;
    // Landing exactly on the value after matters because Done tests for equality. A wrong-way
    // count such as 5 to 8 with direction -1 computes 4, finds it below 8 and becomes 8 in its
    // first step.
    value = skip || reached ? after : next;
}

int AnnouncementBarWidth(int value, int maximum)
{
    // Returning early avoids a division by zero and keeps std::clamp's bounds in order.
    if (maximum <= 0)
        return 0;
    const int clamped = std::clamp(value, 0, maximum);
    // The product is taken in 64 bits so that a large value cannot overflow before the division.
    // 33 of 100 gives 42 pixels.
    return static_cast<int>(static_cast<int64_t>(clamped) * ANNOUNCEMENT_BAR_WIDTH / maximum);
}

int BuildingPictureRow(int terrainId, int terrainKind, bool buildingChange)
{
    // This test comes before the id range, so a low kind gets the default row even when its id has
    // a picture of its own. The occupation notice passes false and goes by the id alone.
    if (buildingChange && terrainKind < BUILDING_KIND_FLOOR)
        return DEFAULT_PICTURE_ROW;
    if (terrainId >= FIRST_BUILDING_TERRAIN && terrainId <= LAST_BUILDING_TERRAIN)
        return terrainId - FIRST_BUILDING_TERRAIN;
    // Below the building ids, and the ids above them that have no picture.
    return DEFAULT_PICTURE_ROW;
}

int FieldStructurePictureRow(int terrainKind)
{
    // These are rows of the same building change sheets; BuildingPictureRow reaches them for
    // terrain ids 49 and 50.
    return terrainKind == TEMPORARY_BRIDGE_KIND ? 18 : 19;
}

// ---- the base ----

VRHCAnnouncementDialog::VRHCAnnouncementDialog(qfCWindow* parent, VRHCGame& game)
    : VRHCPictureDialog(IDD_PICTURE_POPUP, parent), game(game)
{
}

void VRHCAnnouncementDialog::LoadPictures(const char* fileName, int row)
{
    const std::string path = BmpPath(fileName);
    // The pictures are stacked in one column, each 168 pixels high, so row 3 starts at 504.
    const int top = row * ANNOUNCEMENT_HEIGHT;
    LoadPicture(path.c_str(), RECT{0, top, ANNOUNCEMENT_WIDTH, top + ANNOUNCEMENT_HEIGHT}, false);
    try {
        // BAR_AREA is used without the row's offset, so the empty bar comes from the top picture
        // of the file whatever row is shown.
        barBackground.LoadFileRegion(path.c_str(), BAR_AREA, 0);
        barSheet.LoadFromFile(BmpPath("income.bmp").c_str(), 0);
    } catch (qfCError* error) {
        // The error arrives as a pointer and is released here. The notice still opens: DrawBar
        // tests both bitmaps and leaves out what it lacks. A failure on the background also skips
        // loading the bar sheet.
        delete error;
    }
}

int VRHCAnnouncementDialog::OnInitDialog()
{
    PlaceOverParent(ANNOUNCEMENT_WIDTH, ANNOUNCEMENT_HEIGHT, false);
    // Drawn before a timer runs, so an animated notice first shows the value before.
    DrawBar();
    StartTimers();
    return 0;
}

void VRHCAnnouncementDialog::DrawBar()
{
    // The empty bar is put back first; a falling bar gets narrower, and without this the end of
    // the longer one would stay visible.
    if (!barBackground.IsEmpty())
        CopyOntoPicture(barBackground.GetHandle(), RECT{0, 0, ANNOUNCEMENT_BAR_WIDTH, ANNOUNCEMENT_BAR_HEIGHT},
                        ANNOUNCEMENT_BAR_X, ANNOUNCEMENT_BAR_Y);
    const int width = fullBar ? ANNOUNCEMENT_BAR_WIDTH : AnnouncementBarWidth(steps.Value(), maximum);
    if (width <= 0 || barSheet.IsEmpty())
        return;
    // Each owner row is one bar height: owner byte 3 starts at 64 + 10 * 3 = 94.
    const int top = BAR_SHEET_Y + ANNOUNCEMENT_BAR_HEIGHT * BarRow(barRow);
    CopyOntoPicture(barSheet.GetHandle(), RECT{BAR_SHEET_X, top, BAR_SHEET_X + width, top + ANNOUNCEMENT_BAR_HEIGHT},
                    ANNOUNCEMENT_BAR_X, ANNOUNCEMENT_BAR_Y);
}

void VRHCAnnouncementDialog::StartHold()
{
    // The flag records whether the timer was really set; Hurry, StopTimers and IsHolding go by it.
    timer1Running = SetTimer(handle, HOLD_TIMER, ANNOUNCEMENT_HOLD_MS, nullptr) != 0;
}

void VRHCAnnouncementDialog::StartTimers()
{
    // One timer is started, not both. A full bar, or a count whose ends are equal, has nothing to
    // step through and is held at once.
    if (!animates || steps.Done())
        StartHold();
    else
        timer2Running = SetTimer(handle, STEP_TIMER, ANNOUNCEMENT_STEP_MS, nullptr) != 0;
}

void VRHCAnnouncementDialog::StopTimers()
{
    if (timer1Running)
        KillTimer(handle, HOLD_TIMER);
    if (timer2Running)
        KillTimer(handle, STEP_TIMER);
    // Clearing the flags makes a second call harmless: the hold tick stops the timers, and
    // WM_DESTROY does so again.
    timer1Running = timer2Running = 0;
}

void VRHCAnnouncementDialog::AnimateStep(bool skip)
{
    steps.Step(skip);
    DrawBar();
    // Only the bar's rectangle has changed, so the rest of the picture is not repainted.
    Repaint(&BAR_AREA);
    if (steps.Done()) {
        // The step timer is stopped before the hold starts, so the two phases do not overlap and
        // Hurry can tell them apart.
        KillTimer(handle, STEP_TIMER);
        timer2Running = 0;
        StartHold();
    }
}

void VRHCAnnouncementDialog::Hurry()
{
    // A click during the count jumps to the value after and starts the hold; a click during the
    // hold closes the notice.
    if (timer1Running)
        End(1);
    else if (timer2Running)
        AnimateStep(true);
}

int VRHCAnnouncementDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_TIMER) {
        if (message.wParam == HOLD_TIMER) {
            StopTimers();
            End(1);
        } else if (message.wParam == STEP_TIMER && timer2Running) {
            // KillTimer does not remove a WM_TIMER that is already queued, so the running flag
            // filters out a late step tick that would otherwise start the hold again.
            AnimateStep(false);
        }
        message.result = 0;
        return 1;
    }
    if (message.msg == WM_DESTROY) {
        StopTimers();
        return 0;
    }
    return VRHCPictureDialog::OnMessage(message);
}

// ---- the notices ----

VRHCOccupationNotice::VRHCOccupationNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after,
                                           const BuildingRecord& before)
    : VRHCAnnouncementDialog(parent, game)
{
    LoadPictures("occupation.bmp",
                 BuildingPictureRow(after.terrainId, TerrainKindOf(game, after.terrainId), false));
    const TerrainRecord* terrain = game.GetTerrain(after.terrainId);
    // The scale of the counting bar; a full bar ignores it.
    maximum = terrain ? terrain->occupationPoints : 0;
    if (game.GetRuleOption(RO_CAPTURE_DURABILITY)) {
        // Direction 0 lets the points count either way, towards whichever value the occupation
        // left.
        steps = AnnouncementSteps(before.occupationPoints, after.occupationPoints, 0);
        barRow = before.owner;
        animates = true;
    } else {
        fullBar = true;
        // The current country is counted from 0 but the bar rows keep 0 for no owner, hence the +
        // 1.
        barRow = game.turn.state.currentCountry + 1;
    }
}

// Loads nothing and sets no steps; the derived class that uses it must do both in its own
// constructor.
VRHCBuildingChangeNotice::VRHCBuildingChangeNotice(qfCWindow* parent, VRHCGame& game)
    : VRHCAnnouncementDialog(parent, game)
{
}

VRHCBuildingChangeNotice::VRHCBuildingChangeNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after,
                                                   const BuildingRecord& before, bool repair, bool reinforcement)
    : VRHCAnnouncementDialog(parent, game)
{
    // Repair wins if both flags are set; neither means destruction.
    const char* file = repair ? "repair.bmp" : reinforcement ? "reinforcement.bmp" : "destruction.bmp";
    LoadPictures(file, BuildingPictureRow(after.terrainId, TerrainKindOf(game, after.terrainId), true));
    SetPercents(after.durability, before.durability, MaximumDurability(game, after.terrainId), repair || reinforcement);
    barRow = before.owner;
}

void VRHCBuildingChangeNotice::SetPercents(int durabilityAfter, int durabilityBefore, int maximumDurability,
                                           bool rising)
{
    maximum = 100;
    // Counting in percent bounds the length of the animation. 30 to 12 out of 40 becomes 75 to 30:
    // 45 steps of 40 ms, about 1.8 seconds. A change too small to alter the percentage is only
    // held.
    steps = AnnouncementSteps(Percent(durabilityBefore, maximumDurability), Percent(durabilityAfter, maximumDurability),
                              rising ? 1 : -1);
    animates = true;
}

VRHCRepairNotice::VRHCRepairNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after,
                                   const BuildingRecord& before)
    : VRHCBuildingChangeNotice(parent, game, after, before, true, false)
{
}

VRHCReinforcementNotice::VRHCReinforcementNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after,
                                                 const BuildingRecord& before)
    : VRHCBuildingChangeNotice(parent, game, after, before, false, true)
{
}

VRHCBuildingChangeNoticeByIndex::VRHCBuildingChangeNoticeByIndex(qfCWindow* parent, VRHCGame& game, int terrainKind,
                                                                 int after, int before, bool repair,
                                                                 bool reinforcement)
    : VRHCBuildingChangeNotice(parent, game)
{
    const char* file = repair ? "repair.bmp" : reinforcement ? "reinforcement.bmp" : "destruction.bmp";
    LoadPictures(file, FieldStructurePictureRow(terrainKind));
    // The pillbox's durability is the scale for each field structure; terrainKind chooses only the
    // picture.
    SetPercents(after, before, MaximumDurability(game, game.GetSpecialTerrainIndex(SPECIAL_TERRAIN_PILLBOX)),
                repair || reinforcement);
    // There is no building record to take an owner from, so the unowned row is used.
    barRow = 0;
}

VRHCRepairNoticeByIndex::VRHCRepairNoticeByIndex(qfCWindow* parent, VRHCGame& game, int terrainKind, int after,
                                                 int before)
    : VRHCBuildingChangeNoticeByIndex(parent, game, terrainKind, after, before, true, false)
{
}

VRHCReinforcementNoticeByIndex::VRHCReinforcementNoticeByIndex(qfCWindow* parent, VRHCGame& game, int terrainKind,
                                                               int after, int before)
    : VRHCBuildingChangeNoticeByIndex(parent, game, terrainKind, after, before, false, true)
{
}

// ---- the end of a country ----

VRHCGameOverNotice::VRHCGameOverNotice(qfCWindow* parent, VRHCGame& game, int country, int kind)
    : VRHCPictureDialog(IDD_PICTURE_POPUP, parent), game(game), country(country), kind(kind)
{
    const int top = PictureTop(kind);
    LoadPicture(BmpPath("end_s.bmp").c_str(), RECT{0, top, GAME_OVER_NOTICE_WIDTH, top + GAME_OVER_NOTICE_HEIGHT},
                false);
}

const char* VRHCGameOverNotice::Sentence(int kind)
{
    // Each sentence continues the country's name, which OnInitDialog draws on the line above.
    static const char* const sentences[] = {
        "の首都が制圧されました。",     "の部隊が全滅しました。",         "が勝利条件を達成しました。",
        "が降伏しました。",             "の司令部が制圧されました。",     "は勝利条件を達成できません。",
        "は全ての重要拠点を制圧されました。", "は全ての重要部隊を撃破されました。",
    };
    return kind >= 0 && kind < 8 ? sentences[kind] : "";
}

int VRHCGameOverNotice::PictureTop(int kind)
{
    // Kinds 0 to 3 have their own picture; any other kind shares the fifth, at 268 * 4 = 1072.
    return kind >= 0 && kind <= 3 ? GAME_OVER_NOTICE_HEIGHT * kind : GAME_OVER_NOTICE_HEIGHT * 4;
}

int VRHCGameOverNotice::OnInitDialog()
{
    // One byte longer than the record's field, and the copy is limited by precision, so a name
    // that fills its field without a terminator is still read correctly. A country out of range
    // leaves the name empty.
    char name[sizeof(CountryRecord::name) + 1] = "";
    if (country >= 0 && country < COUNTRY_COUNT)
        std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(CountryRecord::name)),
                      game.countryTables.countries[country].name);
    HFONT font = game.GetFont(2);
    DrawPictureText(name, RECT{12, 219, 268, 235}, font, RGB(255, 255, 255), DT_LEFT | DT_SINGLELINE);
    DrawPictureText(Sentence(kind), RECT{12, 241, 300, 257}, font, RGB(255, 255, 255), DT_LEFT | DT_SINGLELINE);
    PlaceOverParent(GAME_OVER_NOTICE_WIDTH, GAME_OVER_NOTICE_HEIGHT, false);
    game.services.mainWindow->PostRequest(UM_MAIN_FANFARE_START, 0, 0);
    SetTimer(handle, HOLD_TIMER, GAME_OVER_HOLD_MS, nullptr);
    return 0;
}

int VRHCGameOverNotice::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_TIMER) {
        if (message.wParam == HOLD_TIMER) {
            // Windows timers repeat, so the hold is stopped after its first tick and the
            // one-second poll replaces it. Left alone, the notice therefore closes after about
            // nine seconds at the earliest.
            KillTimer(handle, HOLD_TIMER);
            SetTimer(handle, STEP_TIMER, GAME_OVER_FANFARE_POLL_MS, nullptr);
        } else if (message.wParam == STEP_TIMER) {
            // Held while the fanfare still plays; without sound nothing plays, so it closes now.
            if (!game.services.mainWindow->IsSoundEffectPlaying(SE_FANFARE))
                End(1);
        }
        message.result = 0;
        return 1;
    }
    if (message.msg == WM_DESTROY) {
        KillTimer(handle, HOLD_TIMER);
        KillTimer(handle, STEP_TIMER);
        // Posted on destruction rather than from the timer, so a click that closes the notice
        // early also ends the fanfare.
        game.services.mainWindow->PostRequest(UM_MAIN_FANFARE_END, 0, 0);
        return 0;
    }
    return VRHCPictureDialog::OnMessage(message);
}

// ---- what the map window runs ----

void RunOccupationNotice(qfCWindow* parent, VRHCGame& game, const BuildingRecord& after, const BuildingRecord& before)
{
    // The records are read only in the constructor; ShowModal then blocks until the notice ends.
    VRHCOccupationNotice notice(parent, game, after, before);
    notice.ShowModal();
}

void RunBuildingNotice(qfCWindow* parent, VRHCGame& game, int kind, const BuildingRecord& after,
                       const BuildingRecord& before)
{
    // Any kind other than repaired or reinforced shows the destruction picture with a falling bar.
    VRHCBuildingChangeNotice notice(parent, game, after, before, kind == BNK_REPAIRED, kind == BNK_REINFORCED);
    notice.ShowModal();
}

void RunBuildingNoticeByIndex(qfCWindow* parent, VRHCGame& game, int kind, int terrainKind, int after, int before)
{
    VRHCBuildingChangeNoticeByIndex notice(parent, game, terrainKind, after, before, kind == BNK_REPAIRED, kind == BNK_REINFORCED);
    notice.ShowModal();
}

void RunGameOverNotice(qfCWindow* parent, VRHCGame& game, int country, int kind)
{
    VRHCGameOverNotice notice(parent, game, country, kind);
    notice.ShowModal();
}
