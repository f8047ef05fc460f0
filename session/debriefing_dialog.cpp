// VRHCDebriefingDialog: the banner, the picture and the pages of the closing text.
#include "debriefing_dialog.h"
#include "bitmap.h"
#include "catalogue_columns.h"
#include "dialog_helpers.h"
#include "game.h"
#include "resource.h"
#include "skin_button.h"

namespace {

// Shows a closing text as a booklet with a banner title, a picture and pages to turn. The
// constructor breaks the text into pages and gives their number to the pager; OnInitDialog draws
// the fixed parts once, makes the buttons and draws the first page. From then on a button command
// moves the pager, and DrawPage renews only the two text areas and the buttons' visibility.
constexpr int TITLE_FIELD = 7;
constexpr int TEXT_FIELD = 8;

std::string TextField(const ScenarioTextRecord& texts, int index)
{
    return FieldText(texts.Field(index), static_cast<size_t>(ScenarioTextRecord::FIELD_SIZES[index]));
}

ScenarioTextRecord CopyTexts(const VRHCGame& game)
{
    ScenarioTextRecord texts{};
    game.CopyScenarioText(texts);
    return texts;
}

} // namespace

// Members are initialised in the order of their declaration, so pages must stay declared before
// pager, which takes its count from it.
VRHCDebriefingDialog::VRHCDebriefingDialog(qfCWindow* owner, VRHCGame& game)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_DEBRIEFING), owner, nullptr), game(game),
      title(TextField(CopyTexts(game), TITLE_FIELD)),
      pages(LayOutNewsPages(TextField(CopyTexts(game), TEXT_FIELD), true)),
      pager(static_cast<int>(pages.size())), canvas("news.bmp")
{
    banner = LoadBookletPicture("news2.bmp");
    picture = TakePictureHandle(game.CreateResultImage());
    largeFont = CreateGothicFont(48, FW_BOLD);
    smallFont = CreateGothicFont(24, FW_BOLD);
}

VRHCDebriefingDialog::~VRHCDebriefingDialog()
{
    for (HBITMAP bitmap : {banner, picture})
        if (bitmap)
            DeleteObject(bitmap);
    DeleteObject(largeFont);
    DeleteObject(smallFont);
}

void VRHCDebriefingDialog::DrawStatic()
{
    HDC dc = canvas.Dc();
    canvas.RestoreAll();
    canvas.DrawPicture(banner, 17, 9);
    HGDIOBJ old = SelectObject(dc, largeFont);
    SIZE extent{};
    GetTextExtentPoint32A(dc, title.c_str(), static_cast<int>(title.size()), &extent);
    SelectObject(dc, old);
    // The text box is 528 pixels wide, so a title measured at 529 or more in the large font
    // changes to the small one.
    smallTitle = extent.cx >= 529;
    const int f = smallTitle ? 24 : 48;
    const int bannerHeight = BitmapSize(banner).cy;
    const int top = (bannerHeight - f) / 2;
    // The banner is drawn at y 9, hence the added 9. With a banner 60 high and the large font, top
    // is 6: the second rectangle covers rows 15 to 63, and the first is the same box moved 3 right
    // and 2 down.
    DrawBannerText(dc, title.c_str(), smallTitle ? smallFont : largeFont, RECT{60, top + 11, 588, top + 11 + f},
                   RECT{57, top + 9, 585, top + 9 + f});
    if (picture) {
        // The same 216 x 160 box that FitPicture fits into.
        canvas.Restore(18, 302, 234, 462);
        canvas.DrawFitted(picture, 18, 302);
    }
}

void VRHCDebriefingDialog::DrawPage()
{
    // Clears the last page's text first. The areas hold 8 lines in 400 x 160 and 7 lines in 384 x
    // 140, 20 pixels a line.
    canvas.Restore(18, 118, 418, 278);
    canvas.Restore(242, 310, 626, 450);
    const size_t page = static_cast<size_t>(pager.Page());
    // The pager counts at least one page even when the layout has none; the text areas then stay
    // blank.
    if (page < pages.size()) {
        HFONT body = game.GetFont(2);
        canvas.DrawLines(pages[page], 0, 8, 18, 118, 400, body, body);
        canvas.DrawLines(pages[page], 8, 7, 242, 310, 384, body, body);
    }
    UpdateButtons();
    if (handle)
        InvalidateRect(handle, nullptr, FALSE);
}

void VRHCDebriefingDialog::UpdateButtons()
{
    // Next and close sit at the same place. Their conditions exclude each other, so exactly one is
    // shown: with 3 pages, next on pages 0 and 1, close on 2.
    ShowWindow(GetDlgItem(handle, DBC_BACK), pager.BackShown() ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(handle, DBC_NEXT), pager.NextShown() ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(handle, DBC_CLOSE), pager.CloseShown() ? SW_SHOW : SW_HIDE);
}

int VRHCDebriefingDialog::OnInitDialog()
{
    PlaceOnOwner(*this, BOOKLET_WIDTH, BOOKLET_HEIGHT);
    // Not shown (the booklet has no caption), but it names the window for the task list and tests.
    SetWindowTextA(handle, "デブリーフィング");
    DrawStatic();
    new VRHCButton100x26(this, 0, DBC_BACK, 409, 451);
    new VRHCButton100x26(this, 1, DBC_NEXT, 525, 451);
    new VRHCButton100x26(this, 5, DBC_CLOSE, 525, 451);
    // Comes after the buttons are made, since UpdateButtons looks them up by id.
    DrawPage();
    return 0;
}

int VRHCDebriefingDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    switch (id) {
    case DBC_BACK:
        pager.Back();
        DrawPage();
        return 1;
    case DBC_NEXT:
        if (pager.Next())
            DrawPage();
        else
            End(1);
        return 1;
    case DBC_CLOSE:
        End(1);
        return 1;
    // Enter and Escape reach a dialog as these ids; they are taken here without effect, so neither
    // key closes the booklet.
    case IDOK:
    case IDCANCEL:
        return 1;
    default:
        return 0;
    }
}

int VRHCDebriefingDialog::OnMessage(WindowMessageRecord& message)
{
    // The lambda captures nothing and so can serve as a plain function pointer; the dialog travels
    // beside it as the untyped argument and is cast back.
    return HandleBookletMessage(canvas, handle, message,
                                [](void* dialog, int value) { static_cast<VRHCDebriefingDialog*>(dialog)->End(value); }, this)
               ? 1
               : 0;
}

int RunDebriefingDialog(qfCWindow* owner, VRHCGame& game)
{
    VRHCDebriefingDialog dialog(owner, game);
    dialog.ShowModal();
    return dialog.GetResult();
}
