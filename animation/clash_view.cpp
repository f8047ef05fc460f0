// The combat animation engine: its windows, surfaces, the film's start and end, and the draw thread.
// Every access to the film, the caches and the surfaces happens under the one critical section.
#include "clash_view.h"
#include "app.h"
#include "clash_view_cache.h"
#include "clash_view_film.h"
#include "clash_view_paint.h"
#include "clash_view_sound.h"
#include "data_path.h"
#include "game.h"
#include <mmsystem.h>
#include <cstdio>
#include <cstring>

namespace {

// Plays a fight as a film in two popup windows, one for each side. Init builds the windows, their
// masks, the pictures in memory and a thread; Play prepares a film under the lock, resets both
// windows and signals the event. The thread then works out the frame from the time gone by, draws
// both sides into memory and asks the windows to repaint, which copies the picture to the screen.
// At the end, or on a click, each window gets the done message; side 1's handling clears the
// shared film and tells the owner. Shutdown stops the thread before it frees what the thread uses.
const char ATTACKER_CLASS[] = "攻撃側";
const char DEFENDER_CLASS[] = "防御側";
const char REGION_PROPERTY[] = "VHCV Window Region";
const char EVENT_NAME[] = "VH7 ClashView Event";
// A mask is handed over in pieces of this size: 450 rectangles become regions of 200, 200 and 50,
// which are then joined.
constexpr int RECTS_PER_REGION = 200;
// The draw thread never blocks on the UI thread for longer than this.
constexpr UINT SEND_TIMEOUT_MS = 2000;

// A picture in memory with its device context. The objects first selected in the context are kept
// because they must be put back before the bitmap and font can be deleted.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HGDIOBJ oldFont = nullptr;
    void* bits = nullptr;
    int width = 0;
};

// The whole state of the one engine, shared by the window thread and the draw thread. A frame of
// -1 means that no film is playing, and a start time of all ones means that its clock has not
// started.
struct Engine {
    bool running = false;
    HWND owner = nullptr;
    HWND windows[2] = {};
    // Index of the mask each window wears, 0 for normal and 1 for wide; -1 means none yet, which
    // forces the first one to be set.
    int regionShape[2] = {-1, -1};
    std::vector<ClashViewRect> masks[2];
    CRITICAL_SECTION section;
    bool sectionMade = false;
    HFONT font = nullptr;
    Surface surfaces[3];   // attacker, defender, wide
    HANDLE event = nullptr;
    HANDLE thread = nullptr;
    ClashRandom random{1};

    ClashViewFilm film{};
    ClashSideSlots slots[2];
    ClashPictureCache cache;
    volatile LONG currentFrame = -1;
    int lastDrawnFrame = -1;
    DWORD startTime = static_cast<DWORD>(-1);
    // Keeps the draw thread from announcing the end of the same film again on each later pass.
    bool doneSent = false;
    std::string folder;
    ClashSound sound;
};

Engine engine;

int SideOf(HWND window)
{
    // A window that is not in the table, such as one still being created, counts as side 1.
    return window && window == engine.windows[0] ? 0 : 1;
}

Surface& SurfaceOf(int side)
{
    // A wide film uses the third surface instead of the side's own, so painting, drawing and the
    // window's size must all go by the same flag.
    return engine.film.wide[side] ? engine.surfaces[2] : engine.surfaces[side];
}

ClashSurface PixelsOf(int side)
{
    Surface& surface = SurfaceOf(side);
    ClashSurface out;
    out.width = surface.width;
    out.height = CLASH_HEIGHT;
    // Bottom-up DIB: the top row is the last one in memory.
    out.stride = -surface.width;
    // With a width of 300, the top row starts 300 times the height less one into the memory, and
    // each following row lies 300 pixels earlier.
    out.pixels = static_cast<uint16_t*>(surface.bits) + static_cast<size_t>(CLASH_HEIGHT - 1) * surface.width;
    out.mirrored = side == 0;
    return out;
}

void ReleaseFight()
{
    // The event stays signalled until it is reset, so this is what makes the draw thread sleep
    // until the next film.
    if (engine.event)
        ResetEvent(engine.event);
    InterlockedExchange(&engine.currentFrame, -1);
    engine.lastDrawnFrame = -1;
    engine.startTime = static_cast<DWORD>(-1);
    engine.cache.Clear();
    engine.sound.ReleaseFight();
    for (ClashSideSlots& slot : engine.slots)
        slot = ClashSideSlots{};
    // Zeroing the film also sets its frame count to 0, which the draw thread takes as nothing to
    // draw.
    memset(&engine.film, 0, sizeof engine.film);
}

// Called on the draw thread inside the engine's critical section.
void PlaySideSound(int side, int slot)
{
    engine.sound.Play(side, slot);
}

void SetRegion(int side, int shape)
{
    HWND window = engine.windows[side];
    // Building a region is costly and repaints the window, so it is left out when the window
    // already has this shape.
    if (!window || engine.regionShape[side] == shape)
        return;
    RemovePropA(window, REGION_PROPERTY);
    const std::vector<ClashViewRect>& rects = engine.masks[shape];
    HRGN region = nullptr;
    bool failed = false;
    for (size_t first = 0; first < rects.size() && !failed; first += RECTS_PER_REGION) {
        size_t count = std::min<size_t>(RECTS_PER_REGION, rects.size() - first);
        std::vector<uint8_t> buffer(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
        RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = static_cast<DWORD>(count);
        data->rdh.nRgnSize = static_cast<DWORD>(count * sizeof(RECT));
        // The bounding box starts as the first rectangle of the piece and grows with each further
        // one, because the region header needs the box around them all.
        RECT bound{rects[first].left, rects[first].top, rects[first].right, rects[first].bottom};
        RECT* out = reinterpret_cast<RECT*>(data->Buffer);
        for (size_t i = 0; i < count; ++i) {
            const ClashViewRect& r = rects[first + i];
            out[i] = {r.left, r.top, r.right, r.bottom};
            UnionRect(&bound, &bound, &out[i]);
        }
        data->rdh.rcBound = bound;
        HRGN chunk = ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data);
        if (!chunk) {
            failed = true;
        } else if (!region) {
            region = chunk;
        } else {
            // CombineRgn merges the piece into the first region but does not take it over, so the
            // piece has to be deleted here.
            CombineRgn(region, region, chunk, RGN_OR);
            DeleteObject(chunk);
        }
    }
    // If a piece cannot be made, the partial region is dropped and the window stays a plain
    // rectangle. The shape is still recorded, so it is not tried again until the other shape has
    // been used.
    if (failed || !region) {
        if (region)
            DeleteObject(region);
        SetWindowRgn(window, nullptr, TRUE);
        engine.regionShape[side] = shape;
        return;
    }
    // The window owns the region from here on; the property only marks that one is set.
    SetWindowRgn(window, region, TRUE);
    SetPropA(window, REGION_PROPERTY, region);
    engine.regionShape[side] = shape;
}

void EndFightAtWindow(int side)
{
    // The owner is enabled before the window is hidden; otherwise Windows could activate some
    // other program's window.
    if (engine.owner)
        EnableWindow(engine.owner, TRUE);
    if (engine.windows[side])
        ShowWindow(engine.windows[side], SW_HIDE);
    // The film is shared, so only side 1 releases it. Ending both windows therefore clears it
    // once.
    if (side == 1) {
        EnterCriticalSection(&engine.section);
        // Read before the release sets the frame to -1. A second done message for the same film
        // finds -1 and does not tell the owner again.
        bool wasPlaying = engine.currentFrame >= 0;
        ReleaseFight();
        LeaveCriticalSection(&engine.section);
        if (wasPlaying && engine.owner)
            PostMessageA(engine.owner, UM_CLASH_FIGHT_DONE, 0, 0);
    }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    int side = SideOf(window);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // The lock keeps the draw thread from changing the picture while it is copied, so no
        // half-drawn frame is shown.
        EnterCriticalSection(&engine.section);
        Surface& surface = SurfaceOf(side);
        if (surface.dc)
            BitBlt(dc, 0, 0, surface.width, CLASH_HEIGHT, surface.dc, 0, 0, SRCCOPY);
        LeaveCriticalSection(&engine.section);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims that the background is erased. The picture covers the whole window, and erasing
        // first would make it flicker.
        return 1;
    case WM_MOUSEMOVE:
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A click in either window ends both. Side 1 comes last, so the film is released after
        // side 0 is hidden.
        if (engine.windows[0])
            SendMessageA(engine.windows[0], UM_CLASH_FIGHT_DONE, 0, 0);
        if (engine.windows[1])
            SendMessageA(engine.windows[1], UM_CLASH_FIGHT_DONE, 0, 0);
        return 0;
    case UM_CLASH_FIGHT_CLOSE:
        DestroyWindow(window);
        return 0;
    case UM_CLASH_FIGHT_RESET:
        EnterCriticalSection(&engine.section);
        // Frame 0 marks the film as playing; the draw thread does nothing while the value is
        // negative.
        InterlockedExchange(&engine.currentFrame, 0);
        engine.lastDrawnFrame = -1;
        if (side == 1)
            engine.startTime = static_cast<DWORD>(-1);
        LeaveCriticalSection(&engine.section);
        return 0;
    case UM_CLASH_FIGHT_DONE:
        EndFightAtWindow(side);
        return 0;
    case WM_DESTROY:
        // The main window ends the message loop itself; a fight window only forgets itself.
        RemovePropA(window, REGION_PROPERTY);
        // The handle is forgotten, so later code that tests for null does not use a destroyed
        // window.
        for (HWND& known : engine.windows)
            if (known == window)
                known = nullptr;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND MakeWindow(HINSTANCE instance, const char* name, HWND owner)
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = name;
    WNDCLASSA known{};
    // The class outlives its windows, so on a second start it is already known and registering it
    // again would fail.
    if (!GetClassInfoA(instance, name, &known) && !RegisterClassA(&windowClass))
        return nullptr;
    return CreateWindowExA(0, name, name, WS_POPUP, 0, 0, CLASH_WIDTH, CLASH_HEIGHT, owner, nullptr, instance, nullptr);
}

bool MakeSurface(Surface& surface, int width)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes the bitmap bottom-up, which PixelsOf relies on when it finds the top
    // row.
    info.bmiHeader.biHeight = CLASH_HEIGHT;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    surface.dc = CreateCompatibleDC(nullptr);
    surface.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &surface.bits, nullptr, 0);
    // On failure the parts already made stay in the surface; the caller's shutdown frees them.
    if (!surface.dc || !surface.bitmap || !surface.bits)
        return false;
    surface.width = width;
    // Rows of a bitmap are padded to four bytes, so at two bytes a pixel the width must be even
    // for a row to be exactly that many pixels. A width of 301 would take 604 bytes a row, not
    // 602.
    memset(surface.bits, 0, static_cast<size_t>(width) * CLASH_HEIGHT * 2);
    surface.oldBitmap = SelectObject(surface.dc, surface.bitmap);
    surface.oldFont = SelectObject(surface.dc, engine.font);
    SetBkMode(surface.dc, TRANSPARENT);
    SetTextColor(surface.dc, RGB(255, 255, 255));
    return true;
}

void FreeSurface(Surface& surface)
{
    // The old bitmap and font go back first, since an object still selected in a context cannot be
    // deleted. The surface is then emptied, so a second call does nothing.
    if (surface.dc) {
        if (surface.oldBitmap)
            SelectObject(surface.dc, surface.oldBitmap);
        if (surface.oldFont)
            SelectObject(surface.dc, surface.oldFont);
        DeleteDC(surface.dc);
    }
    if (surface.bitmap)
        DeleteObject(surface.bitmap);
    surface = Surface{};
}

bool ReadMask(int number, std::vector<ClashViewRect>& out)
{
    char name[32];
    snprintf(name, sizeof name, "bg_mask%d.dat", number);
    std::vector<uint8_t> bytes;
    // Mask 1 is checked against the normal width and the other against the wide one; parsing
    // starts only if the file could be read.
    return ReadClashFile(engine.folder + name, CLASH_MASK_MAX_BYTES, bytes) &&
           ParseClashMask(bytes.data(), bytes.size(), number == 1 ? CLASH_WIDTH : CLASH_WIDE_WIDTH, CLASH_HEIGHT, out);
}

int WeaponTypeOf(int weaponId)
{
    // If no game of this kind is running, or the weapon is unknown, type 0 is returned instead of
    // failing.
    auto* game = dynamic_cast<VRHCGame*>(theApp.game);
    const WeaponRecord* weapon = game ? game->GetWeapon(weaponId) : nullptr;
    return weapon ? weapon->weaponType : 0;
}

void DrawFrame(int frame)
{
    ClashPaintContext context{engine.film, engine.slots, engine.cache, PlaySideSound};
    for (int side = 0; side < 2; ++side) {
        Surface& surface = SurfaceOf(side);
        ClashPaintSide(context, side, frame, PixelsOf(side), surface.dc);
    }
}

// Runs until running is cleared. Each pass works out the frame from the clock, so a slow pass
// skips frames and the film keeps its length.
DWORD WINAPI DrawThread(void*)
{
    while (engine.running) {
        WaitForSingleObject(engine.event, INFINITE);
        bool done = false;
        EnterCriticalSection(&engine.section);
        // Running is tested again inside the lock because shutdown signals the event just to wake
        // this thread.
        if (engine.running && engine.currentFrame >= 0) {
            DWORD now = timeGetTime();
            // The clock starts on the first pass after a reset, together with both sides' own
            // sounds, so time spent loading does not cut the film short.
            if (engine.startTime == static_cast<DWORD>(-1)) {
                engine.startTime = now;
                char text[48];
                snprintf(text, sizeof text, "DrawThread:%ld\r\n", static_cast<long>(engine.currentFrame));
                OutputDebugStringA(text);
                engine.sound.Play(0, CSS_OWN);
                engine.sound.Play(1, CSS_OWN);
            }
            // At 30 frames a second, 50 ms give frame 1 and 1000 ms give frame 30. The product is
            // taken in 64 bits so it cannot overflow, and the unsigned difference stays right when
            // the millisecond clock wraps.
            int frame = static_cast<int>(static_cast<uint64_t>(now - engine.startTime) * CLASH_FRAMES_PER_SECOND / 1000);
            InterlockedExchange(&engine.currentFrame, frame);
            // Several passes fall within one frame; only the first of them draws.
            if (frame != engine.lastDrawnFrame && engine.film.totalFrames > 0) {
                DrawFrame(ClashDrawnFrame(frame, engine.film.totalFrames));
                for (HWND window : engine.windows)
                    if (window)
                        InvalidateRect(window, nullptr, FALSE);
                engine.lastDrawnFrame = frame;
            }
            done = frame >= engine.film.totalFrames && !engine.doneSent;
            if (done)
                engine.doneSent = true;
        }
        // The handles are copied so that the messages can be sent after the lock is left. Their
        // handler takes the same lock on the window thread, and sending from inside it would leave
        // both threads waiting for each other.
        HWND windows[2] = {engine.windows[0], engine.windows[1]};
        LeaveCriticalSection(&engine.section);
        if (done) {
            // With a time-out, so that a UI thread busy shutting down never holds this thread.
            DWORD_PTR result = 0;
            for (HWND window : windows)
                if (window)
                    SendMessageTimeoutA(window, UM_CLASH_FIGHT_DONE, 0, 0, SMTO_NORMAL, SEND_TIMEOUT_MS, &result);
        }
        // Between frames the thread gives the processor back; a frame lasts 33 ms.
        Sleep(2);
    }
    return 1;
}

} // namespace

bool ClashViewInit(HINSTANCE instance, HWND owner)
{
    if (engine.running)
        return true;
    engine.owner = owner;
    engine.windows[0] = engine.windows[1] = nullptr;
    engine.regionShape[0] = engine.regionShape[1] = -1;
    InterlockedExchange(&engine.currentFrame, -1);
    engine.lastDrawnFrame = -1;
    engine.startTime = static_cast<DWORD>(-1);
    BuildDataPath(engine.folder, "", DF_CV);
    engine.cache.SetFolder(engine.folder);
    // The critical section is made once and kept through a shutdown, so a later start uses it
    // again.
    if (!engine.sectionMade) {
        InitializeCriticalSection(&engine.section);
        engine.sectionMade = true;
    }
    engine.font = CreateFontA(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
    bool ok = engine.font != nullptr;
    engine.random = ClashRandom(GetTickCount());
    if (ok) {
        // Side 1 is made first because it owns side 0's window, and an owned window stays above
        // its owner.
        engine.windows[1] = MakeWindow(instance, DEFENDER_CLASS, owner);
        engine.windows[0] = engine.windows[1] ? MakeWindow(instance, ATTACKER_CLASS, engine.windows[1]) : nullptr;
        ok = engine.windows[0] && engine.windows[1] && ReadMask(1, engine.masks[0]) && ReadMask(2, engine.masks[1]);
    }
    // The font must exist by now, as each surface selects it.
    if (ok)
        ok = MakeSurface(engine.surfaces[0], CLASH_WIDTH) && MakeSurface(engine.surfaces[1], CLASH_WIDTH) &&
             MakeSurface(engine.surfaces[2], CLASH_WIDE_WIDTH);
    if (ok) {
        // Manual reset: once signalled it lets the thread through on every pass until the fight is
        // released.
        engine.event = CreateEventA(nullptr, TRUE, FALSE, EVENT_NAME);
        // Set before the thread is created, since the thread's loop ends at once if it finds the
        // flag cleared.
        engine.running = engine.event != nullptr;
        engine.thread = engine.running ? CreateThread(nullptr, 0, DrawThread, nullptr, 0, nullptr) : nullptr;
        ok = engine.thread != nullptr;
    }
    if (!ok) {
        engine.running = false;
        // Shutdown tests each part before freeing it, so it also clears up a start that stopped
        // halfway.
        ClashViewShutdown();
        return false;
    }
    // Without a sound device the films play silent.
    engine.sound.Open(owner);
    ReleaseFight();
    return true;
}

bool ClashViewPlay(const ClashViewFightRecord* records, bool sound)
{
    if (!engine.running || !records || !engine.windows[0] || !engine.windows[1])
        return false;
    EnterCriticalSection(&engine.section);
    // The caller must pass two records in a row, side 0 first; they are read as one array.
    const ClashViewFightRecord (&pair)[2] = *reinterpret_cast<const ClashViewFightRecord(*)[2]>(records);
    engine.film = PrepareClashFilm(pair, WeaponTypeOf, engine.random);
    engine.doneSent = false;
    engine.cache.Clear();
    engine.cache.LoadFight(engine.film.sides, engine.film.wide, records[0].night != 0, engine.slots);
    if (sound) {
        ClashSoundChoice choices[2];
        for (int side = 0; side < 2; ++side) {
            const ClashViewSideRecord& own = engine.film.sides[side];
            // Each side's sounds also depend on the opponent's effect and background, so both
            // records are passed on.
            const ClashViewSideRecord& other = engine.film.sides[1 - side];
            choices[side] = ChooseClashSounds(own.kind, own.effectType, other.effectType, other.backgroundIndex);
        }
        engine.sound.LoadFight(engine.folder, choices);
    }
    ClashWindowPlace places[2];
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    PlaceClashWindows(engine.film, desktop.right - desktop.left, desktop.bottom - desktop.top, places);
    for (int side = 0; side < 2; ++side) {
        SetWindowPos(engine.windows[side], nullptr, places[side].x, places[side].y, places[side].width,
                     places[side].height, SWP_NOZORDER | SWP_NOACTIVATE);
        SetRegion(side, engine.film.wide[side] ? 1 : 0);
    }
    // Sent while the lock is held. That works because a thread may enter its own critical section
    // again, so this function has to run on the thread that made the windows.
    SendMessageA(engine.windows[0], UM_CLASH_FIGHT_RESET, 0, 0);
    SendMessageA(engine.windows[1], UM_CLASH_FIGHT_RESET, 0, 0);
    LeaveCriticalSection(&engine.section);
    // Signalled last, when film, pictures and windows are ready and the frame is 0.
    SetEvent(engine.event);
    // Shown in place, the windows stayed under the main window raised since they were made, and the
    // main window's picture covered them. Each goes to the very top, the defender first and then the
    // attacker it owns: under Wine an X window is only raised when it becomes the top visible one, and
    // the unseen host dialog of a modal film is topmost.
    for (int side : {1, 0})
        SetWindowPos(engine.windows[side], HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

void ClashViewShutdown()
{
    if (engine.sectionMade) {
        EnterCriticalSection(&engine.section);
        ReleaseFight();
        // Cleared inside the lock, so the thread is not in the middle of a frame when the flag
        // changes.
        engine.running = false;
        LeaveCriticalSection(&engine.section);
    }
    engine.running = false;
    if (engine.thread) {
        // The release above reset the event, so the thread may be asleep in its wait and must be
        // woken to see the cleared flag.
        SetEvent(engine.event);
        // The thread may be sending to a window of this thread: take its messages while waiting.
        while (MsgWaitForMultipleObjects(1, &engine.thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
            MSG message;
            // Peeking delivers the messages waiting from other threads even though nothing is
            // removed from the queue. Without it the thread's send would not be answered and the
            // wait would last until its time-out.
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        CloseHandle(engine.thread);
        engine.thread = nullptr;
    }
    if (engine.event) {
        CloseHandle(engine.event);
        engine.event = nullptr;
    }
    engine.sound.Close();
    for (HWND& window : engine.windows) {
        // The table entry may already be null, because a window clears its own entry when it is
        // destroyed.
        if (window && IsWindow(window))
            DestroyWindow(window);
        window = nullptr;
    }
    // The surfaces go before the font, which they hold selected until they are freed.
    for (Surface& surface : engine.surfaces)
        FreeSurface(surface);
    for (std::vector<ClashViewRect>& mask : engine.masks)
        mask.clear();
    if (engine.font) {
        DeleteObject(engine.font);
        engine.font = nullptr;
    }
    engine.owner = nullptr;
    // New windows have no region, so the remembered shapes must be forgotten or the next start
    // would leave the masks off.
    engine.regionShape[0] = engine.regionShape[1] = -1;
}

HWND ClashViewWindow(int side)
{
    return side == 0 || side == 1 ? engine.windows[side] : nullptr;
}

int ClashViewTotalFrames()
{
    // Zero when no film is loaded.
    return engine.film.totalFrames;
}

int ClashViewLastDrawnFrame()
{
    // Counts from the film's clock and may pass the total; it is -1 until the first frame of a
    // film is drawn.
    return engine.lastDrawnFrame;
}
