// VRHCMapWindow: the map sheets, country-coloured ones composed from blue base pictures. A group is
// built beside the sheets in use and swapped in only when every picture of it was read, so a picture
// that cannot be read leaves the previous group whole.
#include "map_window.h"
#include "bitmap.h"
#include "custom_colors.h"
#include "data_path.h"
#include "directdraw.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "hex_grids.h"
#include "map_sheets.h"
#include "recolor.h"
#include "text.h"
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The top byte 02 is what PALETTERGB sets; the lower bytes run blue, green, red. The GDI calls
// below use plain RGB(255, 0, 255), the same magenta without that byte.
constexpr COLORREF MAGENTA_KEY = 0x02FF00FF;   // palette-relative colours
constexpr COLORREF RED_KEY = 0x020000FF;
constexpr COLORREF BLACK_KEY = 0x02000000;
constexpr int OVERLAY_ROWS = 4;
constexpr int OVERLAY_PIECES = 28;
// Eight countries and one further band. ComposeBorders indexes a list of COUNTRY_COUNT + 1
// pictures with it, so the two constants must change together.
constexpr int BANDS = 9;
// Also the stride of the picture numbers: 31 + 99 x 8 countries = 823, which is SH_BORDERS.
// Country 7 with picture 99 gives 31 + 693 + 98 = 822, the last free number.
constexpr int UNIT_PICTURE_FILES = 99;
// Picture numbers below this get no sheet of their own in LoadWeaponPictureSheet.
constexpr int OWN_PICTURE_NUMBER = 20000;

std::string DataFile(const std::string& name, int folder = DF_BMP)
{
    std::string path;
    return BuildDataPath(path, name.c_str(), folder);
}

// A picture loaded with its hue rotated by a custom colour entry (the default before the table exists).
std::unique_ptr<qfCBitmap> LoadRecoloured(const std::string& path, const CustomColorTable* table, int entry)
{
    // Starting from the default covers both a missing table and a table that has no record for
    // this entry.
    CustomColorRecord colour = CustomColorTable::GetDefault(entry);
    if (table) {
        if (const CustomColorRecord* stored = const_cast<CustomColorTable*>(table)->GetEntry(entry))
            colour = *stored;
    }
    auto picture = std::make_unique<VRHCRecolorFilter>(colour.angle, colour.value2, colour.value3, RM_ROTATE_HUE);
    // A read error leaves through the caller, whose SheetGroup then drops what it had staged.
    picture->LoadFromFile(path.c_str(), 0);
    return picture;
}

std::unique_ptr<qfCBitmap> LoadFiltered(const std::string& path, int angle, int mode)
{
    auto picture = std::make_unique<VRHCRecolorFilter>(angle, 0, 0, mode);
    picture->LoadFromFile(path.c_str(), 0);
    return picture;
}

// The sheets of one group, made under staging numbers and swapped in together.
class SheetGroup {
public:
    explicit SheetGroup(qfCDirectDraw& surfaces) : surfaces(surfaces) {}
    // Runs on an exception too, which is how a failed load discards its half-built sheets. After
    // Commit the list is empty and nothing is removed.
    ~SheetGroup()
    {
        for (int id : staged)
            surfaces.RemoveSurface(Staged(id));
    }

    // A keyed picture; with a cell size, its blits copy only the drawn box of each cell.
    void Image(int id, const std::string& name, COLORREF key, int cell = 0)
    {
        // Noted before the surface is made, so that the destructor also covers a picture that
        // fails while loading.
        staged.push_back(id);
        surfaces.AddImageSurfaceWithKey(DataFile(name).c_str(), Staged(id), key, nullptr, nullptr, 0);
        if (cell > 0)
            surfaces.FindKeyedCellBounds(Staged(id), cell, cell);
    }

    // A keyed sheet filled with the key colour, ready for composing.
    void Blank(int id, int width, int height)
    {
        staged.push_back(id);
        surfaces.AddBlankSurfaceWithKey(Staged(id), width, height, MAGENTA_KEY);
        // The DC has to be released again before the sheet can be blitted from, hence the strict
        // pairing with ReleaseSurfaceDC.
        HDC dc = surfaces.GetSurfaceDC(Staged(id));
        if (!dc)
            return;
        RECT all{0, 0, width, height};
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(dc, &all, magenta);
        DeleteObject(magenta);
        surfaces.ReleaseSurfaceDC(Staged(id), dc);
    }

    // Copies a part of a picture into a staged sheet at (x, y), keyed leaving magenta out.
    void Copy(int id, int x, int y, const qfCBitmap& picture, RECT part, bool keyed)
    {
        const SIZE size = picture.GetSize();
        // Only the right and bottom edges are cut to the picture, so callers must pass a left and
        // top of zero or more. A row below the end of a short picture comes out empty and leaves
        // the key colour in the sheet.
        part.right = std::min<LONG>(part.right, size.cx);
        part.bottom = std::min<LONG>(part.bottom, size.cy);
        if (part.right <= part.left || part.bottom <= part.top)
            return;
        HDC target = surfaces.GetSurfaceDC(Staged(id));
        if (!target)
            return;
        HDC source = CreateCompatibleDC(target);
        HGDIOBJ previous = SelectObject(source, picture.GetHandle());
        const int w = part.right - part.left;
        const int h = part.bottom - part.top;
        if (keyed)
            TransparentBlt(target, x, y, w, h, source, part.left, part.top, w, h, RGB(255, 0, 255));
        else
            BitBlt(target, x, y, w, h, source, part.left, part.top, SRCCOPY);
        // A bitmap can be selected into one DC at a time. Putting the old one back frees the
        // picture for the next Copy, and the compose functions copy from the same picture
        // repeatedly.
        SelectObject(source, previous);
        DeleteDC(source);
        surfaces.ReleaseSurfaceDC(Staged(id), target);
    }

    // Removes the sheets replaced (and the extra ones named) and gives the staged sheets their numbers.
    void Commit(const std::vector<int>& alsoRemoved = {})
    {
        // Safe to name numbers that are staged as well: the new sheets still carry their negative
        // numbers here and are not hit.
        for (int id : alsoRemoved)
            surfaces.RemoveSurface(id);
        for (int id : staged) {
            // The old sheet goes before the new one takes its number; the other way round, two
            // surfaces would share the number and the removal could hit the new one.
            surfaces.RemoveSurface(id);
            if (qfCDDSurface* surface = surfaces.GetSurface(Staged(id)))
                surface->id = id;
        }
        // Ownership passes to the live numbers; without this the destructor would work through the
        // list again.
        staged.clear();
    }

private:
    // Negative, so that removing every sheet from a number up never reaches a staged one.
    static int Staged(int id) { return -1 - id; }

    qfCDirectDraw& surfaces;
    // Holds the final numbers; Staged() turns them into the temporary ones, 0 into -1 and 17 into
    // -18.
    std::vector<int> staged;
};

// The angle of colour band h: 0 for no owner, the custom colour of country h - 1 otherwise.
int BandEntry(int band)
{
    // Called for bands from 1 up. Band 1 is country 0 and gives entry 4, the same entry as the c +
    // 4 used where pictures are loaded per country. Entries 0 to 3 colour the rows of the overlay
    // sheet.
    return band + 3;
}

// The picture in each colour band: band 0 as drawn, band h in the colour of country h - 1.
std::vector<std::unique_ptr<qfCBitmap>> LoadColourBands(const std::string& path, const CustomColorTable* colours)
{
    std::vector<std::unique_ptr<qfCBitmap>> bands;
    // Pushed first so that the index in the list equals the band number.
    bands.push_back(LoadFiltered(path, 0, RM_ROTATE_HUE));
    for (int h = 1; h < BANDS; ++h)
        bands.push_back(LoadRecoloured(path, colours, BandEntry(h)));
    return bands;
}

// The picture has four rows: 0 and 2 are bases, 1 and 3 are the marks laid over them in the
// owner's colour. The sheet holds nine bands made from rows 0 and 1, then nine made from rows 2
// and 3. With d = 32 and h = 3, y = 96 gets source row 0 plain and row 1 recoloured on top; y =
// 384 gets rows 2 and 3 in the same way.
void ComposeBuildings(SheetGroup& group, int id, const std::string& name, int d, const CustomColorTable* colours)
{
    const std::string path = DataFile(name);
    const auto plain = LoadFiltered(path, 0, RM_KEEP);
    const auto bands = LoadColourBands(path, colours);
    group.Blank(id, 27 * d, 18 * d);
    for (int h = 0; h < BANDS; ++h) {
        // Band 0 has no marks: it lays its own base row over itself, which keeps one path for
        // owned and unowned bands.
        const int marks = h == 0 ? 0 : 1;
        // The opaque base must come first, since it would wipe out marks already drawn. The keyed
        // copy after it lets the base show through the magenta.
        group.Copy(id, 0, h * d, *plain, RECT{0, 0, 27 * d, d}, false);
        group.Copy(id, 0, h * d, *bands[h], RECT{0, marks * d, 27 * d, marks * d + d}, true);
        group.Copy(id, 0, 9 * d + h * d, *plain, RECT{0, 2 * d, 27 * d, 3 * d}, false);
        group.Copy(id, 0, 9 * d + h * d, *bands[h], RECT{0, (2 + marks) * d, 27 * d, (3 + marks) * d}, true);
    }
}

// Here a row is complete in itself, so one opaque copy per band is enough. Band 0 takes rows 0 and
// 2, the owned bands rows 1 and 3 in their colour. With d = 16 and h = 2, source y 16 goes to y 32
// and source y 48 goes to y 176.
void ComposeBridges(SheetGroup& group, int id, int temporaryId, const std::string& name, int d,
                    const CustomColorTable* colours)
{
    const std::string path = DataFile(name);
    const auto plain = LoadFiltered(path, 0, RM_KEEP);
    const auto bands = LoadColourBands(path, colours);
    group.Blank(id, 9 * d, 18 * d);
    for (int h = 0; h < BANDS; ++h) {
        const int row = h == 0 ? 0 : 1;
        group.Copy(id, 0, h * d, *bands[h], RECT{0, row * d, 9 * d, row * d + d}, false);
        group.Copy(id, 0, 9 * d + h * d, *bands[h], RECT{0, (2 + row) * d, 9 * d, (3 + row) * d}, false);
    }
    // Rows 4 and 5 of the same picture become a separate sheet in their drawn colours, without
    // owner bands.
    group.Blank(temporaryId, 9 * d, 2 * d);
    group.Copy(temporaryId, 0, 0, *plain, RECT{0, 4 * d, 9 * d, 6 * d}, false);
}

// The band order differs from the building and bridge sheets: band c belongs to country c itself,
// and the grey one comes last as band 8. A band is four cells high, so country 2 at d = 32 starts
// at y = 256.
void ComposeBorders(SheetGroup& group, int d, const CustomColorTable* colours)
{
    const std::string path = DataFile(FormatText("border%d.bmp", d));
    std::vector<std::unique_ptr<qfCBitmap>> bands;
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        bands.push_back(LoadRecoloured(path, colours, c + 4));
    bands.push_back(LoadFiltered(path, 0, RM_GREY_OUT));
    group.Blank(SH_BORDERS, 6 * d, 36 * d);
    for (int band = 0; band < BANDS; ++band)
        group.Copy(SH_BORDERS, 0, 4 * d * band, *bands[band], RECT{0, 0, 6 * d, 4 * d}, false);
}

void ComposeMines(SheetGroup& group, int d)
{
    const auto mines = LoadFiltered(DataFile("jirai.bmp"), 0, RM_KEEP);
    // One picture holds the three sizes side by side, two cells each: 48-pixel cells at x 0 to 96,
    // 32-pixel cells at 96 to 160 and 16-pixel cells at 160 to 192.
    const int left = d == 16 ? 160 : d == 32 ? 96 : 0;
    group.Blank(SH_MINES, 2 * d, d);
    group.Copy(SH_MINES, 0, 0, *mines, RECT{left, 0, left + 2 * d, d}, false);
}

// The index is not checked, so callers must stay below COUNTRY_COUNT. The unit sheets for 16-pixel
// hexes are built without asking this.
bool CountryHasUnitSheets(const VRHCGame& game, int country)
{
    const CountryRecord& record = game.countryTables.countries[country];
    return record.control != 0 && record.status == 1;
}

} // namespace

// Cell size in pixels; it goes into the file names and scales the source rectangles, so a zoom
// change requires the sheets to be loaded again.
int VRHCMapWindow::CurrentHexSize() const
{
    return Geometry().d;
}

// Requires existing surfaces, which it does not test. A group of one sheet still gives the swap:
// the old sheet stays when the picture cannot be read.
void VRHCMapWindow::LoadPlainSheet(int id, const char* name, COLORREF key)
{
    SheetGroup group(*surfaces);
    group.Image(id, name, key);
    group.Commit();
}

void VRHCMapWindow::LoadOverlaySheet()
{
    VRHCGame* game = GetGame();
    if (!surfaces || !game)
        return;
    // Done first and outside the group below, so an unreadable ecmint picture does not keep it
    // from being called.
    LoadAnalysisSheet();
    const int d = CurrentHexSize();
    std::vector<std::unique_ptr<qfCBitmap>> rows;
    // Files are numbered from 1, rows and colour entries from 0: file 1 fills row 0 with entry 0.
    for (int k = 1; k <= OVERLAY_ROWS; ++k)
        rows.push_back(LoadRecoloured(DataFile(FormatText("ecmint%d_%d.bmp", d, k)), game->customColors.get(), k - 1));
    SheetGroup group(*surfaces);
    group.Blank(OVERLAY_SHEET, OVERLAY_PIECES * d, OVERLAY_ROWS * d);
    for (int k = 0; k < OVERLAY_ROWS; ++k)
        group.Copy(OVERLAY_SHEET, 0, k * d, *rows[k], RECT{0, 0, OVERLAY_PIECES * d, d}, false);
    group.Commit();
}

// Skips the work when the variant is already loaded, unless forced. The variant says nothing about
// hex size or country colours, so a change of those needs force.
void VRHCMapWindow::LoadTerrainSheets(int variant, bool force)
{
    VRHCGame* game = GetGame();
    if (!surfaces || !game || (!force && variant == loadedSheetVariant))
        return;
    const int d = CurrentHexSize();
    // The night suffix goes last: at d = 32 the names are land32_base.bmp and land32_basen.bmp,
    // and with fog land32_base_d.bmp and land32_base_dn.bmp.
    const char* n = variant ? "n" : "";
    const CustomColorTable* colours = game->customColors.get();
    SheetGroup group(*surfaces);
    group.Image(SH_TERRAIN, FormatText("land%d_base%s.bmp", d, n), MAGENTA_KEY);
    if (d == 48) {
        group.Image(SH_JOINS, FormatText("hex_mask%s.bmp", n), MAGENTA_KEY, d);
        group.Image(SH_JOINS_FOG, FormatText("hex_mask_d%s.bmp", n), MAGENTA_KEY, d);
    }
    ComposeBuildings(group, SH_BUILDINGS, FormatText("land%d_build%s.bmp", d, n), d, colours);
    ComposeBridges(group, SH_BRIDGES, SH_TEMP_BRIDGES, FormatText("bridge%d%s.bmp", d, n), d, colours);
    group.Image(SH_TERRAIN_FOG, FormatText("land%d_base_d%s.bmp", d, n), MAGENTA_KEY);
    ComposeBuildings(group, SH_BUILDINGS_FOG, FormatText("land%d_build_d%s.bmp", d, n), d, colours);
    ComposeBridges(group, SH_BRIDGES_FOG, SH_TEMP_BRIDGES_FOG, FormatText("bridge%d_d%s.bmp", d, n), d, colours);
    group.Image(SH_ROADS, FormatText("road_%d%s.bmp", d, n), MAGENTA_KEY, d);
    group.Image(SH_SHORE, FormatText("beach%d%s.bmp", d, n), MAGENTA_KEY, d);
    group.Image(SH_SHORE_FOG, FormatText("beach%d_d%s.bmp", d, n), MAGENTA_KEY, d);
    ComposeBorders(group, d, colours);
    ComposeMines(group, d);
    // The join masks exist at the largest size only; smaller sizes drop those of an earlier zoom.
    group.Commit(d == 48 ? std::vector<int>{} : std::vector<int>{SH_JOINS, SH_JOINS_FOG});
    // Reached only after the swap, so after a failed load this still names the variant of the
    // sheets in use.
    loadedSheetVariant = static_cast<BYTE>(variant);
}

int VRHCMapWindow::CurrentNightVariant() const
{
    VRHCGame* game = GetGame();
    // Night pictures need both the setting and a night turn; without a game the day variant is
    // used.
    return game && game->settings.stageNight && game->IsNightTurn() ? 1 : 0;
}

void VRHCMapWindow::ReloadTerrainSheets(bool redraw)
{
    LoadTerrainSheets(CurrentNightVariant(), false);
    // The redraw happens even if the load above was skipped because the variant had not changed.
    if (redraw) {
        if (VRHCGame* game = GetGame(); game && game->hexBitGrid)
            game->hexBitGrid->SetAll();
        Refresh();
    }
}

void VRHCMapWindow::UpdateNightSheets()
{
    // Posted rather than called, so the reload runs from the message loop and not in the middle of
    // the caller's work.
    if (CurrentNightVariant() != loadedSheetVariant)
        PostMessageA(handle, UM_MAP_RELOAD_SHEETS, 1, 0);
}

void VRHCMapWindow::LoadEffectSheets()
{
    if (!surfaces)
        return;
    const int d = CurrentHexSize();
    SheetGroup group(*surfaces);
    group.Image(SH_EFFECTS, FormatText("effect_%d.bmp", d), MAGENTA_KEY);
    group.Image(SH_LEVEL_ICONS, FormatText("Lvicon_%d.bmp", d), MAGENTA_KEY);
    group.Image(SH_AREA_BOMB, FormatText("megabomb_%d.bmp", d), MAGENTA_KEY);
    group.Image(SH_SUPPLY, FormatText("hokyu%d.bmp", d), MAGENTA_KEY);
    group.Image(SH_SUPPLY_LINKS, FormatText("hokyu_build%d.bmp", d), MAGENTA_KEY);
    group.Image(SH_PILLBOX, "tochika.bmp", MAGENTA_KEY);
    group.Commit();
    // Forced with the unchanged variant, because the hex size may differ from the one the terrain
    // was loaded for. The effect sheets are already swapped in, so a terrain failure does not undo
    // them.
    LoadTerrainSheets(loadedSheetVariant, true);
}

// Builds one of three layouts: two shared sheets at 16 pixels, one sheet per country and picture
// file when unit icons are on, or one shared sheet of type icons otherwise. The commit clears the
// numbers of all three, so nothing of the previous layout remains.
void VRHCMapWindow::LoadUnitSheets()
{
    VRHCGame* game = GetGame();
    if (!surfaces || !game)
        return;
    const int d = CurrentHexSize();
    const CustomColorTable* colours = game->customColors.get();
    SheetGroup group(*surfaces);
    if (d == 16) {
        const std::string icons = DataFile("unit16.bmp");
        const std::string acted = DataFile("unit16_e.bmp");
        std::vector<std::unique_ptr<qfCBitmap>> strips;
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            // Normal and acted strips alternate, so country c has them at 2c and 2c + 1. Country 3
            // uses strips 6 and 7 and lands at x = 192.
            strips.push_back(LoadRecoloured(icons, colours, c + 4));
            strips.push_back(LoadRecoloured(acted, colours, c + 4));
        }
        group.Blank(SH_UNITS, 512, 256);
        group.Blank(SH_UNITS_ACTED, 512, 256);
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            group.Copy(SH_UNITS, 64 * c, 0, *strips[2 * c], RECT{0, 0, 64, 256}, false);
            group.Copy(SH_UNITS_ACTED, 64 * c, 0, *strips[2 * c + 1], RECT{0, 0, 64, 256}, false);
        }
    } else if (game->settings.showUnitIcon) {
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            if (!CountryHasUnitSheets(*game, c))
                continue;
            for (int n = 1; n <= UNIT_PICTURE_FILES; ++n) {
                // Country 2 with picture 5 gives 31 + 198 + 4 = 233.
                const int id = SH_UNIT_PICTURES + 99 * c + n - 1;
                std::string path = DataFile(FormatText("unit%02d_%d.bmp", n, d == 48 ? 2 : 1), DF_MUNIT);
                bool convert = false;
                // The largest size prefers its own file and falls back to the 32-pixel strip,
                // which is then spread over larger cells.
                if (d == 48 && !FileExists(path.c_str())) {
                    path = DataFile(FormatText("unit%02d_1.bmp", n), DF_MUNIT);
                    convert = true;
                }
                // Gaps in the numbering are allowed: the number simply gets no sheet, and the
                // blitter draws nothing for it.
                if (!FileExists(path.c_str()))
                    continue;
                const auto picture = LoadRecoloured(path, colours, c + 4);
                const SIZE size = picture->GetSize();
                if (!convert) {
                    group.Blank(id, size.cx, size.cy);
                    group.Copy(id, 0, 0, *picture, RECT{0, 0, size.cx, size.cy}, false);
                    continue;
                }
                // A 32-pixel strip at the largest size: each frame centred in a 48-pixel cell.
                const int frames = size.cx / 32;
                // The division drops an incomplete last frame; a picture narrower than 32 pixels
                // has no frame and gets no sheet.
                if (frames <= 0)
                    continue;
                // The margin is (48 - 32) / 2 = 8 pixels and stays in the key colour. A strip 96
                // pixels wide gives three frames in a sheet of 144, the last one copied from x =
                // 64 to x = 104.
                group.Blank(id, 48 * frames, 48);
                for (int i = 0; i < frames; ++i)
                    group.Copy(id, 48 * i + 8, 8, *picture, RECT{32 * i, 0, 32 * i + 32, size.cy}, false);
            }
        }
    } else {
        const std::string icons = DataFile(FormatText("unit%d.bmp", d));
        // Eight countries of four cells make the 32 columns. Country 5 at d = 48 starts at x =
        // 960; a country skipped below leaves its columns in the key colour.
        group.Blank(SH_UNITS, 32 * d, 16 * d);
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            if (!CountryHasUnitSheets(*game, c))
                continue;
            const auto strip = LoadRecoloured(icons, colours, c + 4);
            group.Copy(SH_UNITS, 4 * d * c, 0, *strip, RECT{0, 0, 4 * d, 16 * d}, false);
        }
    }
    // The whole range is listed, not just the staged numbers, because the earlier layout may have
    // filled numbers that this one leaves empty.
    std::vector<int> replaced{SH_UNITS, SH_UNITS_ACTED};
    for (int id = SH_UNIT_PICTURES; id < SH_BORDERS; ++id)
        replaced.push_back(id);
    group.Commit(replaced);
    // Comes after the commit, so an unreadable unit picture leaves the weapon pictures alone. They
    // depend on the same size, colours and icon setting and are made again below.
    surfaces->RemoveSurfacesFrom(SH_WEAPON_PICTURES);
    for (int id = WEAPON_CARRIED_FIRST; id < WEAPON_USER_FIRST; ++id) {
        if (game->GetWeapon(id))
            LoadWeaponPictureSheet(id);
    }
}

// Gives a weapon with its own picture a sheet of one column, one cell per country. Weapons with
// lower picture numbers return early.
void VRHCMapWindow::LoadWeaponPictureSheet(int weaponId)
{
    VRHCGame* game = GetGame();
    const WeaponRecord* weapon = game ? game->GetWeapon(weaponId) : nullptr;
    if (!surfaces || !weapon)
        return;
    const int d = CurrentHexSize();
    const bool unitIcons = game->settings.showUnitIcon != 0;
    const int p = unitIcons ? (d == 16 ? weapon->miniIcon16 : d == 48 ? weapon->miniIcon48 : weapon->miniIcon32)
                            : (d == 16 ? weapon->typeIcon16 : d == 48 ? weapon->typeIcon48 : weapon->typeIcon32);
    if (p < OWN_PICTURE_NUMBER)
        return;
    // The sheet is numbered by picture, not by weapon, so weapons with the same picture share it:
    // picture 20003 becomes sheet 20830.
    const int id = SH_WEAPON_PICTURES + p;
    // Removed before the file is looked for, so a missing file leaves the number empty instead of
    // showing an outdated picture.
    surfaces->RemoveSurface(id);
    std::string path;
    if (unitIcons)
        weapon->GetMiniIconFileName(path, d, false);
    else
        weapon->GetTypeIconFileName(path, d, false);
    if (path.empty() || !FileExists(path.c_str()))
        return;
    std::vector<std::unique_ptr<qfCBitmap>> pictures;
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        pictures.push_back(LoadRecoloured(path, game->customColors.get(), c + 4));
    SheetGroup group(*surfaces);
    group.Blank(id, d, 8 * d);
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        group.Copy(id, 0, c * d, *pictures[c], RECT{0, 0, d, d}, false);
    // Country c's cell starts at y = c x d, so country 6 at d = 32 is at y = 192.
    group.Commit();
}

// Needs the surfaces to exist. The terrain sheets have no entry of their own because
// LoadEffectSheets ends by loading them.
void VRHCMapWindow::LoadAllSheets()
{
    // Each group on its own: one that cannot be read leaves the others loaded.
    const std::function<void()> groups[] = {
        [this] { LoadPlainSheet(SH_DIGITS, "exnum.bmp", MAGENTA_KEY); },
        [this] { LoadUnitSheets(); },
        [this] { LoadEffectSheets(); },
        [this] { LoadPlainSheet(SH_BOMB, "bomb.bmp", MAGENTA_KEY); },
        [this] { LoadPlainSheet(SH_LAYER_MARKS, "maplayer.bmp", BLACK_KEY); },
        [this] { LoadOverlaySheet(); },
        [this] { LoadPlainSheet(SH_PRODUCTION, "seisan.bmp", MAGENTA_KEY); },
        [this] { LoadPlainSheet(SH_BRIDGE_MASK, "bridgemask.bmp", RED_KEY); },
    };
    for (const auto& group : groups) {
        try {
            group();
        } catch (qfCError* error) {
            delete error;
        }
    }
    for (int id : {SH_COMPOSE, SH_SAVE_ONE, SH_SAVE_TWO, SH_SAVE_SEVEN})
        surfaces->RemoveSurface(id);
    // The scratch sheets are sized for the largest hex whatever the zoom, 336 being seven cells of
    // 48. The compose sheet alone is keyed; the save sheets hold opaque copies of the back buffer.
    surfaces->AddBlankSurfaceWithKey(SH_COMPOSE, 48, 48, MAGENTA_KEY);
    surfaces->AddBlankSurface(SH_SAVE_ONE, 48, 48);
    surfaces->AddBlankSurface(SH_SAVE_TWO, 96, 56);
    surfaces->AddBlankSurface(SH_SAVE_SEVEN, 336, 48);
}
