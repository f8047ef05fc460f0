// Music players: one open MCI device (qfCMCIDevice) and a DirectMusic performance (qfCDirectMusic).
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <vector>

struct IDirectMusicPerformance8;
struct IDirectMusicLoader8;
struct IDirectMusicSegment8;
struct IDirectMusicAudioPath;

class qfCMCIDevice {
public:
    // Opens the device; throws qfCMCIError 0 with the element name as its caption when it cannot.
    qfCMCIDevice(const char* deviceType, const char* elementName);
    ~qfCMCIDevice();
    qfCMCIDevice(const qfCMCIDevice&) = delete;
    qfCMCIDevice& operator=(const qfCMCIDevice&) = delete;

    void Open(const char* deviceType, const char* elementName);
    MCIERROR Close();
    // With a window MM_MCINOTIFY reaches it when playing ends; without one the call waits.
    MCIERROR Play(HWND notify);
    MCIERROR SetTimeFormat(DWORD format, HWND notify);
    DWORD GetStatus(DWORD item);
    // Commands that take MCI_GENERIC_PARMS: stop, pause, seek to start.
    MCIERROR SendSimple(UINT message, HWND notify);
    MCIERROR SendCommand(UINT message, DWORD_PTR flags, DWORD_PTR parameters);

    MCIDEVICEID GetDeviceId() const { return deviceId; }

private:
    MCIDEVICEID deviceId = 0;
    bool closed = true;
};

struct DirectMusicSegmentRecord {
    IDirectMusicSegment8* segment;
    int id;
    IDirectMusicPerformance8* performance;
};

struct DirectMusicPathRecord {
    IDirectMusicAudioPath* path;
    int id;
};

class qfCDirectMusic {
public:
    qfCDirectMusic();
    ~qfCDirectMusic();
    qfCDirectMusic(const qfCDirectMusic&) = delete;
    qfCDirectMusic& operator=(const qfCDirectMusic&) = delete;

    // False when no performance can be made.
    bool Initialize(HWND window);
    void CreateAudioPath(int id);
    void SetPathVolume(int id, LONG volume);
    bool LoadSegment(int id, const char* fileName);
    void PlayOnce(int pathId, int segmentId);
    void PlayLoop(int pathId, int segmentId);
    void StopSegment(int id);
    void UnloadSegment(int id);
    bool IsPlaying(int id);

    bool HasSegment(int id) const { return FindSegment(id) != nullptr; }

private:
    DirectMusicSegmentRecord* FindSegment(int id) const;
    DirectMusicPathRecord* FindPath(int id) const;
    void Play(int pathId, int segmentId, DWORD repeats);

    IDirectMusicPerformance8* performance = nullptr;
    IDirectMusicLoader8* loader = nullptr;
    std::vector<DirectMusicSegmentRecord*> segments;
    std::vector<DirectMusicPathRecord*> paths;
};

// True for a name longer than 4 characters that ends in ".mid", in either case.
bool IsMidiFileName(const char* fileName);
