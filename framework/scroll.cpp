// qfCScrollControl and qfCScrollThumb: range, page and position, auto-repeat, drags and painting.
#include "scroll.h"
#include "bitmap.h"
#include "dc.h"
#include <windowsx.h>
#include <cstdint>

namespace {

// Repeat timers: step back, step forward, page back, page forward.
enum ScrollTimer { ST_STEP_BACK = 1, ST_STEP_FORWARD = 2, ST_PAGE_BACK = 3, ST_PAGE_FORWARD = 4 };

// Counts both ends, so 0 to 99 gives 100. Widening before the subtraction keeps the full int range
// from overflowing.
int64_t RangeCount(int minimum, int maximum)
{
    return static_cast<int64_t>(maximum) - minimum + 1;
}

int FirstRepeatDelay()
{
    // If the query fails, the 0 stays and ScrollFirstRepeatDelay turns it into 500 ms.
    int delay = 0;
    SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
    return ScrollFirstRepeatDelay(delay);
}

int RepeatPeriod()
{
    DWORD speed = 0;
    SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
    return ScrollRepeatPeriod(static_cast<int>(speed));
}

} // namespace

// The maximum is fixed first because the page limit depends on it: 5 to 2 with page 4 becomes 5 to
// 5 with page 1. The count is therefore at least 1, which keeps the divisions by it valid.
void NormalizeScrollRange(int minimum, int& maximum, int& page)
{
    if (maximum < minimum)
        maximum = minimum;
    const int64_t count = RangeCount(minimum, maximum);
    if (page > count)
        page = static_cast<int>(count);
    if (page < 0)
        page = 0;
}

int ScrollThumbLength(int trackLength, int minimum, int maximum, int page)
{
    int64_t length = trackLength;
    if (page != 0)
        length = static_cast<int64_t>(page) * trackLength / RangeCount(minimum, maximum);
    // With a track of 100, range 0 to 999 and page 10, the division gives 1, which is raised to 3
    // so the thumb can still be grabbed.
    return length < 3 ? 3 : static_cast<int>(length);
}

int ClampScrollPosition(int position, int minimum, int maximum, int page)
{
    if (position < minimum)
        position = minimum;
    if (position > maximum)
        position = maximum;
    // For 0 to 99 with page 10, position 95 becomes 90, the last one whose page fits. A page no
    // larger than the range count, as NormalizeScrollRange leaves it, keeps this from falling
    // below the minimum.
    if (static_cast<int64_t>(position) + page > static_cast<int64_t>(maximum) + 1)
        position = static_cast<int>(static_cast<int64_t>(maximum) - page + 1);
    return position;
}

int ScrollThumbOffset(int position, int minimum, int maximum, int page, int trackLength, int thumbLength)
{
    // The last position puts the thumb flush with the track end. With range 0 to 999, page 10,
    // track 100 and thumb 3, position 990 gives 97; the proportional formula would give 99 and
    // push the thumb past the end.
    if (static_cast<int64_t>(position) + page == static_cast<int64_t>(maximum) + 1)
        return trackLength - thumbLength;
    return static_cast<int>((static_cast<int64_t>(position) - minimum) * trackLength / RangeCount(minimum, maximum));
}

int ScrollDragPosition(int offset, int trackLength, int thumbLength, int minimum, int maximum, int page)
{
    // The reverse of the end case in ScrollThumbOffset. With the same numbers, offset 97 gives
    // 990, while the proportional formula would stop at 970 and the last positions could not be
    // reached by dragging.
    if (offset + thumbLength == trackLength)
        return static_cast<int>(static_cast<int64_t>(maximum) - page + 1);
    if (trackLength <= 0)
        return minimum;
    return static_cast<int>(minimum + RangeCount(minimum, maximum) * offset / trackLength);
}

int ScrollFirstRepeatDelay(int keyboardDelay)
{
    if (keyboardDelay <= 0)
        return 500;
    // Setting 1 gives 500 ms, 2 gives 750, and 3 or more gives 1000.
    return (keyboardDelay > 3 ? 4 : keyboardDelay + 1) * 250;
}

int ScrollRepeatPeriod(int keyboardSpeed)
{
    if (keyboardSpeed < 0)
        keyboardSpeed = 0;
    if (keyboardSpeed > 31)
        keyboardSpeed = 31;
    // Speed 0 repeats about 2.5 times a second, speed 31 about 30 times.
    return 400 - keyboardSpeed * 367 / 31;
}

qfCScrollControl::qfCScrollControl(qfCWindow* parentWindow, int notification, int left, int top, int w, int h,
                                   bool isHorizontal)
    : qfCWindow("QFCSCROLL_CONTROL", parentWindow, 0), notificationId(notification),
      horizontal(isHorizontal ? 1 : 0)
{
    // WS_CLIPCHILDREN keeps the control's own painting from drawing over the thumb, which is a
    // child window. These fields are filled in before Create, which takes no arguments.
    style = WS_CHILD | WS_CLIPCHILDREN;
    x = left;
    y = top;
    width = w;
    height = h;
    Create();
}

qfCScrollControl::~qfCScrollControl()
{
    StopRepeat();
}

void qfCScrollControl::SetThumb(qfCWindow* thumbWindow)
{
    thumb = thumbWindow;
    // Position -1 means not placed yet. The range is cleared too, so the next SetRange with other
    // values sizes and places the new thumb.
    position = -1;
    minimum = maximum = page = 0;
}

RECT qfCScrollControl::GetThumbRect() const
{
    RECT rect{};
    if (!thumb || !thumb->GetHandle())
        return rect;
    GetWindowRect(thumb->GetHandle(), &rect);
    // Treats the rectangle as two points and converts them from screen to client coordinates.
    // Without a thumb window the result is empty, so its start and length are 0.
    MapWindowPoints(nullptr, handle, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int qfCScrollControl::ThumbStart() const
{
    RECT rect = GetThumbRect();
    return horizontal ? rect.left : rect.top;
}

int qfCScrollControl::ThumbLength() const
{
    RECT rect = GetThumbRect();
    return horizontal ? rect.right - rect.left : rect.bottom - rect.top;
}

void qfCScrollControl::MoveThumbTo(int start)
{
    if (!thumb)
        return;
    // The thumb moves along one axis only; the other coordinate is pinned to the track's edge.
    const int left = horizontal ? start : track.left;
    const int top = horizontal ? track.top : start;
    SetWindowPos(thumb->GetHandle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void qfCScrollControl::SetRange(int newMinimum, int newMaximum, int newPage)
{
    NormalizeScrollRange(newMinimum, newMaximum, newPage);
    if (newMinimum == minimum && newMaximum == maximum && newPage == page)
        return;
    minimum = newMinimum;
    maximum = newMaximum;
    page = newPage;
    const int length = ScrollThumbLength(TrackLength(), minimum, maximum, page);
    if (thumb) {
        const int w = horizontal ? length : track.right - track.left;
        const int h = horizontal ? track.bottom - track.top : length;
        // Resized before SetPosition runs, because that reads the thumb's length back from the
        // live window.
        SetWindowPos(thumb->GetHandle(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int old = position;
    // Forgetting the position makes SetPosition see a change and place the thumb again, even when
    // the number stays the same in a range starting at 0 or above. The parent is not told.
    position = -1;
    SetPosition(old, false);
}

void qfCScrollControl::SetPosition(int newPosition, bool notify)
{
    newPosition = ClampScrollPosition(newPosition, minimum, maximum, page);
    const bool changed = newPosition != position;
    position = newPosition;
    // Posted rather than sent, so the parent handles it later, when the position and the thumb are
    // already updated.
    if (notify && changed && parent)
        PostMessageA(parent->GetHandle(), UM_SCROLL_POSITION, static_cast<WPARAM>(notificationId), position);
    if (!changed || !thumb)
        return;
    const int start = TrackStart() + ScrollThumbOffset(position, minimum, maximum, page, TrackLength(), ThumbLength());
    const RECT present = GetThumbRect();
    const int otherPresent = horizontal ? present.top : present.left;
    const int otherWanted = horizontal ? track.top : track.left;
    // Skips the move when the thumb already stands at the wanted place on both axes.
    if (ThumbStart() != start || otherPresent != otherWanted)
        MoveThumbTo(start);
}

void qfCScrollControl::DragBy(int delta)
{
    if (!thumb)
        return;
    const int present = ThumbStart();
    const int length = ThumbLength();
    int start = present + delta;
    // The track end is inclusive, hence the + 1: on a track from 10 to 109, a thumb of 20 can
    // start at 90 at most. The start limit is applied second, so a thumb longer than the track
    // rests at its start.
    if (start > TrackEnd() - length + 1)
        start = TrackEnd() - length + 1;
    if (start < TrackStart())
        start = TrackStart();
    if (start == present)
        return;
    MoveThumbTo(start);
    const int dragged = ScrollDragPosition(start - TrackStart(), TrackLength(), length, minimum, maximum, page);
    if (dragged != position) {
        // Stored directly instead of through SetPosition, which would snap the thumb to the
        // position's own offset and away from the pointer. Several pixels can map to one position,
        // so the parent hears only of real changes.
        position = dragged;
        if (parent)
            PostMessageA(parent->GetHandle(), UM_SCROLL_POSITION, static_cast<WPARAM>(notificationId), position);
    }
}

void qfCScrollControl::StopRepeat()
{
    if (repeatTimer && handle)
        KillTimer(handle, static_cast<UINT_PTR>(repeatTimer));
    // The field holds the running timer's id, and 0 means none.
    repeatTimer = 0;
}

void qfCScrollControl::ApplyStep(int timerId)
{
    switch (timerId) {
    case ST_STEP_BACK:
        SetPosition(position - 1, true);
        break;
    case ST_STEP_FORWARD:
        SetPosition(position + 1, true);
        break;
    case ST_PAGE_BACK:
        // PageStep moves one less than the page, so a page of 10 moves 9 and keeps one unit in
        // view; pages below 2 move 1.
        SetPosition(position - PageStep(), true);
        break;
    case ST_PAGE_FORWARD:
        SetPosition(position + PageStep(), true);
        break;
    default:
        break;
    }
}

// Areas before and after the track act as the step buttons. Inside the track, clicks on the thumb
// go to its own window, so a click here lies on one side of it and pages that way. The first step
// is applied at once, and the timer then repeats it after the longer first delay.
void qfCScrollControl::OnButtonDown(int coordinate)
{
    SetCapture(handle);
    StopRepeat();
    int timerId = 0;
    if (coordinate < TrackStart()) {
        timerId = ST_STEP_BACK;
    } else if (coordinate > TrackEnd()) {
        timerId = ST_STEP_FORWARD;
    } else {
        if (!thumb)
            return;
        timerId = coordinate < ThumbStart() ? ST_PAGE_BACK : ST_PAGE_FORWARD;
    }
    ApplyStep(timerId);
    repeatTimer = timerId;
    SetTimer(handle, static_cast<UINT_PTR>(timerId), static_cast<UINT>(FirstRepeatDelay()), nullptr);
}

void qfCScrollControl::OnRepeatTimer(int timerId)
{
    // Restarting the timer under the same id replaces the first delay with the shorter repeat
    // period.
    KillTimer(handle, static_cast<UINT_PTR>(timerId));
    // Losing the capture, for instance to another window, ends the repeat even if no button-up
    // arrives here.
    if (GetCapture() != handle) {
        repeatTimer = 0;
        return;
    }
    ApplyStep(timerId);
    repeatTimer = timerId;
    SetTimer(handle, static_cast<UINT_PTR>(timerId), static_cast<UINT>(RepeatPeriod()), nullptr);
}

void qfCScrollControl::Paint()
{
    qfCPaintDC dc(handle);
    RECT client{};
    GetClientRect(handle, &client);
    if (background && !background->IsEmpty())
        dc.DrawBitmap(0, 0, background->GetHandle(), client);
    else
        dc.FillRectangle(0, 0, client.right - 1, client.bottom - 1, PALETTERGB(0, 0, 0));
}

int qfCScrollControl::EraseBackground(WindowMessageRecord& message)
{
    RECT update{};
    // With no bitmap or nothing to update, 0 leaves the erase unhandled.
    if (!background || background->IsEmpty() || !GetUpdateRect(handle, &update, FALSE) || IsRectEmpty(&update))
        return 0;
    qfCDC dc(reinterpret_cast<HDC>(message.wParam));
    dc.DrawBitmap(update.left, update.top, background->GetHandle(), update);
    InvalidateRect(handle, &update, FALSE);
    // A nonzero result tells Windows that the background has been erased.
    message.result = 1;
    return 1;
}

int qfCScrollControl::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_LBUTTONDOWN:
        OnButtonDown(horizontal ? GET_X_LPARAM(message.lParam) : GET_Y_LPARAM(message.lParam));
        return 1;
    case WM_TIMER:
        OnRepeatTimer(static_cast<int>(message.wParam));
        return 1;
    case WM_LBUTTONUP:
        ReleaseCapture();
        StopRepeat();
        return 1;
    case WM_DESTROY:
        // Stops the timer while the window handle still exists, and returns 0 so that the destroy
        // message is not marked as handled.
        StopRepeat();
        return 0;
    case WM_PAINT:
        Paint();
        return 1;
    case WM_ERASEBKGND:
        return EraseBackground(message);
    default:
        return 0;
    }
}

qfCScrollThumb::qfCScrollThumb(qfCScrollControl* scrollControl, int left, int top, int w, int h, bool isHorizontal)
    : qfCWindow("QFCSCROLL_CONTROL_THUMB", scrollControl, 0), horizontal(isHorizontal ? 1 : 0),
      control(scrollControl)
{
    x = left;
    y = top;
    width = w;
    height = h;
    Create();
}

void qfCScrollThumb::Draw(qfCDC& dc)
{
    RECT client{};
    GetClientRect(handle, &client);
    dc.FillRectangle(0, 0, client.right - 1, client.bottom - 1, PALETTERGB(0, 0, 0));
}

int qfCScrollThumb::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_LBUTTONDOWN: {
        SetCapture(handle);
        POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
        // Drags are measured in screen coordinates because the thumb moves under the pointer. In
        // client coordinates, a 5 pixel move would be followed by a false -5 once the thumb had
        // caught up.
        ClientToScreen(handle, &point);
        lastDrag = horizontal ? point.x : point.y;
        return 1;
    }
    case WM_MOUSEMOVE: {
        // Moves count only during a drag that began on the thumb, with the left button still down.
        if (GetCapture() != handle || !(message.wParam & MK_LBUTTON))
            return 0;
        POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
        ClientToScreen(handle, &point);
        const int coordinate = horizontal ? point.x : point.y;
        const int delta = coordinate - lastDrag;
        // Advances by the full pointer movement even when DragBy stops at a track end, so the
        // thumb moves back as soon as the pointer reverses.
        lastDrag = coordinate;
        if (control)
            control->DragBy(delta);
        return 1;
    }
    case WM_LBUTTONUP:
        ReleaseCapture();
        return 1;
    case WM_PAINT: {
        qfCPaintDC dc(handle);
        Draw(dc);
        return 1;
    }
    case WM_ERASEBKGND: {
        RECT update{};
        if (!GetUpdateRect(handle, &update, FALSE))
            InvalidateRect(handle, nullptr, FALSE);
        qfCClientDC dc(handle);
        Draw(dc);
        message.result = 1;
        return 1;
    }
    default:
        return 0;
    }
}
