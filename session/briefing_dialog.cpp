// VRHCBriefingDialog: the page sets, their drawing, the blinking targets and the buttons.
#include "briefing_dialog.h"
#include "bitmap.h"
#include "briefing_text_window.h"
#include "catalogue_columns.h"
#include "dialog_helpers.h"
#include "game.h"
#include "game_anthems.h"
#include "main_window.h"
#include "names.h"
#include "resource.h"
#include "setup_dialogs.h"
#include "skin_button.h"
#include <cstdio>

namespace {

// Shows a scenario's texts as a booklet drawn on an off-screen canvas, which is then painted to
// the window. BriefingContent lays out the texts once, and the navigator built from it holds the
// current set and page. A change of set goes through RenderPages, which draws the set's fixed
// parts and ends in ComposePage; a page turn within a set runs ComposePage alone. A set in
// scrolling mode hands its text and map to a child text window instead of the canvas. While the
// mission set is open, a timer repaints the target markers in the map image.
constexpr UINT_PTR BLINK_TIMER = 1;
// The scrolling text layer is a bitmap: its height stays within what a bitmap may have.
constexpr int TEXT_LAYER_LIMIT = 32767;

void DrawLine(HDC dc, const std::string& text, int x, int y, int width, int height)
{
    RECT box{x, y, x + width, y + height};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
}

} // namespace

// A layout byte of 0 leaves its set out, 2 makes it scroll, and other values page it. Both the
// paged and the scrolling layouts are built whatever the byte says; the drawing code picks one by
// the scrolling flags.
BriefingContent::BriefingContent(const ScenarioTextRecord& record, bool viewing, bool laterCampaignMap) : texts(record)
{
    newsScrolling = texts.bytes[ScenarioTextRecord::BRIEFING_LAYOUT] == 2;
    missionScrolling = texts.bytes[ScenarioTextRecord::RESULT_LAYOUT] == 2;
    newsPages = LayOutNewsPages(Field(2));
    missionPages = LayOutMissionPages(Field(4));
    finalPages = LayOutFinalPages(Field(5), Field(6));
    newsScroll = LayOutScrollingText(Field(2), NewsLineWidths());
    missionScroll = LayOutScrollingText(Field(4), MissionLineWidths());
    setup.viewing = viewing;
    setup.news = texts.bytes[ScenarioTextRecord::BRIEFING_LAYOUT] != 0;
    setup.mission = texts.bytes[ScenarioTextRecord::RESULT_LAYOUT] != 0;
    // A scrolling set counts 0 pages, so the navigator's next button leaves it at once instead of
    // paging through it.
    setup.pages[BRS_NEWS] = newsScrolling ? 0 : static_cast<int>(newsPages.size());
    setup.pages[BRS_MISSION] = missionScrolling ? 0 : static_cast<int>(missionPages.size());
    setup.pages[BRS_FINAL] = static_cast<int>(finalPages.size());
    setup.laterCampaignMap = laterCampaignMap;
}

// The index must be valid for FIELD_SIZES. The dialog reads 0 as the banner, 1 and 2 as the news
// heading and text, 3 and 4 as the mission heading and text, and 5 and 6 as the two texts of the
// final set.
std::string BriefingContent::Field(int index) const
{
    return FieldText(texts.Field(index), static_cast<size_t>(ScenarioTextRecord::FIELD_SIZES[index]));
}

namespace {

ScenarioTextRecord CopyTexts(const VRHCGame& game)
{
    ScenarioTextRecord texts{};
    game.CopyScenarioText(texts);
    return texts;
}

} // namespace

// The navigator is built from content.setup, so content must stay declared before navigator in the
// class: members are initialised in declaration order, not in the order of this list.
VRHCBriefingDialog::VRHCBriefingDialog(qfCWindow* owner, VRHCGame& game, int mode)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_BRIEFING), owner, nullptr), game(game), mode(mode),
      content(CopyTexts(game), mode == 1, game.IsCampaignGame() && game.campaign.state.mapNumber >= 2),
      navigator(content.setup), canvas("news.bmp")
{
    missionBackground = LoadBookletPicture("mission1.bmp");
    finalBackground = LoadBookletPicture("mission2.bmp");
    banner = LoadBookletPicture("news2.bmp");
    picture = TakePictureHandle(game.CreateBriefingImage());
    bannerFont = CreateGothicFont(48, FW_NORMAL);
    headingFont = CreateGothicFont(18, FW_BOLD);
}

VRHCBriefingDialog::~VRHCBriefingDialog()
{
    for (HBITMAP bitmap : {missionBackground, finalBackground, banner, picture, mapImage, textLayer})
        if (bitmap)
            DeleteObject(bitmap);
    DeleteObject(bannerFont);
    DeleteObject(headingFont);
}

int VRHCBriefingDialog::OnInitDialog()
{
    PlaceOnOwner(*this, BOOKLET_WIDTH, BOOKLET_HEIGHT);
    // Not shown (the booklet has no caption), but it names the window for the task list and tests.
    SetWindowTextA(handle, "ブリーフィング");
    new VRHCButton100x26(this, 0, BRC_BACK, 409, 451);
    // Next and start share one place. The navigator shows start on the last final page and next
    // everywhere else, so the two are not visible together.
    new VRHCButton100x26(this, 1, BRC_NEXT, 525, 451);
    new VRHCButton100x26(this, mode == 1 ? 5 : 2, BRC_START, 525, 451);
    new VRHCButton100x26(this, 3, BRC_SETTINGS, 177, 451);
    // Must exist before RenderPages, which uses it without a null check when a set scrolls.
    textWindow = new VRHCBriefingTextWindow(this);
    RenderPages();
    return 0;
}

void VRHCBriefingDialog::UpdateButtons()
{
    ShowWindow(GetDlgItem(handle, BRC_BACK), navigator.BackShown() ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(handle, BRC_NEXT), navigator.NextShown() ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(handle, BRC_START), navigator.StartShown() ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(handle, BRC_SETTINGS), navigator.SettingsShown() ? SW_SHOW : SW_HIDE);
}

// Runs when the dialog opens and when the set changes. It rebuilds the map and, for a scrolling
// set, the text layer, so page turns avoid it.
void VRHCBriefingDialog::RenderPages()
{
    // Hidden before its layer is deleted; it is shown again below only if the new set builds a
    // layer.
    if (textWindow)
        ShowWindow(textWindow->GetHandle(), SW_HIDE);
    if (textLayer) {
        DeleteObject(textLayer);
        textLayer = nullptr;
    }
    const int set = navigator.Set();
    HDC dc = canvas.Dc();
    // Only the mission set has blinking markers. Turning its pages does not come through here, so
    // the timer runs on undisturbed.
    if (timerOn && set != BRS_MISSION) {
        KillTimer(handle, BLINK_TIMER);
        timerOn = false;
    }
    if (set == BRS_NEWS) {
        const bool scrolling = content.newsScrolling;
        canvas.RestoreAll();
        if (scrolling)
            textWindow->SetBackground(canvas.Clean());
        canvas.DrawPicture(banner, 17, 9);
        DrawBannerText(dc, content.Field(0).c_str(), bannerFont, RECT{60, 19, 588, 67}, RECT{57, 16, 585, 64});
        canvas.Restore(20, 86, 400, 104);
        HGDIOBJ old = SelectObject(dc, headingFont);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawLine(dc, content.Field(1), 20, 86, 380, 18);
        SelectObject(dc, old);
        if (scrolling) {
            textWindow->SetPicture(picture);
        } else if (picture) {
            canvas.Restore(18, 289, 234, 462);
            canvas.DrawFitted(picture, 18, 289);
        }
        DrawMissionMap(true, 433, 85);
        if (scrolling) {
            textLayer = BuildTextLayer(true);
            textWindow->SetTextLayer(textLayer);
            // 350 is the height kept for the first page, and each further line adds 20: 10 extra
            // lines give 550. BuildTextLayer places its lines by the same numbers.
            textWindow->SetScrollHeight(20 * static_cast<int>(content.newsScroll.extraLines.size()) + 350);
            textWindow->SetMode(0);
            textWindow->Render();
        }
    } else if (set == BRS_MISSION) {
        const bool scrolling = content.missionScrolling;
        canvas.RestoreAll(missionBackground);
        if (scrolling) {
            textWindow->SetBackground(missionBackground ? missionBackground : canvas.Clean());
        } else {
            canvas.Restore(18, 115, 638, 133, missionBackground);
            HGDIOBJ old = SelectObject(dc, headingFont);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 0));
            DrawLine(dc, content.Field(3), 18, 115, 620, 18);
            SelectObject(dc, old);
        }
        DrawMissionMap(false, 25, 273);
        if (scrolling) {
            textLayer = BuildTextLayer(false);
            textWindow->SetTextLayer(textLayer);
            textWindow->SetScrollHeight(20 * static_cast<int>(content.missionScroll.extraLines.size()) + 350);
            textWindow->SetMode(1);
            textWindow->Render();
        }
        // The flag prevents a second SetTimer when the set is drawn again. If the timer cannot be
        // created the flag stays false and the markers just do not blink.
        if (!timerOn)
            timerOn = SetTimer(handle, BLINK_TIMER, 100, nullptr) != 0;
    }
    // With no layer, because the set is paged or the bitmap could not be made, the text window
    // stays hidden.
    if (textLayer)
        ShowWindow(textWindow->GetHandle(), SW_SHOW);
    ComposePage();
}

// Redraws only what differs from page to page. The news and mission branches first restore the
// text boxes from the clean background, or the new lines would be drawn over the old ones;
// heading, picture and map stay as RenderPages left them.
void VRHCBriefingDialog::ComposePage()
{
    const int set = navigator.Set();
    const size_t page = static_cast<size_t>(navigator.Page());
    HFONT body = game.GetFont(2);
    if (set == BRS_NEWS && !content.newsScrolling) {
        // The boxes allow 20 pixels a line: 8 lines from 118 end at 278, and 7 lines from 310 end
        // at 450. The split into 8 and 7 must match the 15 entries of NewsLineWidths, whose lower
        // lines are narrower to leave room for the picture.
        canvas.Restore(18, 118, 418, 278);
        canvas.Restore(242, 310, 626, 450);
        if (page < content.newsPages.size()) {
            canvas.DrawLines(content.newsPages[page], 0, 8, 18, 118, 400, body, headingFont);
            canvas.DrawLines(content.newsPages[page], 8, 7, 242, 310, 384, body, headingFont);
        }
    } else if (set == BRS_MISSION && !content.missionScrolling) {
        canvas.Restore(25, 149, 617, 289, missionBackground);
        canvas.Restore(233, 305, 617, 445, missionBackground);
        if (page < content.missionPages.size()) {
            canvas.DrawLines(content.missionPages[page], 0, 7, 25, 149, 592, body, headingFont);
            canvas.DrawLines(content.missionPages[page], 7, 7, 233, 305, 384, body, headingFont);
        }
    } else if (set == BRS_FINAL) {
        // RenderPages draws nothing for the final set, so its whole page, difficulty line
        // included, is rebuilt here each time.
        canvas.RestoreAll(finalBackground);
        if (page < content.finalPages.size())
            canvas.DrawLines(content.finalPages[page], 0, 16, 18, 115, 592, body, headingFont);
        canvas.Restore(33, 453, 193, 469, finalBackground);
        char difficulty[64];
        std::snprintf(difficulty, sizeof difficulty, "難易度 %s", GetDifficultyStars(game.map.header.difficulty));
        HDC dc = canvas.Dc();
        HGDIOBJ old = SelectObject(dc, body);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawLine(dc, difficulty, 33, 453, 160, 16);
        SelectObject(dc, old);
    }
    UpdateButtons();
    // A null window handle would make InvalidateRect redraw every window on the desktop, hence the
    // test.
    if (handle)
        InvalidateRect(handle, nullptr, FALSE);
}

// Replaces mapImage and markers for the set being opened. The map goes into a 192 x 192 box on the
// canvas or, for a scrolling set, to the text window.
void VRHCBriefingDialog::DrawMissionMap(bool news, int boxX, int boxY)
{
    const bool scrolling = news ? content.newsScrolling : content.missionScrolling;
    if (!scrolling)
        canvas.Restore(boxX, boxY, boxX + 192, boxY + 192, news ? nullptr : missionBackground);
    if (mapImage)
        DeleteObject(mapImage);
    mapImage = CreateBriefingMap(game, news);
    markers.clear();
    if (!mapImage) {
        // The previous image has just been deleted, so the text window must not keep its handle.
        if (scrolling)
            textWindow->SetMapImage(nullptr);
        return;
    }
    const SIZE size = BitmapSize(mapImage);
    // Centres the image in the box: one 150 pixels wide starts 21 pixels in, at x 46 on the
    // mission page.
    mapPlace = {boxX + (192 - size.cx) / 2, boxY + (192 - size.cy) / 2};
    if (!news) {
        const BriefingMapScale scale = GetBriefingMapScale(game.GetMapWidth(), game.GetMapHeight());
        std::vector<HexPoint> targets;
        game.CollectTargetHexes(targets);
        // Targets are only remembered here and get painted by BlinkTargets. Transport targets,
        // below, are painted white into the image once and do not blink by themselves.
        for (const HexPoint& hex : targets)
            markers.push_back(BriefingMarker(scale, hex.col, hex.row, size));
        std::vector<HexPoint> transports;
        game.CollectTransportTargetHexes(transports);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, mapImage);
        for (const HexPoint& hex : transports) {
            const POINT at = BriefingMarker(scale, hex.col, hex.row, size);
            RECT square{at.x, at.y, at.x + 4, at.y + 4};
            FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
        // A bitmap can be selected into only one DC at a time, so it is released before the canvas
        // or the text window draws it.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    if (scrolling)
        textWindow->SetMapImage(mapImage);
    else
        canvas.DrawPicture(mapImage, mapPlace.x, mapPlace.y);
}

// Each tick paints the same squares over the last ones, so the map beneath never has to be
// restored. At 5 pixels from the same corner, a marker also covers the 4 pixel transport square of
// its hex.
void VRHCBriefingDialog::BlinkTargets()
{
    if (!mapImage)
        return;
    const int grey = BlinkGrey(blinkTick++);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mapImage);
    HBRUSH brush = CreateSolidBrush(RGB(grey, grey, grey));
    for (const POINT& marker : markers) {
        RECT square{marker.x, marker.y, marker.x + 5, marker.y + 5};
        FillRect(dc, &square, brush);
    }
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    // In scrolling mode the map is displayed by the text window, so the canvas is left alone.
    if (content.missionScrolling) {
        textWindow->RedrawMapImage();
        return;
    }
    canvas.DrawPicture(mapImage, mapPlace.x, mapPlace.y);
    // Only the map's rectangle is repainted, not the whole booklet ten times a second.
    const SIZE size = BitmapSize(mapImage);
    RECT area{mapPlace.x, mapPlace.y, mapPlace.x + size.cx, mapPlace.y + size.cy};
    InvalidateRect(handle, &area, FALSE);
}

// Draws the first page and all further lines into one tall bitmap. The caller stores it in
// textLayer, which owns it; null leaves the text window hidden.
HBITMAP VRHCBriefingDialog::BuildTextLayer(bool news)
{
    const ScrollingText& text = news ? content.newsScroll : content.missionScroll;
    int height = 20 * static_cast<int>(text.extraLines.size()) + 350;
    if (height > TEXT_LAYER_LIMIT)
        height = TEXT_LAYER_LIMIT;
    HBITMAP layer = CreateFilledBitmap(BRIEFING_TEXT_WIDTH, height, RGB(255, 255, 255));
    if (!layer)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, layer);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(2));
    const BriefingPage& first = text.firstPage;
    for (size_t i = 0; i < first.size(); ++i) {
        const int row = static_cast<int>(i);
        // Rows keep the heights of the paged layout, moved up by 117: news lines start at 1 and
        // 193 instead of 118 and 310, mission lines at 32 and 188 instead of 149 and 305.
        if (news) {
            if (i < 8)
                DrawLine(dc, first[i].text, 0, 1 + 20 * row, 400, 16);
            else
                DrawLine(dc, first[i].text, 218, 193 + 20 * (row - 8), 384, 16);
        } else {
            if (i < 7)
                DrawLine(dc, first[i].text, 2, 32 + 20 * row, 592, 16);
            else
                DrawLine(dc, first[i].text, 215, 188 + 20 * (row - 7), 384, 16);
        }
    }
    // The first page's last row ends at 329 for the news and 324 for the mission, so lines from
    // 350 on stay clear of it.
    for (size_t j = 0; j < text.extraLines.size(); ++j)
        DrawLine(dc, text.extraLines[j], news ? 0 : 2, 350 + 20 * static_cast<int>(j), 592, 16);
    // The mission heading scrolls with its text, while the news heading is drawn on the canvas by
    // RenderPages.
    if (!news) {
        SelectObject(dc, headingFont);
        DrawLine(dc, content.Field(3), 0, 0, 620, 18);
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, old);
    DeleteDC(dc);
    return layer;
}

// The way out for the buttons and for HandleBookletMessage. Clearing timerOn keeps the later
// WM_DESTROY from killing the timer again.
void VRHCBriefingDialog::Finish(int value)
{
    if (timerOn)
        KillTimer(handle, BLINK_TIMER);
    timerOn = false;
    End(value);
}

// The game conditions open only if the player asks for a change in the map settings, and the
// anthems are copied only when those conditions return 1. The match name is required by the call
// but not used afterwards.
void VRHCBriefingDialog::RunSettings()
{
    const bool campaign = game.IsCampaignGame();
    SetupDialogs& setup = *game.services.setupDialogs;
    if (setup.RunMapSettings(!campaign, !campaign) != MSA_CHANGE_SETTINGS)
        return;
    std::string matchName;
    if (setup.RunGameConditions(GCK_NEW_GAME, matchName) == 1)
        CopyBgmAnthems(game);
}

int VRHCBriefingDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    const bool sound = game.settings.playSe != 0;
    switch (id) {
    case BRC_BACK:
    case BRC_NEXT: {
        if (sound)
            game.services.mainWindow->PlaySoundEffect(10);
        // The set is noted before the move to tell a page turn from a change of set: from mission
        // page 1 back to page 0 needs ComposePage only, but from page 0 back to the news needs
        // RenderPages.
        const int set = navigator.Set();
        const int outcome = id == BRC_BACK ? navigator.Back() : navigator.Next();
        if (outcome != BRO_STAY)
            Finish(outcome);
        else if (navigator.Set() != set)
            RenderPages();
        else
            ComposePage();
        return 1;
    }
    case BRC_START:
        if (sound)
            game.services.mainWindow->PlaySoundEffect(11);
        Finish(1);
        return 1;
    // Before play this starts the game from any page, not just the last. While viewing it is
    // swallowed, as IDCANCEL is in both modes, so Escape does not close the booklet through this
    // handler.
    case IDOK:
        if (mode == 0)
            Finish(1);
        return 1;
    case IDCANCEL:
        return 1;
    case BRC_SETTINGS:
        if (mode == 0)
            RunSettings();
        return 1;
    default:
        return 0;
    }
}

int VRHCBriefingDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_TIMER && message.wParam == BLINK_TIMER) {
        BlinkTargets();
        return 1;
    }
    // Covers a window destroyed without Finish. Returning 0 leaves the message open for further
    // handling.
    if (message.msg == WM_DESTROY) {
        if (timerOn)
            KillTimer(handle, BLINK_TIMER);
        timerOn = false;
        return 0;
    }
    // The lambda captures nothing, so it converts to the plain function pointer expected; the
    // dialog travels separately as the void pointer.
    return HandleBookletMessage(canvas, handle, message,
                                [](void* dialog, int value) { static_cast<VRHCBriefingDialog*>(dialog)->Finish(value); }, this)
               ? 1
               : 0;
}

int RunBriefingDialog(qfCWindow* owner, VRHCGame& game, int mode)
{
    VRHCBriefingDialog dialog(owner, game, mode);
    dialog.ShowModal();
    return dialog.GetResult();
}

void VRHCMainWindow::RunBriefing(int mode)
{
    RunBriefingDialog(this, game, mode);
}
