// A scroll bar drawn by the program: the track window qfCScrollControl and its thumb qfCScrollThumb.
#pragma once
#include "window.h"

class qfCBitmap;
class qfCDC;

// Posted to the scroll control's parent: wParam the notification id, lParam the new position.
inline constexpr UINT UM_SCROLL_POSITION = 1128;

class qfCScrollThumb;

class qfCScrollControl : public qfCWindow {
public:
    qfCScrollControl(qfCWindow* parent, int notificationId, int x, int y, int width, int height, bool horizontal);
    ~qfCScrollControl() override;

    int OnMessage(WindowMessageRecord& message) override;

    void SetThumb(qfCWindow* thumbWindow);
    void SetTrack(const RECT& trackRect) { track = trackRect; }
    void SetBackground(qfCBitmap* bitmap) { background = bitmap; }
    void SetRange(int minimum, int maximum, int page);
    void SetPosition(int position, bool notify);
    // Moves the thumb by delta pixels along the track, as a drag does.
    void DragBy(int delta);

    int GetPosition() const { return position; }
    int GetMinimum() const { return minimum; }
    int GetMaximum() const { return maximum; }
    int GetPage() const { return page; }
    // The thumb's rectangle in the control's client coordinates.
    RECT GetThumbRect() const;

    qfCBitmap* background = nullptr;
    qfCWindow* thumb = nullptr;
    RECT track{};    // inclusive, client coordinates
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = -1;
    int notificationId = 0;
    int repeatTimer = 0;
    BYTE horizontal = 0;

private:
    int TrackStart() const { return horizontal ? track.left : track.top; }
    int TrackEnd() const { return horizontal ? track.right : track.bottom; }
    int TrackLength() const { return TrackEnd() - TrackStart() + 1; }
    int ThumbStart() const;
    int ThumbLength() const;
    void MoveThumbTo(int start);
    void StopRepeat();
    void ApplyStep(int timerId);
    int PageStep() const { return page >= 2 ? page - 1 : 1; }
    void OnButtonDown(int coordinate);
    void OnRepeatTimer(int timerId);
    void Paint();
    int EraseBackground(WindowMessageRecord& message);
};

class qfCScrollThumb : public qfCWindow {
public:
    qfCScrollThumb(qfCScrollControl* control, int x, int y, int width, int height, bool horizontal);

    int OnMessage(WindowMessageRecord& message) override;
    // Draws the thumb; the base fills it with palette-relative black.
    virtual void Draw(qfCDC& dc);

    int lastDrag = 0;
    BYTE horizontal = 0;

private:
    qfCScrollControl* control;
};

// The arithmetic of the scroll control, shared with its tests.

// Stores maximum = minimum when it is below, and cuts the page to [0, range count].
void NormalizeScrollRange(int minimum, int& maximum, int& page);
// The thumb's length along the track: page x track / range count, at least 3.
int ScrollThumbLength(int trackLength, int minimum, int maximum, int page);
// Clamped into [minimum, maximum], and so that the page ends at the maximum at most.
int ClampScrollPosition(int position, int minimum, int maximum, int page);
// The thumb's offset from the track start for a position.
int ScrollThumbOffset(int position, int minimum, int maximum, int page, int trackLength, int thumbLength);
// The position for a thumb that starts offset pixels into the track.
int ScrollDragPosition(int offset, int trackLength, int thumbLength, int minimum, int maximum, int page);
// Timer periods from the keyboard delay (0..3) and speed (0..31) settings.
int ScrollFirstRepeatDelay(int keyboardDelay);
int ScrollRepeatPeriod(int keyboardSpeed);
