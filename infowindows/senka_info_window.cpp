// VRHCSenkaInfoWindow: the battle results sheet.
#include "senka_info_window.h"
#include "bitmap.h"
#include "data_path.h"
#include "error.h"
#include "game.h"
#include "info_panel_window.h"
#include "senka_figures.h"

namespace {

constexpr int FONT_16 = 2;

// Returns null when loading fails. The error is thrown as a pointer, so the handler has to delete
// it.
std::unique_ptr<qfCBitmap> LoadSheet()
{
    try {
        std::string path;
        auto picture = std::make_unique<qfCBitmap>();
        picture->LoadFromFile(BuildDataPath(path, "senka.bmp", DF_BMP).c_str(), 0);
        return picture;
    } catch (qfCError* error) {
        delete error;
        return nullptr;
    }
}

} // namespace

// The same picture is loaded twice: sheet receives the text and clean stays untouched to restore
// it. Both must be loaded before Create runs, because Create already prints the figures.
VRHCSenkaInfoWindow::VRHCSenkaInfoWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCInfoWindow(VRHC_SENKAINFOWINDOW_CNAME, parent, game, UM_MAIN_CLOSE_SENKA_INFO), sheet(LoadSheet()),
      clean(LoadSheet())
{
    Create();
}

// Defined here, where qfCBitmap is a complete type; the header only declares it, which is not
// enough for unique_ptr to delete it.
VRHCSenkaInfoWindow::~VRHCSenkaInfoWindow() = default;

HBITMAP VRHCSenkaInfoWindow::GetSheet() const { return sheet ? sheet->GetHandle() : nullptr; }

bool VRHCSenkaInfoWindow::Create()
{
    if (!CreateFixedFrame("戦果表", SENKA_WIDTH, SENKA_HEIGHT))
        return false;
    // The figures are printed before the window is shown, so the first paint already has them.
    Redraw();
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    return true;
}

void VRHCSenkaInfoWindow::Redraw()
{
    if (!sheet || !clean)
        return;
    // The text is drawn with a transparent background, so without this copy new digits would be
    // printed over the old ones.
    sheet->BlitFrom(0, 0, clean->GetHandle(), RECT{0, 0, SENKA_WIDTH, SENKA_HEIGHT});
    // Without a valid viewpoint country the sheet stays as the bare background, and
    // ComputeSenkaFigures is not called with a bad index.
    const int viewer = game.turn.state.viewpointCountry;
    if (viewer < 0 || viewer >= COUNTRY_COUNT)
        return;
    const auto figures = ComputeSenkaFigures(game, viewer);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, sheet->GetHandle());
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_16));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (int i = 0; i < SENKA_FIGURE_COUNT; ++i) {
        const std::string text = FormatSenkaFigure(figures[static_cast<size_t>(i)]);
        RECT box = SenkaFigureRect(i);
        DrawTextA(dc, text.c_str(), -1, &box, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    }
    // The old objects go back before the DC is deleted, which releases the sheet for painting; a
    // bitmap can be selected into only one DC at a time.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}

int VRHCSenkaInfoWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        // Without a picture nothing is drawn, but BeginPaint and EndPaint still run, since they
        // validate the window and stop further WM_PAINT messages.
        if (sheet) {
            qfCDC target(dc);
            target.DrawBitmap(0, 0, sheet->GetHandle(), RECT{0, 0, SENKA_WIDTH, SENKA_HEIGHT});
        }
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND: {
        RECT update{};
        // Only the part to be updated is copied from the sheet, in place of filling it with a
        // brush, which avoids flicker. With no sheet or no update area the base class handles the
        // message.
        if (!sheet || !GetUpdateRect(handle, &update, FALSE))
            break;
        qfCDC target(reinterpret_cast<HDC>(message.wParam));
        target.DrawBitmap(update.left, update.top, sheet->GetHandle(), update);
        message.result = 1;
        return 1;
    }
    case UM_CHILD_REBUILD:
        Redraw();
        InvalidateRect(handle, nullptr, FALSE);
        UpdateWindow(handle);
        [[fallthrough]];
    case UM_CHILD_REDRAW:
        // Redraw changes only the bitmap; the invalidation and UpdateWindow bring it to the screen
        // at once.
        Redraw();
        InvalidateRect(handle, nullptr, FALSE);
        UpdateWindow(handle);
        message.result = 0;
        return 1;
    default:
        break;
    }
    return qfCWindow::OnMessage(message);
}
