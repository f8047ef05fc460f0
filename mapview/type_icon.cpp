// Weapon-type icons from category.bmp.
#include "type_icon.h"
#include "bitmap.h"
#include "game.h"
#include "interface_graphics.h"

// Copies one 16 x 16 cell of the shared category sheet to the target, after checking the cell
// against the bitmap's real size.
void DrawTypeIcon16(const VRHCGame& game, HDC dc, int x, int y, int weaponId, int country)
{
    const WeaponRecord* weapon = game.GetWeapon(weaponId);
    qfCBitmap* sheet = game.GetInterfaceBitmap(IB_CATEGORY);
    if (!weapon || !sheet || sheet->IsEmpty())
        return;
    const int column = weapon->GetWeaponTypeWithForm(true);
    // Country 0 reads the row at y 16, since row 0 is kept for any country number out of range.
    const int row = country >= 0 && country < COUNTRY_COUNT ? country + 1 : 0;
    BITMAP info{};
    GetObjectA(sheet->GetHandle(), sizeof info, &info);
    // A number outside the sheet (damaged data) draws nothing.
    if (column < 0 || 16 * (column + 1) > info.bmWidth || 16 * (row + 1) > info.bmHeight)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, sheet->GetHandle());
    BitBlt(dc, x, y, 16, 16, source, 16 * column, 16 * row, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so the shared sheet is released here
    // for the next draw.
    SelectObject(source, old);
    DeleteDC(source);
}
