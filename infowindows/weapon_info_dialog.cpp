// The weapon detail window.
#include "weapon_info_dialog.h"
#include "armament_table.h"
#include "game.h"
#include "interface_graphics.h"
#include "app.h"
#include "info_panel_window.h"
#include "resource.h"
#include "scroll.h"
#include "skin_button.h"
#include "weapon_stat_painters.h"
#include "work_area.h"
#include <algorithm>

namespace {

// Paints all of a weapon's details into one bitmap, composed, from which the window is drawn.
// Commands change shownId, pack or view; Recompose then reloads the background and paints the
// figures, and the description is drawn over that. listId keeps the place in the game's shared
// production list, while shownId may move to the transformed form. The window does not close
// itself: it posts its key to the parent and waits for it to act.
constexpr int CLIENT_WIDTH = 720;
constexpr int CLIENT_HEIGHT = 608;
constexpr int DESCRIPTION_PAGE = 10;
// Ends at x = 686, where TRACK_AREA begins, so redrawing the text does not invalidate the scroll
// bar.
constexpr RECT DESCRIPTION_AREA{440, 32, 686, 240};
constexpr RECT TRACK_AREA{686, 50, 706, 222};

// First bytes of two-byte Shift-JIS characters; 0xA1 to 0xDF between the ranges are one-byte
// katakana. The parameter must be unsigned, since a signed char would be negative from 0x80 up.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The description's scroll bar: its track is the window's picture under it with the two arrows.
class VRHCWeaponScrollThumb : public qfCScrollThumb {
public:
    VRHCWeaponScrollThumb(qfCScrollControl* control, const qfCBitmap& parts)
        : qfCScrollThumb(control, 1, 20, 18, 24, false), parts(parts)
    {
    }
    void Draw(qfCDC& dc) override
    {
        if (parts.IsEmpty())
            return qfCScrollThumb::Draw(dc);
        RECT client{};
        GetClientRect(handle, &client);
        const int h = client.bottom;
        HBITMAP image = parts.GetHandle();
        // A thumb taller than its 24-pixel picture keeps the 8-pixel ends and stretches the
        // middle: at h = 40 the parts are 8, 24 and 8 high.
        if (h > 24) {
            dc.DrawBitmap(0, 0, image, {41, 0, 59, 8});
            dc.StretchBitmap({0, 8, 18, h - 8}, image, {41, 8, 59, 16});
            dc.DrawBitmap(0, h - 8, image, {41, 16, 59, 24});
        } else {
            // A shorter thumb joins the top of the picture to its bottom without stretching: h =
            // 15 takes rows 0 to 6 and then rows 16 to 23.
            const int a = h / 2;
            dc.DrawBitmap(0, 0, image, {41, 0, 59, a});
            dc.DrawBitmap(0, a, image, {41, 24 - (h - a), 59, 24});
        }
    }

private:
    // Refers to the dialog's scrollParts, which must outlive the thumb.
    const qfCBitmap& parts;
};

} // namespace

void FindListNeighbourIds(const std::vector<int32_t>& list, int weaponId, int formId, int& previous, int& next)
{
    // Set before the search, so an unlisted weapon leaves both at -1.
    previous = next = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        // The first match wins, whichever of the two ids it is. In {5, 9, 12} weapon 9 gives 5 and
        // 12, and weapon 5 gives -1 and 9.
        if (list[i] == weaponId || list[i] == formId) {
            previous = i > 0 ? list[i - 1] : -1;
            next = i + 1 < list.size() ? list[i + 1] : -1;
            return;
        }
    }
}

// "a\nb" counts 2, "a\n" 1 and an empty text 0. The result must agree with SplitDescriptionLines,
// because the scroll range comes from here and the drawn lines from there.
int CountDescriptionLines(const std::string& text)
{
    int lines = 0;
    bool open = false;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++lines;
            open = false;
            continue;
        }
        open = true;
        // Steps over the second byte so that it is not tested as a character of its own; a lead
        // byte at the very end merely ends the loop.
        if (IsLeadByte(c))
            ++i;
    }
    return lines + (open ? 1 : 0);
}

std::vector<std::string> SplitDescriptionLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            continue;
        }
        // Set before the CR is dropped: a last line holding only a CR still yields an empty line,
        // as CountDescriptionLines counts it.
        open = true;
        if (c == '\r')
            continue;
        line += text[i];
        // The second byte is read here, not just skipped, so it must lie within the text.
        if (IsLeadByte(c) && i + 1 < text.size())
            line += text[++i];
    }
    if (open)
        lines.push_back(line);
    return lines;
}

void ComposeWeaponPicture(const VRHCGame& game, DetailPicture& picture, const WeaponRecord& weapon, int pack, int view)
{
    picture.Compose(game, [&](HDC dc) {
        DrawWeaponHeader(game, dc, weapon, -1, false);
        if (view == 0)
            DrawWeaponAbilityBadges(game, dc, weapon);
        else
            DrawWeaponMoveCosts(game, dc, weapon);
        DrawWeaponPackStats(game, dc, pack, weapon, nullptr);
        const qfCBitmap* sheet = game.GetInterfaceBitmap(IB_INFO_BUTTONS);
        DrawArmamentTable(game, dc, pack, weapon, sheet ? sheet->GetHandle() : nullptr, 0, 264, 0);
    });
}

VRHCWeaponInfoDialog::VRHCWeaponInfoDialog(qfCWindow* owner, VRHCGame& game, int weaponId, int key,
                                           std::function<void(int, int)> reportWeapon)
    : qfCModelessDialog(MAKEINTRESOURCEA(IDD_WEAPON_INFO), owner, nullptr), game(game),
      reportWeapon(std::move(reportWeapon)), key(key), shownId(weaponId), listId(weaponId)
{
    theApp.AddModelessDialog(this);
    composed.Reload("info_heiki.bmp");
    LoadBmpFolderPicture(noDescription, "info_no.bmp");
    LoadBmpFolderPicture(scrollParts, "weapon_btn.bmp");
    // Copied while composed still holds the bare background; DrawDescription later lays this piece
    // over the old text to wipe it.
    if (!composed.IsEmpty()) {
        descriptionBackground.CreateCompatible(nullptr, 280, 208);
        descriptionBackground.BlitFrom(0, 0, composed.GetHandle(), {440, 32, 720, 240});
    }
}

// Looked up by id at each use; callers allow for a null result.
const WeaponRecord* VRHCWeaponInfoDialog::Shown() const { return game.GetWeapon(shownId); }

int VRHCWeaponInfoDialog::OnInitDialog()
{
    CentreDetailWindow(handle, parent ? parent->GetHandle() : nullptr, CLIENT_WIDTH, CLIENT_HEIGHT);
    // An initial pack beyond the table's packs falls back to pack 0. This comes before Recompose,
    // which paints the pack's figures.
    if (const WeaponRecord* weapon = Shown())
        pack = weapon->initialPack < ARMAMENT_PACKS ? weapon->initialPack : 0;
    Recompose();
    CreateDetailButtons(this, 56);
    scroll = new qfCScrollControl(this, DW_DESCRIPTION_SCROLL, TRACK_AREA.left, TRACK_AREA.top, 20, 172, false);
    // The track: the picture under the bar with the up arrow at the top and the down arrow at the end.
    trackPicture.CreateCompatible(nullptr, 20, 172);
    if (!composed.IsEmpty())
        trackPicture.BlitFrom(0, 0, composed.GetHandle(), TRACK_AREA);
    // The arrows are 20 pixels high, at 0 and at 152 of the 172-pixel bar; magenta pixels of the
    // picture stay transparent.
    if (!scrollParts.IsEmpty()) {
        trackPicture.BlitFromTransparent(0, 0, scrollParts.GetHandle(), {0, 0, 20, 20}, RGB(255, 0, 255));
        trackPicture.BlitFromTransparent(0, 152, scrollParts.GetHandle(), {20, 0, 40, 20}, RGB(255, 0, 255));
    }
    scroll->SetBackground(&trackPicture);
    scroll->SetThumb(new VRHCWeaponScrollThumb(scroll, scrollParts));
    // The thumb's path runs from 20 to 152, between the two arrows.
    scroll->SetTrack(RECT{1, 20, 19, 152});
    SelectViewButtons();
    UpdateButtons();
    // Needs the scroll bar to exist, since it sets the bar's range or hides it.
    UpdateDescription();
    PlaceDetailWindow(*this, "WeaponInfo");
    return 1;
}

// Starts from a fresh background, which also drops the description, so callers must draw that
// again afterwards. Invalidating the window is left to them too.
void VRHCWeaponInfoDialog::Recompose()
{
    if (!composed.Reload("info_heiki.bmp"))
        return;
    if (const WeaponRecord* weapon = Shown())
        ComposeWeaponPicture(game, composed, *weapon, pack, view);
}

void VRHCWeaponInfoDialog::SelectPack(int newPack)
{
    if (newPack == pack)
        return;
    pack = newPack;
    // The whole picture is composed again: the pack's figures, the table and the costs lie over a clean copy.
    Recompose();
    DrawDescription();
    // Only these areas and the description's, invalidated by DrawDescription, reach the screen. A
    // pack figure painted elsewhere would look stale until the next full repaint.
    for (const RECT& area : {RECT{12, 348, 436, 452}, RECT{456, 268, 698, 420}, RECT{8, 508, 712, 588}})
        InvalidateRect(handle, &area, FALSE);
    UpdateWindow(handle);
}

void VRHCWeaponInfoDialog::FindListNeighbours()
{
    // The list is shared with the rest of the game and may not have been built yet; the stored
    // type and sort key fill it, so stepping follows the same order.
    if (game.lists.production.empty()) {
        game.BuildProductionList(game.lists.productionType);
        game.SortProductionList(game.lists.productionSortKey, false);
    }
    const WeaponRecord* listed = game.GetWeapon(listId);
    // transformForm is stored one above the weapon id, with 0 for no form: 5 means weapon 4. The
    // -2 for no form is kept apart from the -1 that means no neighbour.
    const int form = listed && listed->transformForm ? listed->transformForm - 1 : -2;
    FindListNeighbourIds(game.lists.production, listId, form, previous, next);
}

void VRHCWeaponInfoDialog::UpdateButtons()
{
    // Refreshed first, because previous and next decide what the step buttons are told.
    FindListNeighbours();
    UpdateDetailButtons(game, handle, Shown(), previous != -1, next != -1, pack);
}

void VRHCWeaponInfoDialog::SelectViewButtons()
{
    if (view == 0)
        SelectButtonPair(handle, DW_BADGES_VIEW, DW_MOVE_COSTS_VIEW);
    else
        SelectButtonPair(handle, DW_MOVE_COSTS_VIEW, DW_BADGES_VIEW);
}

void VRHCWeaponInfoDialog::UpdateDescription()
{
    description.clear();
    if (const WeaponRecord* weapon = Shown())
        weapon->LoadDescription(description);
    lineCount = CountDescriptionLines(description);
    if (scroll) {
        if (lineCount > 0) {
            // Positions are line numbers from 0: 25 lines give the range 0 to 24 with a page of
            // 10. The position then returns to 0 so that a new text starts at its top.
            scroll->SetRange(0, lineCount - 1, DESCRIPTION_PAGE);
            scroll->SetPosition(0, false);
            ShowWindow(scroll->GetHandle(), SW_SHOW);
        } else {
            ShowWindow(scroll->GetHandle(), SW_HIDE);
        }
    }
    DrawDescription();
}

void VRHCWeaponInfoDialog::DrawDescription()
{
    if (composed.IsEmpty())
        return;
    if (lineCount > 0) {
        // Clamped at 0 because the position is used as an index into the lines.
        const int position = scroll ? std::max(0, scroll->GetPosition()) : 0;
        const std::vector<std::string> lines = SplitDescriptionLines(description);
        composed.Compose(game, [&](HDC dc) {
            // Without this the lines of the last scroll position would show through the new ones.
            if (!descriptionBackground.IsEmpty())
                qfCDC(dc).DrawBitmap(440, 32, descriptionBackground.GetHandle(), {0, 0, 280, 208});
            SelectObject(dc, game.GetFont(4));
            for (int k = position; k < position + DESCRIPTION_PAGE && k < static_cast<int>(lines.size()); ++k) {
                const int y = 56 + 16 * (k - position);
                RECT box{458, y, 682, y + 14};
                // DT_NOPREFIX keeps an ampersand in the text as a plain character.
                DrawTextA(dc, lines[static_cast<size_t>(k)].c_str(), -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            }
            SelectObject(dc, game.GetFont(6));
        });
    } else if (!noDescription.IsEmpty()) {
        // This picture covers the same 280 by 208 pixels as the background piece, so it also hides
        // the text of the weapon shown before.
        composed.Compose(game, [&](HDC dc) { qfCDC(dc).DrawBitmap(440, 32, noDescription.GetHandle(), {0, 0, 280, 208}); });
    }
    InvalidateRect(handle, &DESCRIPTION_AREA, FALSE);
}

// Posted, not sent, so the handler that asked for the close returns before the parent acts on it.
// The key tells the parent which window is meant; without a parent nothing happens.
void VRHCWeaponInfoDialog::RequestClose()
{
    if (parent)
        PostMessageA(parent->GetHandle(), UM_MAIN_CLOSE_WEAPON_INFO, static_cast<WPARAM>(key), 0);
}

int VRHCWeaponInfoDialog::OnCommand(WindowMessageRecord& message, int id, int)
{
    message.result = 0;
    // Tested ahead of the switch: the pack ids start at 1004 and DW_NEXT is 1008, so more than
    // four packs would swallow the step buttons.
    if (id >= DW_FIRST_PACK && id < DW_FIRST_PACK + ARMAMENT_PACKS) {
        // The pack buttons work as a group: the chosen one is set pressed and the others released.
        for (int i = 0; i < ARMAMENT_PACKS; ++i)
            if (HWND button = GetDlgItem(handle, DW_FIRST_PACK + i)) {
                SendMessageA(button, BM_SETSTATE, DW_FIRST_PACK + i == id, 0);
                InvalidateRect(button, nullptr, FALSE);
            }
        SelectPack(id - DW_FIRST_PACK);
        return 1;
    }
    switch (id) {
    case DW_CLOSE:
    case IDCANCEL:
        RequestClose();
        return 1;
    case DW_TRANSFORM: {
        // A form the catalogue does not hold leaves the window as it is.
        const WeaponRecord* weapon = Shown();
        const WeaponRecord* form = weapon ? FindTransformTarget(game, *weapon) : nullptr;
        if (!form)
            return 1;
        // The pack, the list weapon and the buttons stay as they were.
        shownId = weapon->transformForm - 1;
        Recompose();
        UpdateDescription();
        InvalidateRect(handle, nullptr, FALSE);
        return 1;
    }
    case DW_PREVIOUS:
    case DW_NEXT: {
        // Searched again because the shared list may have been sorted or rebuilt since the buttons
        // were last updated.
        FindListNeighbours();
        const int target = id == DW_PREVIOUS ? previous : next;
        const WeaponRecord* weapon = target != -1 ? game.GetWeapon(target) : nullptr;
        if (!weapon)
            return 1;
        // Both ids move together, so a step taken while a transformed form is shown starts from
        // the listed weapon and ends any such difference.
        shownId = listId = target;
        pack = weapon->initialPack < ARMAMENT_PACKS ? weapon->initialPack : 0;
        Recompose();
        // Must follow the change of listId, from which the new neighbours are found.
        UpdateButtons();
        UpdateDescription();
        InvalidateRect(handle, nullptr, FALSE);
        // Reached only after a completed step; switching to the transformed form does not report.
        if (reportWeapon)
            reportWeapon(key, shownId);
        return 1;
    }
    case DW_BADGES_VIEW:
    case DW_MOVE_COSTS_VIEW:
        view = id == DW_BADGES_VIEW ? 0 : 1;
        SelectViewButtons();
        Recompose();
        DrawDescription();
        InvalidateRect(handle, nullptr, FALSE);
        return 1;
    default:
        // Enter counts as handled, with nothing done.
        return id == IDOK;
    }
}

int VRHCWeaponInfoDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        // Saved here because the window handle is still valid during WM_DESTROY.
        SavePlacement("WeaponInfo");
        return 0;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        RequestClose();
        message.result = 0;
        return 1;
    case UM_SCROLL_POSITION:
        // Scrolling changes only the text, so the figures are not composed again; UpdateWindow
        // shows the new lines at once.
        if (message.wParam == DW_DESCRIPTION_SCROLL) {
            DrawDescription();
            UpdateWindow(handle);
        }
        return 1;
    case UM_CHILD_REBUILD:
    case UM_CHILD_REDRAW:
        // A weapon the map or the save carried goes with them.
        if (shownId >= WEAPON_CARRIED_FIRST && shownId < WEAPON_USER_FIRST) {
            RequestClose();
        } else {
            Recompose();
            DrawDescription();
            InvalidateRect(handle, nullptr, FALSE);
        }
        return 1;
    default:
        // The shared detail-window handler gets the message first, and the base class only what
        // that leaves.
        return HandleDetailWindowMessage(composed, handle, message) ? 1 : qfCModelessDialog::OnMessage(message);
    }
}
