// VRHCCustomColorDialog: layout, the swatches, selecting and applying a slot's hue, the previews.
#include "custom_color_dialog.h"
#include "command_page.h"
#include "data_path.h"
#include "dialog_helpers.h"
#include "error.h"
#include "game.h"
#include "message_box.h"
#include "names.h"
#include "recolor.h"
#include "resource.h"
#include <commctrl.h>
#include <cstdlib>
#include <string>

namespace {

// Lets the user turn the hue of twelve colour slots and see the result before it is kept. A change
// passes through three stages: the slot being tuned, the working copies that the apply button
// fills, and the game's table, written and saved only on OK. Slots 0 to 3 belong to the second tab
// and slots 4 to 11 to the first. Slider, number field and previews follow the same tuned record,
// and a shared ready flag stops the controls from answering each other's updates. Pictures are
// recoloured from their files each time, so turns do not add up.
constexpr COLORREF KEY = RGB(255, 0, 255);
constexpr int PICTURE = 48;
// The index is the slot number itself, 0 to 3.
const char* const areaLabels[4] = {"迎撃：味方", "迎撃：敵", "ECM：味方", "ECM：敵"};

const char* PictureFileOf(int slot) { return slot < 4 ? "ecmcc.bmp" : "unit48.bmp"; }

std::string BmpPath(const char* name)
{
    std::string path;
    BuildDataPath(path, name, DF_BMP);
    return path;
}

// A picture of the bmp folder as it stands; a file that does not load leaves the bitmap empty.
void LoadPlain(qfCBitmap& bitmap, const char* name)
{
    try {
        bitmap.LoadFromFile(BmpPath(name).c_str(), 0);
    } catch (qfCError* error) {
        // Errors are thrown as pointers, so whoever catches one has to delete it.
        delete error;
    }
}

// A picture of the bmp folder with its hue turned; null when the file does not load.
std::unique_ptr<qfCBitmap> LoadTurned(const char* name, const CustomColorRecord& colour)
{
    // The filter is set up before loading, and the result is handed on as a plain bitmap that the
    // caller owns.
    auto picture = std::make_unique<VRHCRecolorFilter>(colour.angle, colour.value2, colour.value3, RM_ROTATE_HUE);
    try {
        picture->LoadFromFile(BmpPath(name).c_str(), 0);
    } catch (qfCError* error) {
        delete error;
        return nullptr;
    }
    return picture;
}

void MakeSurface(qfCBitmap& bitmap, int width, int height)
{
    HDC screen = GetDC(nullptr);
    bitmap.CreateCompatible(screen, width, height);
    // The screen DC is borrowed only to create the bitmap and has to be given back.
    ReleaseDC(nullptr, screen);
}

} // namespace

VRHCColorSwatchButton::VRHCColorSwatchButton(qfCWindow* parentWindow, int controlId, int px, int py,
                                             const qfCBitmap* backgroundPicture)
    : qfCControl("Button", parentWindow, controlId, BS_OWNERDRAW | WS_TABSTOP), background(backgroundPicture)
{
    // Clearing the flag before creation makes the button start hidden; the dialog shows it once it
    // has a place and a picture.
    style &= ~WS_VISIBLE;
    CreateAt({px, py, 64, 64});
    MakeSurface(surface, 64, 64);
}

// Builds the button on its own surface, frame first, then background, then picture, and copies it
// to the screen in one step to avoid flicker.
void VRHCColorSwatchButton::OnDrawItem(DRAWITEMSTRUCT* item)
{
    if (surface.IsEmpty())
        return;
    HDC dc = CreateCompatibleDC(item->hDC);
    HGDIOBJ old = SelectObject(dc, surface.GetHandle());
    RECT frame{0, 0, 64, 64};
    UINT state = DFCS_BUTTONPUSH;
    // A held swatch looks pressed without the mouse, which marks the selected slot.
    if ((item->itemState & ODS_SELECTED) || heldPushed)
        state |= DFCS_PUSHED;
    else if (item->itemState & ODS_DISABLED)
        state |= DFCS_INACTIVE | DFCS_FLAT;
    DrawFrameControl(dc, &frame, DFC_BUTTON, state);
    // GDI allows a bitmap in only one DC at a time, so the surface is released here for its own
    // blits and selected again for the final copy.
    SelectObject(dc, old);
    // The 48-pixel picture sits 8 pixels in, (64 - 48) / 2. The background is its second cell, x
    // 48 to 96, the same cell that the preview code repaints.
    if (drawBackground && background && !background->IsEmpty())
        surface.BlitFromTransparent(8, 8, background->GetHandle(), {48, 0, 96, 48}, KEY);
    if (drawBackground && picture && !picture->IsEmpty())
        surface.BlitFromTransparent(8, 8, picture->GetHandle(), {0, 0, PICTURE, PICTURE}, KEY);
    old = SelectObject(dc, surface.GetHandle());
    BitBlt(item->hDC, 0, 0, 64, 64, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
}

VRHCCustomColorWindow::VRHCCustomColorWindow(qfCWindow* parentWindow, int controlId, int px, int py, int w, int h)
    : qfCWindow(VRHC_CUSTOMCOLORWINDOW_CNAME, parentWindow, controlId)
{
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
    style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    // Lets the Tab key move into the swatches inside this panel.
    exStyle = WS_EX_CONTROLPARENT;
    x = px;
    y = py;
    width = w;
    height = h;
    Create();
}

// Passes the swatches' commands to the dialog. They are posted, not sent, so the button finishes
// its own click handling before the dialog changes it.
int VRHCCustomColorWindow::OnCommand(WindowMessageRecord&, int commandId, int code)
{
    if (parent && parent->GetHandle())
        PostMessageA(parent->GetHandle(), UM_PAGE_COMMAND, static_cast<WPARAM>(commandId), static_cast<LPARAM>(code));
    return 1;
}

VRHCCustomColorDialog::VRHCCustomColorDialog(qfCWindow* parent, VRHCGame& game)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_CUSTOM_COLOR), parent, nullptr), game(game)
{
    // The dialog edits copies, so cancelling leaves the table as it was. Without a table, or for a
    // null entry, the working record keeps its initial value.
    for (int s = 0; s < CustomColorTable::ENTRIES; ++s)
        if (const CustomColorRecord* entry = game.customColors ? game.customColors->GetEntry(s) : nullptr)
            working[s] = *entry;
    LoadPlain(landBase, "land48_base.bmp");
    // This copy stays unpainted, to restore the building from; the next two are surfaces whose
    // second cell is painted over for each preview.
    LoadPlain(pristineBuilding, "land48_build.bmp");
    LoadPlain(buildingSurface, "land48_build.bmp");
    LoadPlain(borderSurface, "land48_build.bmp");
    MakeSurface(preview, PICTURE, PICTURE);
    for (int s = 0; s < 12; ++s)
        MakeSlotPicture(s);
}

VRHCCustomColorDialog::~VRHCCustomColorDialog() = default;

// Uses the applied colour in the working copy, which must therefore be filled first. If the file
// does not load, the swatch keeps a surface with nothing copied to it.
void VRHCCustomColorDialog::MakeSlotPicture(int s)
{
    slotPictures[s] = std::make_unique<qfCBitmap>();
    MakeSurface(*slotPictures[s], PICTURE, PICTURE);
    if (auto turned = LoadTurned(PictureFileOf(s), working[s]))
        slotPictures[s]->BlitFrom(0, 0, turned->GetHandle(), {0, 0, PICTURE, PICTURE});
}

HWND VRHCCustomColorDialog::PanelItem(int id) const { return GetDlgItem(panel->GetHandle(), id); }

void VRHCCustomColorDialog::Redraw(int id) const
{
    // Ids from the first label up to the unit preview are children of the panel, the others of the
    // dialog itself; GetDlgItem finds direct children only.
    HWND item = id >= CCD_FIRST_LABEL && id < CCD_UNIT_PREVIEW ? PanelItem(id) : GetDlgItem(handle, id);
    InvalidateRect(item, nullptr, FALSE);
}

int VRHCCustomColorDialog::OnInitDialog()
{
    // The size is set first, because the window rectangle read below is used for the move.
    SetClientSize(handle, 530, 246);
    POINT corner{50, 100};
    ClientToScreen(OwnerHandle(parent), &corner);
    RECT frame{};
    GetWindowRect(handle, &frame);
    MoveInWorkArea(corner.x, corner.y, frame.right - frame.left, frame.bottom - frame.top, TRUE, WAF_WHOLE);
    SetWindowTextA(handle, "色のカスタマイズ");
    HFONT big = game.GetFont(4);
    HFONT small = game.GetFont(6);
    HWND tabs = MakeControl(handle, WC_TABCONTROLA, "", TCS_FOCUSNEVER | WS_CLIPSIBLINGS, 0, 0, 304, 208, CCD_TABS, big);
    const char* titles[] = {"部隊/建物/国境線", "迎撃/ECM"};
    for (int t = 0; t < 2; ++t) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(titles[t]);
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(t), reinterpret_cast<LPARAM>(&item));
    }
    panel = new VRHCCustomColorWindow(this, CCD_PANEL, 4, 24, 296, 180);
    for (int n = 0; n < 8; ++n) {
        HWND label = MakeControl(panel->GetHandle(), "Static", "", SS_CENTER, 0, 0, 64, 12, CCD_FIRST_LABEL + n, small);
        ShowWindow(label, SW_HIDE);
        swatches[n] = new VRHCColorSwatchButton(panel, CCD_FIRST_SWATCH + n, 0, 0, &landBase);
    }
    const qfCBitmap* backgrounds[3] = {&landBase, &buildingSurface, &borderSurface};
    for (int i = 0; i < 3; ++i) {
        previews[i] = new VRHCColorSwatchButton(this, CCD_UNIT_PREVIEW + i, 312 + 64 * i, 24, backgrounds[i]);
        // Disabled so that the previews cannot be clicked; they still draw themselves.
        EnableWindow(previews[i]->GetHandle(), FALSE);
        ShowWindow(previews[i]->GetHandle(), SW_SHOW);
    }
    previews[0]->picture = &preview;
    HWND trackbar = MakeControl(handle, TRACKBAR_CLASSA, "", TBS_AUTOTICKS | WS_TABSTOP, 312, 92, 180, 20, CCD_TRACKBAR,
                                small);
    // The slider covers a full turn in degrees, with a tick every 15, which makes 24 steps.
    SendMessageA(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 360));
    SendMessageA(trackbar, TBM_SETTICFREQ, 15, 0);
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT, 492, 92,
                                28, 20, handle, reinterpret_cast<HMENU>(static_cast<INT_PTR>(CCD_EDIT)), nullptr,
                                nullptr);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(small), FALSE);
    // Three digits still allow up to 999, so the change handler limits the value to 360.
    SendMessageA(edit, EM_LIMITTEXT, 3, 0);
    (new qfCEdit(this, CCD_EDIT))->SetAllowedChars("0123456789");
    MakeControl(handle, "Button", "初期化", BS_PUSHBUTTON | WS_TABSTOP, 346, 120, 80, 20, CCD_RESET, small);
    MakeControl(handle, "Button", "適用", BS_PUSHBUTTON | WS_TABSTOP, 442, 120, 80, 20, CCD_APPLY, small);
    MakeControl(handle, "Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 346, 216, 80, 22, CCD_OK, big);
    MakeControl(handle, "Button", "ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 442, 216, 80, 22, CCD_CANCEL, big);
    // Comes last because it fills the slider, the number field and the previews, which all have to
    // exist by then.
    LayOutTab();
    return 1;
}

// Hides everything, then places the current tab's swatches: eight in four columns, or four in two.
// On the first tab n = 5 gives slot 9, its label at x = 8 + 72 = 80 and y = 8 + 86 = 94, and its
// swatch 14 pixels lower.
void VRHCCustomColorDialog::LayOutTab()
{
    // Children made later lie below the earlier ones: the panel is lifted over the tab control.
    SetWindowPos(panel->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    for (int n = 0; n < 8; ++n) {
        ShowWindow(PanelItem(CCD_FIRST_LABEL + n), SW_HIDE);
        ShowWindow(swatches[n]->GetHandle(), SW_HIDE);
    }
    const bool areas = tab == 1;
    // On the second tab the building and border previews keep only their empty button frame.
    previews[1]->drawBackground = previews[2]->drawBackground = !areas;
    const int shown = areas ? 4 : 8;
    const int columns = areas ? 2 : 4;
    for (int n = 0; n < shown; ++n) {
        const int s = areas ? n : n + 4;
        const int px = 8 + 72 * (n % columns);
        const int py = 8 + 86 * (n / columns);
        HWND label = PanelItem(CCD_FIRST_LABEL + n);
        SetWindowTextA(label, areas ? areaLabels[n] : GetSideColorName(n));
        SetWindowPos(label, nullptr, px, py, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        swatches[n]->picture = slotPictures[s].get();
        swatches[n]->heldPushed = s == slot;
        SetWindowPos(swatches[n]->GetHandle(), nullptr, px, py + 14, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    SelectSlot(slot);
}

// Loads the slot's applied colour for tuning, which drops any hue that was tuned but not applied.
// The slot has to belong to the current tab.
void VRHCCustomColorDialog::SelectSlot(int s)
{
    slot = s;
    edited = working[s];
    const int first = tab == 1 ? 0 : 4;
    for (int n = 0; n < 8; ++n) {
        swatches[n]->heldPushed = first + n == s && (tab == 0 || n < 4);
        InvalidateRect(swatches[n]->GetHandle(), nullptr, FALSE);
    }
    // The previews show the slot's own hue, the building and border ones too, not the last one edited.
    UpdatePreviews();
    SetHue(edited.angle);
}

void VRHCCustomColorDialog::SetHue(int angle)
{
    // Setting the text sends EN_CHANGE at once; with the flag off, the handler does not take it
    // for typing.
    ready = false;
    SendDlgItemMessageA(handle, CCD_TRACKBAR, TBM_SETPOS, TRUE, angle);
    SetDlgItemInt(handle, CCD_EDIT, static_cast<UINT>(angle), FALSE);
    ready = true;
}

// Repaints the previews from the record being tuned. A file that does not load leaves the unit
// preview as it was, while building and border fall back to their plain picture.
void VRHCCustomColorDialog::UpdatePreviews()
{
    if (auto turned = LoadTurned(PictureFileOf(slot), edited))
        preview.BlitFrom(0, 0, turned->GetHandle(), {0, 0, PICTURE, PICTURE});
    Redraw(CCD_UNIT_PREVIEW);
    if (tab != 0)
        return;
    if (!buildingSurface.IsEmpty() && !pristineBuilding.IsEmpty()) {
        // The plain building goes in first, then the turned layer from the row below it, with the
        // key colour left out.
        buildingSurface.BlitFrom(48, 0, pristineBuilding.GetHandle(), {0, 0, PICTURE, PICTURE});
        if (auto turned = LoadTurned("land48_build.bmp", edited))
            buildingSurface.BlitFromTransparent(48, 0, turned->GetHandle(), {0, 48, PICTURE, 96}, KEY);
    }
    Redraw(CCD_BUILDING_PREVIEW);
    if (!borderSurface.IsEmpty() && !landBase.IsEmpty()) {
        borderSurface.BlitFrom(48, 0, landBase.GetHandle(), {48, 0, 96, PICTURE});
        // Six pieces from the row at y = 144 are laid over the same land cell; the last, piece 5,
        // comes from x 240 to 288.
        if (auto turned = LoadTurned("border48.bmp", edited))
            for (int piece = 0; piece < 6; ++piece)
                borderSurface.BlitFromTransparent(48, 0, turned->GetHandle(),
                                                  {48 * piece, 144, 48 * piece + PICTURE, 192}, KEY);
    }
    Redraw(CCD_BORDER_PREVIEW);
}

int VRHCCustomColorDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    // A swatch button serves both tabs, so its number becomes a slot by the tab: button 2 is slot
    // 2 on the second tab and slot 6 on the first.
    if (id >= CCD_FIRST_SWATCH && id < CCD_FIRST_SWATCH + 8) {
        const int n = id - CCD_FIRST_SWATCH;
        if (tab == 1 && n < 4)
            SelectSlot(n);
        else if (tab == 0)
            SelectSlot(n + 4);
        return 1;
    }
    switch (id) {
    case CCD_OK:
        if (game.customColors) {
            // Writes the applied colours of all slots; a hue still being tuned is not among them.
            for (int s = 0; s < CustomColorTable::ENTRIES; ++s)
                game.customColors->SetEntry(s, working[s]);
            try {
                game.customColors->Save();
            } catch (qfCError* error) {
                delete error;
                // A failed save only warns: the dialog still ends with OK and the new colours stay
                // in the table in memory.
                ShowMessageBox(handle, "色の設定を保存できませんでした。", "警告", MB_OK | MB_ICONWARNING);
            }
        }
        End(1);
        return 1;
    case CCD_CANCEL:
    case IDCANCEL:
        End(0);
        return 1;
    case CCD_EDIT: {
        // Only text typed by the user goes on; changes made by the dialog itself arrive with the
        // flag off.
        if (code != EN_CHANGE || !ready)
            return 1;
        char text[16] = "";
        GetDlgItemTextA(handle, CCD_EDIT, text, sizeof text);
        // An empty field reads as 0, so clearing it turns the hue to 0 without writing a digit
        // into it.
        int value = static_cast<int>(std::strtol(text, nullptr, 10));
        ready = false;
        if (value < 0) {
            value = 0;
            SetDlgItemTextA(handle, CCD_EDIT, "0");
        } else if (value > 360) {
            // For 999 the field itself is rewritten to 360; values in range leave the text as
            // typed.
            value = 360;
            SetDlgItemTextA(handle, CCD_EDIT, "360");
        }
        SendDlgItemMessageA(handle, CCD_TRACKBAR, TBM_SETPOS, TRUE, value);
        ready = true;
        edited.angle = static_cast<int16_t>(value);
        UpdatePreviews();
        return 1;
    }
    // Resets only the record being tuned, so the default still has to be applied before OK keeps
    // it.
    case CCD_RESET:
        edited = CustomColorTable::GetDefault(slot);
        UpdatePreviews();
        SetHue(edited.angle);
        return 1;
    case CCD_APPLY: {
        working[slot] = edited;
        // The preview already holds the turned picture, so it is copied instead of loading the
        // file again.
        slotPictures[slot]->BlitFrom(0, 0, preview.GetHandle(), {0, 0, PICTURE, PICTURE});
        const int n = slot < 4 ? slot : slot - 4;
        InvalidateRect(swatches[n]->GetHandle(), nullptr, FALSE);
        return 1;
    }
    default:
        return 0;
    }
}

int VRHCCustomColorDialog::OnNotify(WindowMessageRecord&, WPARAM, NMHDR* header)
{
    if (header && header->idFrom == CCD_TABS && header->code == TCN_SELCHANGE) {
        const int shown = static_cast<int>(SendDlgItemMessageA(handle, CCD_TABS, TCM_GETCURSEL, 0, 0));
        if (shown != tab && (shown == 0 || shown == 1)) {
            tab = shown;
            // Chosen before the layout, which selects this slot again; an old slot would belong to
            // the other tab.
            slot = tab == 1 ? 0 : 4;
            LayOutTab();
            InvalidateRect(panel->GetHandle(), nullptr, TRUE);
            // The preview update returns early on the second tab, so these two are redrawn here to
            // lose their pictures.
            Redraw(CCD_BUILDING_PREVIEW);
            Redraw(CCD_BORDER_PREVIEW);
        }
        return 1;
    }
    return 0;
}

int VRHCCustomColorDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_CLOSE:
        End(0);
        return 1;
    case WM_HSCROLL:
        // The end of a drag is skipped because the position was already taken from the earlier
        // messages.
        if (reinterpret_cast<HWND>(message.lParam) == GetDlgItem(handle, CCD_TRACKBAR) && ready &&
            LOWORD(message.wParam) != TB_ENDTRACK) {
            const int value = static_cast<int>(SendDlgItemMessageA(handle, CCD_TRACKBAR, TBM_GETPOS, 0, 0));
            edited.angle = static_cast<int16_t>(value);
            ready = false;
            SetDlgItemInt(handle, CCD_EDIT, static_cast<UINT>(value), FALSE);
            ready = true;
            UpdatePreviews();
        }
        return 1;
    default:
        return HandlePageWindowMessage(*this, message) ? 1 : 0;
    }
}

// True only after OK; cancelling or closing the window ends with 0.
bool RunCustomColorDialog(qfCWindow* owner, VRHCGame& game)
{
    VRHCCustomColorDialog dialog(owner, game);
    dialog.ShowModal();
    return dialog.GetResult() == 1;
}
