// VRHCMoviePlayer and PlayMovie: the opening movie in a borderless popup through MCI, ended by its
// own end, by a mouse-button release or by Enter.
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <digitalv.h>
#include <string>

class VRHCMoviePlayer {
public:
    VRHCMoviePlayer(HWND owner, int x, int y, int width, int height, const char* fileName);
    ~VRHCMoviePlayer();
    VRHCMoviePlayer(const VRHCMoviePlayer&) = delete;
    VRHCMoviePlayer& operator=(const VRHCMoviePlayer&) = delete;

    // The player of the movie dialog that runs now, else null.
    static VRHCMoviePlayer* Current();

    // Opens the file on the dialog and starts it; a failure is reported and ends the dialog.
    void Open(HWND dialog, const std::string& path);
    // Stops and closes the device; the dialog shrinks to nothing first.
    void Close(HWND dialog);
    bool IsPlaying() const { return playing == 0; }
    MCIDEVICEID Device() const { return openParameters.wDeviceID; }

    int x;
    int y;
    int width;
    int height;
    HWND owner;
    std::string fileName;
    MCIERROR lastError = 0;

private:
    // Shows the error text in a box and ends the dialog.
    void Fail(HWND dialog);

    MCI_DGV_OPEN_PARMSA openParameters{};
    MCI_DGV_PLAY_PARMS playParameters{};
    MCI_DGV_WINDOW_PARMSA windowParameters{};
    MCI_DGV_PUT_PARMS putParameters{};
    int playing = -1;   // -1 not playing, 0 playing
};

// -1 for an empty file name; otherwise runs the movie dialog modally and returns 0 once it has ended.
int PlayMovie(HWND parent, int x, int y, int width, int height, const char* fileName);
