// qfCDirectDraw: screen and surface creation, blits with recovery, the GDI fall-back and blending.
#include "directdraw.h"
#include "bitmap.h"
#include "dc.h"
#include "error.h"
#include "flink.h"
#include "window.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

// The constructor sets this from its full-screen argument before it creates the device, and
// nothing else in this code changes it. It holds the mode of the qfCDirectDraw built last.
bool directDrawFullScreen = false;

namespace {

// The exception is a heap object thrown by pointer. A handler therefore has to catch a pointer
// type and delete it, as AddScreen does.
[[noreturn]] void ThrowDirectDrawError(int code)
{
    throw new qfCDirectDrawError(code, static_cast<const char*>(nullptr));
}

// Takes the pointer by reference and nulls it after the release, so releasing the same member a
// second time does nothing.
template <typename T>
void ReleaseInterface(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// GDI copies with the source key: the BltFast colour-key flag or the program's 0x8000.
bool WantsSourceKey(DWORD flags)
{
    return (flags & (DDBLTFAST_SRCCOLORKEY | 0x8000)) != 0;
}

RECT WholeRect(int width, int height)
{
    return RECT{0, 0, width, height};
}

// Cuts a keyed blit that lies within one cell to that cell's drawn box, moving the destination with the
// cut edges; false when nothing of the box lies in it.
bool TrimToKeyedCell(const qfCDDSurface& surface, RECT& source, POINT& at)
{
    // True means "go on with the blit", and here source and at are still unchanged. Without cell
    // boxes, or with a source that is empty or starts outside the surface, nothing is trimmed.
    if (surface.cellBounds.empty() || source.left < 0 || source.top < 0 || source.right <= source.left ||
        source.bottom <= source.top)
        return true;
    const LONG column = source.left / surface.cellWidth;
    const LONG row = source.top / surface.cellHeight;
    // Right and bottom are exclusive, so the last covered pixel is one less. With 32-pixel cells,
    // a source from 32 to 64 ends at pixel 63, still column 1, while one from 32 to 65 reaches
    // column 2 and is left whole. A column past the last would otherwise index a cell of the next
    // row.
    if ((source.right - 1) / surface.cellWidth != column || (source.bottom - 1) / surface.cellHeight != row ||
        column >= surface.cellColumns)
        return true;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(surface.cellColumns) +
                         static_cast<size_t>(column);
    if (index >= surface.cellBounds.size())
        return true;
    const RECT& box = surface.cellBounds[index];
    const RECT cut{std::max(source.left, box.left), std::max(source.top, box.top), std::min(source.right, box.right),
                   std::min(source.bottom, box.bottom)};
    // A cell with nothing drawn is stored as an all-zero box, which makes the cut empty here. The
    // caller can then skip the blit altogether.
    if (cut.right <= cut.left || cut.bottom <= cut.top)
        return false;
    // The shift needs the old source edges, so it comes before source is overwritten. For a source
    // starting at (32, 0) and a box starting at (40, 4), a destination of (100, 50) becomes (108,
    // 54), and the drawn pixels land where the untrimmed blit would have put them.
    at.x += cut.left - source.left;
    at.y += cut.top - source.top;
    source = cut;
    return true;
}

// Repeats a call while the surface is still drawing, at most DD_MAX_ATTEMPTS times.
HRESULT WhileStillDrawing(const std::function<HRESULT()>& call)
{
    HRESULT result = call();
    // The first call counts as an attempt, so the total is DD_MAX_ATTEMPTS calls. If the surface
    // is still drawing after the last one, that result goes back to the caller, who has to test
    // it.
    for (int attempt = 1; result == DDERR_WASSTILLDRAWING && attempt < DD_MAX_ATTEMPTS; ++attempt) {
        Sleep(0);
        result = call();
    }
    return result;
}

} // namespace

using DirectDrawCall = std::function<HRESULT()>;

namespace {

HRESULT LockSurface(IDirectDrawSurface7* surface, const RECT* rect, DDSURFACEDESC2* description)
{
    // Surfaces held as GDI bitmaps have no DirectDraw interface, and for them this failure is the
    // answer. BlendSurfaces relies on it to do nothing in the GDI fall-back.
    if (!surface)
        return E_FAIL;
    // DirectDraw rejects a description whose size field is not filled in. The const_cast is there
    // only because its interface takes a non-const rectangle.
    description->dwSize = sizeof *description;
    return surface->Lock(const_cast<RECT*>(rect), description, DDLOCK_WAIT, nullptr);
}

// The rectangle must be the one passed to the matching Lock, since DirectDraw uses it to tell
// several locks on one surface apart.
HRESULT UnlockSurface(IDirectDrawSurface7* surface, const RECT* rect)
{
    return surface ? surface->Unlock(const_cast<RECT*>(rect)) : E_FAIL;
}

} // namespace

HRESULT qfCDDScreen::Lock(const RECT* rect, DDSURFACEDESC2* description)
{
    return LockSurface(back, rect, description);
}

HRESULT qfCDDScreen::Unlock(const RECT* rect)
{
    return UnlockSurface(back, rect);
}

HRESULT qfCDDSurface::Lock(const RECT* rect, DDSURFACEDESC2* description)
{
    return LockSurface(surface, rect, description);
}

HRESULT qfCDDSurface::Unlock(const RECT* rect)
{
    return UnlockSurface(surface, rect);
}

qfCDirectDraw::qfCDirectDraw(qfCWindow* ownerWindow, bool full, bool emulation)
    : owner(ownerWindow), emulationFirst(emulation ? 1 : 0), fullScreen(full ? 1 : 0)
{
    // COM has to be up before CoCreateInstance runs. A constructor that throws never reaches its
    // destructor, so the catch block balances CoInitialize itself before passing the exception on.
    CoInitialize(nullptr);
    directDrawFullScreen = full;
    try {
        CreateDirectDrawObject();
    } catch (...) {
        CoUninitialize();
        throw;
    }
}

qfCDirectDraw::~qfCDirectDraw()
{
    // The DirectDraw interfaces are COM objects and have to be released while COM is still
    // initialised.
    ReleaseAll();
    CoUninitialize();
}

qfCDDScreen** qfCDirectDraw::GetScreens()
{
    return screens.data();
}

void qfCDirectDraw::CreateDirectDrawObject()
{
    void* object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectDraw, nullptr, CLSCTX_ALL, IID_IDirectDraw7, &object)) || !object)
        ThrowDirectDrawError(0);
    directDraw = static_cast<IDirectDraw7*>(object);
    // An object made through CoCreateInstance is unusable until Initialize has run.
    // DDCREATE_EMULATIONONLY is a marker value passed in place of a GUID address, not a real
    // pointer; if it gives E_FAIL, the default device is tried instead.
    if (emulationFirst) {
        if (directDraw->Initialize(reinterpret_cast<GUID*>(DDCREATE_EMULATIONONLY)) == E_FAIL)
            directDraw->Initialize(nullptr);
    } else {
        directDraw->Initialize(nullptr);
    }
    HWND window = owner ? owner->GetHandle() : nullptr;
    // The flip chain that CreateScreen asks for in full-screen mode can only be created at the
    // exclusive level, so this has to be settled before any surface is made.
    const DWORD level = fullScreen ? DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT : DDSCL_NORMAL;
    if (FAILED(directDraw->SetCooperativeLevel(window, level))) {
        // The constructor's catch block only shuts COM down, so the object has to be released
        // here, before the throw.
        ReleaseInterface(directDraw);
        ThrowDirectDrawError(0);
    }
}

// Frees the structure as well as its interfaces, so the caller must also drop the pointer from
// screens. ReleaseAll does this with clear().
void qfCDirectDraw::ReleaseScreen(qfCDDScreen* screen)
{
    ReleaseInterface(screen->back);
    ReleaseInterface(screen->palette);
    ReleaseInterface(screen->primary);
    ReleaseInterface(screen->clipper);
    delete screen->gdiBack;
    delete screen;
}

void qfCDirectDraw::ReleaseSurface(qfCDDSurface* surface)
{
    ReleaseInterface(surface->surface);
    delete surface->gdiBitmap;
    delete surface;
}

// Leaves directDraw null, and that is the test by which the other methods choose the GDI path. It
// serves both the destructor and the fall-back in AddScreen. Surfaces go before the object that
// created them, and full-screen mode is given up while the object still exists to do it.
void qfCDirectDraw::ReleaseAll()
{
    ReleaseBatchLocks();
    for (qfCDDScreen* screen : screens)
        ReleaseScreen(screen);
    screens.clear();
    for (qfCDDSurface* surface : surfaces)
        ReleaseSurface(surface);
    surfaces.clear();
    ReleaseInterface(palette);
    if (directDraw && fullScreen)
        directDraw->SetCooperativeLevel(owner ? owner->GetHandle() : nullptr, DDSCL_NORMAL);
    ReleaseInterface(directDraw);
}

// No pixel format is requested, so the surface takes that of the display mode. Creation is tried
// twice; after that it throws, so callers never get null.
IDirectDrawSurface7* qfCDirectDraw::CreateSystemSurface(int width, int height)
{
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof description;
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    description.dwWidth = static_cast<DWORD>(width);
    description.dwHeight = static_cast<DWORD>(height);
    for (int attempt = 0; attempt < 2; ++attempt) {
        IDirectDrawSurface7* surface = nullptr;
        if (SUCCEEDED(directDraw->CreateSurface(&description, &surface, nullptr)) && surface)
            return surface;
    }
    ThrowDirectDrawError(3);
}

// On failure this throws and leaves the interfaces made so far in screen, where AddScreen releases
// them. The back size counts only in windowed mode, because in full-screen mode the back buffer
// belongs to the flip chain and has the size of the primary.
void qfCDirectDraw::CreateScreen(qfCDDScreen& screen, int backWidth, int backHeight)
{
    HWND window = screen.window ? screen.window->GetHandle() : nullptr;
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof description;
    if (!fullScreen) {
        description.dwFlags = DDSD_CAPS;
        description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        if (FAILED(directDraw->CreateSurface(&description, &screen.primary, nullptr)))
            ThrowDirectDrawError(2);
        description = DDSURFACEDESC2{};
        description.dwSize = sizeof description;
        description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        description.dwWidth = static_cast<DWORD>(backWidth);
        description.dwHeight = static_cast<DWORD>(backHeight);
        // The first request leaves the choice of memory to DirectDraw. Only if that fails is the
        // back buffer put explicitly in system memory.
        if (FAILED(directDraw->CreateSurface(&description, &screen.back, nullptr))) {
            description.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
            if (FAILED(directDraw->CreateSurface(&description, &screen.back, nullptr)))
                ThrowDirectDrawError(2);
        }
        // In windowed mode the primary surface is the whole desktop. The clipper, tied to the
        // window, keeps presented pixels inside its visible area and off other windows.
        if (FAILED(directDraw->CreateClipper(0, &screen.clipper, nullptr)) ||
            FAILED(screen.clipper->SetHWnd(0, window)) || FAILED(screen.primary->SetClipper(screen.clipper)))
            ThrowDirectDrawError(2);
    } else {
        description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        description.dwBackBufferCount = 1;
        description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        if (FAILED(directDraw->CreateSurface(&description, &screen.primary, nullptr)))
            ThrowDirectDrawError(2);
        // The back buffer was created together with the primary and is only looked up here.
        // GetAttachedSurface adds a reference, which ReleaseScreen gives back.
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        if (FAILED(screen.primary->GetAttachedSurface(&caps, &screen.back)))
            ThrowDirectDrawError(2);
    }
    // Blits to the primary use desktop coordinates, so the client rectangle is moved by the
    // position of the client origin. This is worked out once; a window that moves later needs
    // FollowClientOrigin or SetScreenPosition.
    GetClientRect(window, &screen.destination);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&screen.destination, origin.x, origin.y);
}

void qfCDirectDraw::CreateGdiScreen(qfCDDScreen& screen)
{
    HWND window = screen.window ? screen.window->GetHandle() : nullptr;
    qfCClientDC dc(window);
    screen.gdiBack = new qfCBitmap(dc, screen.width, screen.height);
    // Left in client coordinates, unlike in CreateScreen, because the GDI path draws through a
    // client DC whose origin is already the client corner.
    GetClientRect(window, &screen.destination);
}

void qfCDirectDraw::AddScreen(qfCWindow* window, int tag, int width, int height, int backWidth, int backHeight)
{
    ReleaseBatchLocks();
    auto* screen = new qfCDDScreen;
    screen->window = window;
    screen->width = width;
    screen->height = height;
    screen->tag = tag;
    // For either back size, -1 means the same as the screen size.
    if (backWidth == -1)
        backWidth = width;
    if (backHeight == -1)
        backHeight = height;
    bool made = false;
    if (directDraw) {
        try {
            CreateScreen(*screen, backWidth, backHeight);
            made = true;
        } catch (qfCError* error) {
            // Silent fall-back: the device goes on with GDI.
            delete error;
            // This nulls directDraw, which switches this screen and everything after it to GDI.
            // Surfaces and screens added earlier are freed as well, so their ids no longer
            // resolve. The new screen is not in the list yet, so ReleaseAll cannot reach its
            // interfaces and they are released by hand below.
            ReleaseAll();
            ReleaseInterface(screen->back);
            ReleaseInterface(screen->primary);
            ReleaseInterface(screen->clipper);
        }
    }
    if (!made)
        CreateGdiScreen(*screen);
    screens.push_back(screen);
}

void qfCDirectDraw::AddSurface(qfCDDSurface* surface)
{
    surfaces.push_back(surface);
}

void qfCDirectDraw::SetSourceKey(qfCDDSurface& surface)
{
    // In the GDI fall-back nothing needs converting: surface.key stays a COLORREF and is handed to
    // the transparent bitmap copy at each blit.
    if (!surface.surface)
        return;
    const DWORD pixel = ColorToSurfacePixel(surface.surface, surface.key);
    // Low and high ends are equal, so exactly one colour is transparent.
    DDCOLORKEY key{pixel, pixel};
    if (FAILED(surface.surface->SetColorKey(DDCKEY_SRCBLT, &key)))
        ThrowDirectDrawError(7);
}

void qfCDirectDraw::AddBlankSurface(int id, int width, int height)
{
    ReleaseBatchLocks();
    // The unique_ptr frees the structure if CreateSystemSurface throws. Ownership passes to the
    // surfaces list only once the surface is complete.
    auto surface = std::make_unique<qfCDDSurface>();
    surface->id = id;
    surface->width = width;
    surface->height = height;
    if (directDraw)
        surface->surface = CreateSystemSurface(width, height);
    AddSurface(surface.release());
}

void qfCDirectDraw::AddBlankSurfaceWithKey(int id, int width, int height, COLORREF key)
{
    AddBlankSurface(id, width, height);
    // AddSurface appends, so the new surface is the last one. Looking it up by id could return an
    // older surface with the same id.
    qfCDDSurface& surface = *surfaces.back();
    surface.key = key;
    SetSourceKey(surface);
}

qfCBitmap* qfCDirectDraw::LoadPicture(const qfCDDSurface& surface) const
{
    // The bitmap belongs to this method until release(), after which the caller must delete it. A
    // failed load throws and frees it on the way out.
    std::unique_ptr<qfCBitmap> bitmap(surface.factory ? surface.factory(surface.userData, surface.argument)
                                                      : new qfCBitmap);
    // An archiveIndex of -1 means that fileName is the picture itself. With any other value,
    // fileName is an archive and the index picks the entry in it.
    if (surface.archiveIndex == -1) {
        bitmap->LoadFromFile(surface.fileName.c_str(), BT_NONE);
    } else {
        qfCFlinkFile archive(surface.fileName.c_str());
        const void* entry = nullptr;
        const int size = archive.GetEntry(surface.archiveIndex, &entry);
        if (size <= 0 || !entry)
            throw new qfCBitmapError(0, static_cast<const char*>(nullptr));
        bitmap->CreateFromFileImage(entry, static_cast<size_t>(size), QF_DEFAULT_KEY, QF_DEFAULT_KEY);
    }
    return bitmap.release();
}

// Serves the first load and also the reload after a lost surface. In DirectDraw mode the bitmap is
// only a temporary source for the pixels; in the GDI fall-back it becomes the surface's content
// and replaces the previous one.
void qfCDirectDraw::LoadImage(qfCDDSurface& surface)
{
    std::unique_ptr<qfCBitmap> bitmap(LoadPicture(surface));
    const SIZE size = bitmap->GetSize();
    surface.width = size.cx;
    surface.height = size.cy;
    if (!directDraw) {
        delete surface.gdiBitmap;
        surface.gdiBitmap = bitmap.release();
        return;
    }
    // On a reload the existing surface is kept and only its pixels are drawn again. The zero width
    // and height passed below stand for the whole bitmap.
    if (!surface.surface)
        surface.surface = CreateSystemSurface(size.cx, size.cy);
    DrawBitmapToSurface(surface.surface, bitmap->GetHandle(), 0, 0, 0, 0);
}

void qfCDirectDraw::AddImageSurface(const char* fileName, int id, SurfaceBitmapFactory factory, void* userData,
                                    int argument)
{
    ReleaseBatchLocks();
    auto surface = std::make_unique<qfCDDSurface>();
    surface->fileName = fileName;
    surface->id = id;
    surface->kind = SK_IMAGE;
    surface->factory = factory;
    surface->userData = userData;
    surface->argument = argument;
    try {
        LoadImage(*surface);
    } catch (...) {
        // The interface and the bitmap are raw pointers, freed by hand here just as ReleaseSurface
        // does for surfaces in the list. The unique_ptr then frees the structure.
        ReleaseInterface(surface->surface);
        delete surface->gdiBitmap;
        throw;
    }
    AddSurface(surface.release());
}

void qfCDirectDraw::AddImageSurfaceWithKey(const char* fileName, int id, COLORREF key, SurfaceBitmapFactory factory,
                                           void* userData, int argument)
{
    AddImageSurface(fileName, id, factory, userData, argument);
    qfCDDSurface& surface = *surfaces.back();
    surface.key = key;
    // FindKeyedCellBounds works only on surfaces of this kind, so the mark is needed before cells
    // can be measured.
    surface.kind = SK_IMAGE_WITH_KEY;
    SetSourceKey(surface);
}

// Splits the picture into a grid and finds, for each cell, the smallest box that holds its non-key
// pixels. BltToScreen then uses the boxes to shrink keyed blits. They describe the pixels as they
// are at this call.
void qfCDirectDraw::FindKeyedCellBounds(int id, int cellWidth, int cellHeight)
{
    ReleaseBatchLocks();
    qfCDDSurface* surface = GetSurface(id);
    if (!surface)
        return;
    // Cleared first, so that each early return below leaves a surface whose blits are simply not
    // trimmed, rather than one with outdated boxes.
    surface->cellBounds.clear();
    if (!surface->surface || surface->kind != SK_IMAGE_WITH_KEY || cellWidth <= 0 || cellHeight <= 0 ||
        surface->width <= 0 || surface->height <= 0)
        return;
    DDCOLORKEY key{};
    if (FAILED(surface->surface->GetColorKey(DDCKEY_SRCBLT, &key)))
        return;
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof description;
    if (FAILED(WhileStillDrawing([&] { return surface->surface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr); })))
        return;
    const DDPIXELFORMAT& format = description.ddpfPixelFormat;
    const DWORD bits = format.dwRGBBitCount;
    const int width = std::min<int>(surface->width, static_cast<int>(description.dwWidth));
    const int height = std::min<int>(surface->height, static_cast<int>(description.dwHeight));
    // The pitch test also turns away a negative pitch, which the unsigned row arithmetic below
    // could not handle. The surface is locked by now, so this exit has to unlock it.
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || !description.lpSurface || width <= 0 || height <= 0 ||
        description.lPitch < static_cast<LONG>(width * (bits / 8))) {
        surface->surface->Unlock(nullptr);
        return;
    }
    // The key is compared on the colour bits only, as the keyed blit does; a palette index as a whole.
    DWORD mask = format.dwRBitMask | format.dwGBitMask | format.dwBBitMask;
    // Without colour masks the whole pixel counts: 8 bits give 255. The 32-bit case is separate
    // because shifting a 32-bit value by 32 is undefined.
    if (mask == 0)
        mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    // Rounds up so that a partial cell at the edge gets its own box: a width of 100 with 32-pixel
    // cells gives (100 + 31) / 32 = 4 columns, the last 4 pixels wide.
    const int columns = (width + cellWidth - 1) / cellWidth;
    const int rows = (height + cellHeight - 1) / cellHeight;
    // Each box starts inside out, so the first drawn pixel sets all four edges through min and
    // max. A box that no pixel touched keeps right <= left and is recognised by that afterwards.
    std::vector<RECT> bounds(static_cast<size_t>(columns) * static_cast<size_t>(rows), RECT{LONG_MAX, LONG_MAX, 0, 0});
    const size_t bytes = bits / 8;
    const BYTE* base = static_cast<const BYTE*>(description.lpSurface);
    for (int y = 0; y < height; ++y) {
        const BYTE* line = base + static_cast<size_t>(y) * static_cast<size_t>(description.lPitch);
        RECT* rowBounds = &bounds[static_cast<size_t>(y / cellHeight) * static_cast<size_t>(columns)];
        for (int x = 0; x < width; ++x) {
            DWORD value = 0;
            // Copies just the bytes of one pixel into a zeroed value, which also works for 24-bit
            // pixels that are not aligned.
            memcpy(&value, line + static_cast<size_t>(x) * bytes, bytes);
            value &= mask;
            if (value >= key.dwColorSpaceLowValue && value <= key.dwColorSpaceHighValue)
                continue;
            RECT& box = rowBounds[x / cellWidth];
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            // Right and bottom are exclusive, and the boxes are in surface coordinates, not
            // relative to the cell. A single drawn pixel at (37, 5) with 32-pixel cells gives the
            // box (37, 5, 38, 6) in column 1.
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    surface->surface->Unlock(nullptr);
    for (RECT& box : bounds)
        if (box.right <= box.left)
            box = RECT{0, 0, 0, 0};
    surface->cellWidth = cellWidth;
    surface->cellHeight = cellHeight;
    surface->cellColumns = columns;
    surface->cellBounds = std::move(bounds);
}

// Ids are not checked for duplicates when surfaces are added. The earliest one with the id wins
// and hides later ones until it is removed.
int qfCDirectDraw::FindSurfaceIndex(int id) const
{
    for (size_t i = 0; i < surfaces.size(); ++i)
        if (surfaces[i]->id == id)
            return static_cast<int>(i);
    return -1;
}

qfCDDSurface* qfCDirectDraw::GetSurface(int id) const
{
    const int index = FindSurfaceIndex(id);
    return index < 0 ? nullptr : surfaces[static_cast<size_t>(index)];
}

int qfCDirectDraw::RemoveSurface(int id)
{
    ReleaseBatchLocks();
    const int index = FindSurfaceIndex(id);
    if (index < 0)
        return -1;
    ReleaseSurface(surfaces[static_cast<size_t>(index)]);
    surfaces.erase(surfaces.begin() + index);
    return 0;
}

void qfCDirectDraw::RemoveSurfacesFrom(int id)
{
    ReleaseBatchLocks();
    // Moves the surfaces to keep to the front without changing their order. For id 10, the ids 5,
    // 12, 7, 10 become 5, 7 and then 12, 10. The second group is freed before its pointers are
    // erased.
    auto kept = std::stable_partition(surfaces.begin(), surfaces.end(),
                                      [id](const qfCDDSurface* surface) { return surface->id < id; });
    for (auto it = kept; it != surfaces.end(); ++it)
        ReleaseSurface(*it);
    surfaces.erase(kept, surfaces.end());
}

void qfCDirectDraw::RestoreScreen()
{
    qfCDDScreen* screen = Screen();
    if (!screen)
        return;
    for (IDirectDrawSurface7* surface : {screen->primary, screen->back}) {
        if (!surface)
            continue;
        // Restore only gives the surface its memory back, not its picture, so the screen has to be
        // drawn again by the caller.
        const HRESULT result = WhileStillDrawing([surface] { return surface->Restore(); });
        if (FAILED(result))
            ThrowDirectDrawError(8);
    }
}

void qfCDirectDraw::RestoreSurface(qfCDDSurface& surface)
{
    if (!surface.surface)
        return;
    if (FAILED(surface.surface->Restore()))
        ThrowDirectDrawError(9);
    // Blank surfaces keep their lost contents; pictures are loaded again.
    if (!surface.fileName.empty())
        LoadImage(surface);
}

// Only DD_OK counts as success. A busy surface is reported to the caller without a retry, and so
// is a DC that cannot be created when forDC is set. Still drawing and lost surfaces share one
// attempt counter: a call that is lost, then still drawing, then succeeds has used three attempts.
HRESULT CallWithRecovery(const std::function<HRESULT()>& call, const std::function<void()>& restoreLost, bool forDC)
{
    for (int attempt = 0; attempt < DD_MAX_ATTEMPTS; ++attempt) {
        const HRESULT result = call();
        if (result == DD_OK || result == DDERR_SURFACEBUSY)
            return result;
        if (forDC && result == DDERR_CANTCREATEDC)
            return result;
        if (result == DDERR_WASSTILLDRAWING) {
            Sleep(0);
            continue;
        }
        if (result == DDERR_SURFACELOST) {
            restoreLost();
            continue;
        }
        break;
    }
    // Any other failure, or a surface that stayed still drawing or lost for every attempt.
    ThrowDirectDrawError(7);
}

// The caller names the surfaces its call touches, because a lost result does not say which one was
// lost, and all of those named are restored. An exception from a restore ends the retries and
// reaches the caller.
HRESULT qfCDirectDraw::Recover(const DirectDrawCall& call, bool restoreScreen, qfCDDSurface* first,
                               qfCDDSurface* second, bool forDC)
{
    return CallWithRecovery(
        call,
        [&] {
            if (restoreScreen)
                RestoreScreen();
            if (first)
                RestoreSurface(*first);
            if (second)
                RestoreSurface(*second);
        },
        forDC);
}

void qfCDirectDraw::BlitToBitmap(qfCBitmap& target, const POINT* destination, qfCBitmap& source, const RECT* rect,
                                 DWORD flags, COLORREF key)
{
    const SIZE size = source.GetSize();
    const RECT whole = WholeRect(size.cx, size.cy);
    const RECT& from = rect ? *rect : whole;
    const POINT at = destination ? *destination : POINT{0, 0};
    if (WantsSourceKey(flags))
        target.BlitFromTransparent(at.x, at.y, source.GetHandle(), from, key);
    else
        target.BlitFrom(at.x, at.y, source.GetHandle(), from);
}

HRESULT qfCDirectDraw::BltToBack(const POINT* destination, qfCDDSurface& surface, const RECT* source, DWORD flags)
{
    qfCDDScreen* screen = Screen();
    if (!screen)
        return -1;
    if (!directDraw) {
        // A missing bitmap on either side makes this a silent no-op that still returns DD_OK. A
        // missing screen gives -1.
        if (screen->gdiBack && surface.gdiBitmap)
            BlitToBitmap(*screen->gdiBack, destination, *surface.gdiBitmap, source, flags, surface.key);
        return DD_OK;
    }
    const POINT at = destination ? *destination : POINT{0, 0};
    IDirectDrawSurface7* back = screen->back;
    // BltFast does no clipping, so the rectangle must fit inside the back buffer. A negative
    // position turns into a huge unsigned one, the call fails, and CallWithRecovery throws.
    // Capturing by reference works because Recover finishes all its calls before it returns.
    const DirectDrawCall call = [&] {
        return back->BltFast(static_cast<DWORD>(at.x), static_cast<DWORD>(at.y), surface.surface,
                             const_cast<RECT*>(source), flags);
    };
    return Recover(call, true, &surface, nullptr, false);
}

HRESULT qfCDirectDraw::BltToScreen(int, const POINT* destination, int id, const RECT* source, DWORD flags)
{
    qfCDDSurface* surface = GetSurface(id);
    if (!surface)
        return -1;
    // Recorded before any trimming, so the dirty area covers the full source size. A source of
    // (32, 0, 64, 32) drawn at (100, 50) records (100, 50, 132, 82).
    if (destination && source && recordDirty) {
        RECT dirty{destination->x, destination->y, destination->x + source->right - source->left,
                   destination->y + source->bottom - source->top};
        RecordDirtyRect(&dirty);
    }
    // Only keyed blits may be trimmed: an unkeyed one also has to copy the pixels that have the
    // key colour.
    if (destination && source && (flags & DDBLTFAST_SRCCOLORKEY) && !surface->cellBounds.empty()) {
        RECT part = *source;
        POINT at = *destination;
        if (!TrimToKeyedCell(*surface, part, at))
            return DD_OK;
        if (BlitInMemory(at, *surface, part, flags))
            return DD_OK;
        // DirectDraw reports a surface that is still locked as busy, and CallWithRecovery returns
        // that without retrying. ReleaseBatchLocks therefore comes before the blit.
        ReleaseBatchLocks();
        return BltToBack(&at, *surface, &part, flags);
    }
    if (destination && source && BlitInMemory(*destination, *surface, *source, flags))
        return DD_OK;
    ReleaseBatchLocks();
    return BltToBack(destination, *surface, source, flags);
}

HRESULT qfCDirectDraw::BltToScreenAlt(int screen, const POINT* destination, int id, const RECT* source, DWORD flags)
{
    return BltToScreen(screen, destination, id, source, flags);
}

void qfCDirectDraw::BltSurfaceToSurface(int destinationId, const POINT* destination, int sourceId,
                                        const RECT* source, DWORD flags)
{
    ReleaseBatchLocks();
    qfCDDSurface* target = GetSurface(destinationId);
    qfCDDSurface* from = GetSurface(sourceId);
    if (!target || !from)
        return;
    if (!directDraw) {
        if (target->gdiBitmap && from->gdiBitmap)
            BlitToBitmap(*target->gdiBitmap, destination, *from->gdiBitmap, source, flags, from->key);
        return;
    }
    const POINT at = destination ? *destination : POINT{0, 0};
    const DirectDrawCall call = [&] {
        return target->surface->BltFast(static_cast<DWORD>(at.x), static_cast<DWORD>(at.y), from->surface,
                                        const_cast<RECT*>(source), flags);
    };
    // The screen takes no part in this blit, so only the two surfaces are restored if the call
    // finds one lost.
    Recover(call, false, target, from, false);
}

void qfCDirectDraw::BltSurfaceToSurfaceAlt(int destinationId, const POINT* destination, int sourceId,
                                           const RECT* source, DWORD flags)
{
    BltSurfaceToSurface(destinationId, destination, sourceId, source, flags);
}

HRESULT qfCDirectDraw::BltScreenToSurface(int, const POINT* destination, int id, const RECT* backRect, DWORD flags)
{
    qfCDDSurface* target = GetSurface(id);
    qfCDDScreen* screen = Screen();
    if (!target || !screen)
        return -1;
    if (destination && backRect && CopyFromBackInMemory(*destination, *target, *backRect, flags))
        return DD_OK;
    ReleaseBatchLocks();
    if (!directDraw) {
        if (target->gdiBitmap && screen->gdiBack)
            BlitToBitmap(*target->gdiBitmap, destination, *screen->gdiBack, backRect, flags, target->key);
        return DD_OK;
    }
    const POINT at = destination ? *destination : POINT{0, 0};
    const DirectDrawCall call = [&] {
        return target->surface->BltFast(static_cast<DWORD>(at.x), static_cast<DWORD>(at.y), screen->back,
                                        const_cast<RECT*>(backRect), flags);
    };
    return Recover(call, true, target, nullptr, false);
}

void qfCDirectDraw::Present(int screenNumber)
{
    qfCDDScreen* screen = Screen();
    if (!screen)
        return;
    RECT source = WholeRect(screen->width, screen->height);
    PresentRect(screenNumber, &source);
}

// Source is in back-buffer coordinates and is stretched to fill the screen's destination
// rectangle. It must not be null on the GDI path, which dereferences it.
void qfCDirectDraw::PresentRect(int, const RECT* source)
{
    ReleaseBatchLocks();
    qfCDDScreen* screen = Screen();
    if (!screen)
        return;
    if (!directDraw) {
        if (!screen->gdiBack)
            return;
        qfCClientDC dc(screen->window ? screen->window->GetHandle() : nullptr);
        dc.StretchBitmap(screen->destination, screen->gdiBack->GetHandle(), *source);
        return;
    }
    // Full-screen mode also copies to the primary instead of flipping, so the back buffer keeps
    // its picture for the next partial update.
    const DirectDrawCall call = [&] {
        return screen->primary->Blt(&screen->destination, screen->back, const_cast<RECT*>(source), 0, nullptr);
    };
    Recover(call, true, nullptr, nullptr, false);
}

// Copies without scaling: area gives the position both in the back buffer and in the client area.
// It therefore matches Present only while the destination is as large as the screen.
void qfCDirectDraw::PresentPart(int, const RECT& area)
{
    ReleaseBatchLocks();
    qfCDDScreen* screen = Screen();
    if (!screen || area.right <= area.left || area.bottom <= area.top)
        return;
    if (!directDraw) {
        if (!screen->gdiBack)
            return;
        qfCClientDC dc(screen->window ? screen->window->GetHandle() : nullptr);
        dc.StretchBitmap(area, screen->gdiBack->GetHandle(), area);
        return;
    }
    RECT target = area;
    // With the client origin at (200, 120) on the desktop, an area of (10, 20, 50, 60) goes to
    // (210, 140, 250, 180). The GDI branch above needs no such shift, as it draws in client
    // coordinates.
    OffsetRect(&target, screen->destination.left, screen->destination.top);
    const DirectDrawCall call = [&] {
        return screen->primary->Blt(&target, screen->back, const_cast<RECT*>(&area), 0, nullptr);
    };
    Recover(call, true, nullptr, nullptr, false);
}

SIZE qfCDirectDraw::GetScreenSize(int) const
{
    qfCDDScreen* screen = Screen();
    return screen ? SIZE{screen->width, screen->height} : SIZE{0, 0};
}

void qfCDirectDraw::SetScreenPosition(int x, int y)
{
    // Moves the rectangle by the difference to its present corner, so its width and height stay as
    // they are.
    if (qfCDDScreen* screen = Screen())
        OffsetRect(&screen->destination, x - screen->destination.left, y - screen->destination.top);
}

void qfCDirectDraw::FollowClientOrigin(HWND window)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    SetScreenPosition(origin.x, origin.y);
}

// Changes the size and keeps the top-left corner. Present and PresentRect scale to the new size
// from then on.
void qfCDirectDraw::SetScreenExtent(int width, int height)
{
    if (qfCDDScreen* screen = Screen()) {
        screen->destination.right = screen->destination.left + width;
        screen->destination.bottom = screen->destination.top + height;
    }
}

HDC qfCDirectDraw::GetScreenDC(int)
{
    ReleaseBatchLocks();
    qfCDDScreen* screen = Screen();
    if (!screen)
        return nullptr;
    // Drawing through the DC is not recorded as dirty rectangles, so the list can no longer
    // account for everything that changed.
    dirtyUsable = 0;
    if (!directDraw) {
        if (!screen->gdiBack)
            return nullptr;
        qfCClientDC windowDC(screen->window ? screen->window->GetHandle() : nullptr);
        HDC dc = CreateCompatibleDC(windowDC.GetHandle());
        // The object that was selected before is kept in the screen's single slot and has to go
        // back in ReleaseScreenDC. Only one DC can therefore be out at a time.
        screen->savedObject = SelectObject(dc, screen->gdiBack->GetHandle());
        return dc;
    }
    HDC dc = nullptr;
    const DirectDrawCall call = [&] { return screen->back->GetDC(&dc); };
    // With forDC set, a DC that cannot be created ends without an exception; dc stays null and the
    // caller gets null.
    Recover(call, true, nullptr, nullptr, true);
    // The back buffer cannot be locked while its DC is out: blits take the DirectDraw call till then.
    screenDCOut = dc != nullptr;
    return dc;
}

void qfCDirectDraw::ReleaseScreenDC(int, HDC dc)
{
    qfCDDScreen* screen = Screen();
    if (!screen || !dc)
        return;
    if (!directDraw) {
        // The back bitmap has to leave the DC before the DC is deleted, because GDI allows a
        // bitmap to be selected into only one DC at a time and the next GetScreenDC selects it
        // again.
        SelectObject(dc, screen->savedObject);
        screen->savedObject = nullptr;
        DeleteDC(dc);
        return;
    }
    screen->back->ReleaseDC(dc);
    screenDCOut = false;
}

// Makes one attempt without recovery: a lost or busy surface gives null, as does a surface without
// a DirectDraw interface. The surface stays locked while the DC is out, so each DC needs its
// ReleaseSurfaceDC before the next blit or lock.
HDC qfCDirectDraw::GetSurfaceDC(int id)
{
    ReleaseBatchLocks();
    qfCDDSurface* surface = GetSurface(id);
    if (!surface || !surface->surface)
        return nullptr;
    HDC dc = nullptr;
    if (FAILED(surface->surface->GetDC(&dc)))
        return nullptr;
    return dc;
}

void qfCDirectDraw::ReleaseSurfaceDC(int id, HDC dc)
{
    qfCDDSurface* surface = GetSurface(id);
    if (surface && surface->surface && dc)
        surface->surface->ReleaseDC(dc);
}

void qfCDirectDraw::RecordDirtyRect(const RECT* rect)
{
    if (!recordDirty || !rect)
        return;
    // Indices run from 0 to 99. The next rectangle is not stored, and the list is marked unusable
    // because it no longer covers every change.
    if (dirtyCount >= 100) {
        dirtyUsable = 0;
        return;
    }
    dirtyRects[dirtyCount++] = *rect;
}

// Mixes each channel in place, without shifting it down first. Weight 0 gives the colour bits of
// a, and 16 those of b. With a red mask of 0xF800, a = 0xF800, b = 0 and weight 4, 12/16 of the
// red is 0xBA00, and the mask cuts off the fraction to leave 0xB800.
DWORD BlendMaskedPixel(DWORD a, DWORD b, int weight, DWORD redMask, DWORD greenMask, DWORD blueMask)
{
    DWORD out = 0;
    for (DWORD mask : {redMask, greenMask, blueMask}) {
        // The 64-bit product is needed for a channel in the top byte of a 32-bit pixel, where
        // multiplying by up to 16 would overflow 32 bits.
        const uint64_t mixed = (static_cast<uint64_t>(16 - weight) * (a & mask) + static_cast<uint64_t>(weight) * (b & mask)) >> 4;
        out |= static_cast<DWORD>(mixed) & mask;
    }
    return out;
}

// The two factors add up to 16, so the result stays within a byte. For 200 and 100 with weight 4
// it is (12 * 200 + 4 * 100) >> 4 = 175.
BYTE BlendChannel(BYTE a, BYTE b, int weight)
{
    return static_cast<BYTE>(((16 - weight) * a + weight * b) >> 4);
}

bool IsBlendRowWritten(int row, int weight, bool interlaced)
{
    if (!interlaced || weight >= 16)
        return true;
    // Writes every fourth row, and the weight picks which: weight 1 takes rows 3, 7, 11, weight 2
    // takes 2, 6, 10, and weight 4 takes 0, 4, 8. Four consecutive weights thus touch all rows
    // once. Weight 16 writes every row, so a fade ends on a complete picture.
    return ((weight & 3) + row) % 4 == 0;
}

void qfCDirectDraw::BlendSurfaces(int destinationId, const RECT* destination, int idA, const RECT* rectA, int idB,
                                  const RECT* rectB, int weight, bool interlaced)
{
    ReleaseBatchLocks();
    qfCDDScreen* screen = Screen();
    // A destinationId of -1 stands for the back buffer, which is then locked through the screen.
    qfCDDSurface* target = destinationId == -1 ? nullptr : GetSurface(destinationId);
    qfCDDSurface* a = GetSurface(idA);
    qfCDDSurface* b = GetSurface(idB);
    if ((destinationId == -1 ? !screen : !target) || !a || !b || !destination || !rectA || !rectB)
        return;
    weight = std::clamp(weight, 0, 16);

    DDSURFACEDESC2 lockedTarget{}, lockedA{}, lockedB{};
    // Three locks are taken in turn, and each failure undoes those already held before returning.
    // A lock left behind would block later blits to that surface.
    const HRESULT targetResult = target ? target->Lock(destination, &lockedTarget) : screen->Lock(destination, &lockedTarget);
    if (FAILED(targetResult))
        return;
    auto unlockTarget = [&] { target ? target->Unlock(destination) : screen->Unlock(destination); };
    if (FAILED(a->Lock(rectA, &lockedA))) {
        unlockTarget();
        return;
    }
    if (FAILED(b->Lock(rectB, &lockedB))) {
        a->Unlock(rectA);
        unlockTarget();
        return;
    }

    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    // If this fails, the zeroed format leaves bits at 0, and the depth test below then skips the
    // blending.
    WhileStillDrawing([&] { return a->surface->GetPixelFormat(&format); });
    const DWORD bits = format.dwRGBBitCount;
    // Every rectangle bounds the walk, and all three must share one pixel size.
    auto widthOf = [](const RECT* r) { return static_cast<int>(r->right - r->left); };
    auto heightOf = [](const RECT* r) { return static_cast<int>(r->bottom - r->top); };
    const int width = std::min({widthOf(destination), widthOf(rectA), widthOf(rectB)});
    const int height = std::min({heightOf(destination), heightOf(rectA), heightOf(rectB)});
    const bool sameDepth = lockedTarget.ddpfPixelFormat.dwRGBBitCount == bits &&
                           lockedB.ddpfPixelFormat.dwRGBBitCount == bits;
    // Palette surfaces are left alone, since an average of two indices is not an average of their
    // colours. The masks of surface a are used for all three surfaces.
    if (sameDepth && (bits == 16 || bits == 24 || bits == 32)) {
        const int bytes = static_cast<int>(bits / 8);
        for (int row = 0; row < height; ++row) {
            if (!IsBlendRowWritten(row, weight, interlaced))
                continue;
            // For a locked rectangle, lpSurface points at its top-left pixel, so rows and columns
            // count from 0 in each of the three surfaces.
            BYTE* out = static_cast<BYTE*>(lockedTarget.lpSurface) + row * lockedTarget.lPitch;
            const BYTE* inA = static_cast<const BYTE*>(lockedA.lpSurface) + row * lockedA.lPitch;
            const BYTE* inB = static_cast<const BYTE*>(lockedB.lpSurface) + row * lockedB.lPitch;
            for (int x = 0; x < width; ++x) {
                if (bits == 24) {
                    for (int c = 0; c < 3; ++c)
                        out[x * 3 + c] = BlendChannel(inA[x * 3 + c], inB[x * 3 + c], weight);
                    continue;
                }
                DWORD pa = 0, pb = 0;
                memcpy(&pa, inA + x * bytes, static_cast<size_t>(bytes));
                memcpy(&pb, inB + x * bytes, static_cast<size_t>(bytes));
                const DWORD mixed =
                    BlendMaskedPixel(pa, pb, weight, format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
                memcpy(out + x * bytes, &mixed, static_cast<size_t>(bytes));
            }
        }
    }
    b->Unlock(rectB);
    a->Unlock(rectA);
    unlockTarget();
}

void DrawBitmapToSurface(IDirectDrawSurface7* surface, HBITMAP bitmap, int sourceX, int sourceY, int sourceWidth,
                         int sourceHeight)
{
    // A lost surface cannot give out a DC, so it is restored first. RestoreSurface also arrives
    // here through LoadImage.
    surface->Restore();
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof description;
    surface->GetSurfaceDesc(&description);
    // Zero stands for the full width or height of the bitmap, each taken on its own.
    if (sourceWidth == 0 || sourceHeight == 0) {
        BITMAP info{};
        GetObjectA(bitmap, sizeof info, &info);
        if (sourceWidth == 0)
            sourceWidth = info.bmWidth;
        if (sourceHeight == 0)
            sourceHeight = info.bmHeight;
    }
    HDC surfaceDC = nullptr;
    if (FAILED(surface->GetDC(&surfaceDC)))
        ThrowDirectDrawError(4);
    HDC memory = CreateCompatibleDC(surfaceDC);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The source is stretched over the entire surface, so a surface of another size than the
    // bitmap scales the picture instead of cropping it.
    StretchBlt(surfaceDC, 0, 0, static_cast<int>(description.dwWidth), static_cast<int>(description.dwHeight), memory,
               sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY);
    // The bitmap belongs to the caller and has to be deselected before the DC goes. ReleaseDC then
    // unlocks the surface for later blits.
    SelectObject(memory, previous);
    DeleteDC(memory);
    surface->ReleaseDC(surfaceDC);
}

// Lets GDI do the conversion: it paints the colour on pixel (0, 0), reads the raw value back
// through a lock and then puts the old pixel back. On a 5-6-5 surface, RGB(255, 0, 255) comes out
// as 0xF81F.
DWORD ColorToSurfacePixel(IDirectDrawSurface7* surface, COLORREF color)
{
    // A colour of -1 paints nothing, so the result is the value already at (0, 0). A key of -1
    // therefore makes the colour of the top-left pixel transparent.
    const bool paint = color != static_cast<COLORREF>(-1);
    COLORREF kept = 0;
    HDC dc = nullptr;
    if (paint && SUCCEEDED(surface->GetDC(&dc))) {
        kept = GetPixel(dc, 0, 0);
        SetPixel(dc, 0, 0, color);
        // The DC has to be returned before Lock, because the surface counts as locked while its DC
        // is out.
        surface->ReleaseDC(dc);
    }
    DWORD pixel = static_cast<DWORD>(-1);
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof description;
    // The lock is made without a wait flag, so WhileStillDrawing does the waiting and limits it.
    // If it fails, the method returns 0xFFFFFFFF.
    const HRESULT locked = WhileStillDrawing([&] { return surface->Lock(nullptr, &description, 0, nullptr); });
    if (SUCCEEDED(locked)) {
        DWORD value = 0;
        const DWORD bytes = std::min<DWORD>(4, std::max<DWORD>(1, description.ddpfPixelFormat.dwRGBBitCount / 8));
        memcpy(&value, description.lpSurface, bytes);
        const DDPIXELFORMAT& format = description.ddpfPixelFormat;
        // Drops bits outside the colour masks, so that the value fits the masked comparison in
        // FindKeyedCellBounds.
        pixel = value & (format.dwRBitMask | format.dwGBitMask | format.dwBBitMask);
        surface->Unlock(nullptr);
    }
    if (paint && SUCCEEDED(surface->GetDC(&dc))) {
        SetPixel(dc, 0, 0, kept);
        surface->ReleaseDC(dc);
    }
    return pixel;
}
