// qfCMCIDevice and qfCDirectMusic.
#include "music.h"
#include "error.h"
#include "message_box.h"
#include <dmusici.h>
#include <cstdio>
#include <cstring>

// Plays music through two separate routes. An MCI device is opened on construction, driven by
// commands sent to its device id, and closed by the destructor unless Close ran earlier. The
// DirectMusic player needs Initialize first; after that, audio paths and segments are created
// under caller-chosen ids, and playing joins one of each. Its lookups by id return null for
// unknown ids, so most calls with a wrong id do nothing.
qfCMCIDevice::qfCMCIDevice(const char* deviceType, const char* elementName)
{
    Open(deviceType, elementName);
}

qfCMCIDevice::~qfCMCIDevice()
{
    if (!closed)
        Close();
}

void qfCMCIDevice::Open(const char* deviceType, const char* elementName)
{
    MCI_OPEN_PARMSA parameters{};
    parameters.lpstrDeviceType = deviceType;
    parameters.lpstrElementName = elementName;
    // MCI_WAIT makes the open finish before the call returns, so the device id read below is
    // already valid.
    const MCIERROR error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT,
                                           reinterpret_cast<DWORD_PTR>(&parameters));
    if (error != 0) {
        deviceId = 0;
        // The error is thrown as a pointer to a heap object, so a handler has to catch the pointer
        // type. When the constructor is the caller, the destructor does not run.
        throw new qfCMCIError(0, elementName);
    }
    deviceId = parameters.wDeviceID;
    closed = false;
}

MCIERROR qfCMCIDevice::SendCommand(UINT message, DWORD_PTR flags, DWORD_PTR parameters)
{
    return mciSendCommandA(deviceId, message, flags, parameters);
}

MCIERROR qfCMCIDevice::Close()
{
    MCI_GENERIC_PARMS parameters{};
    // Set before the command is sent and whatever its result, so the destructor does not send a
    // second close after a failed one.
    closed = true;
    return SendCommand(MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
}

MCIERROR qfCMCIDevice::Play(HWND notify)
{
    MCI_PLAY_PARMS parameters{};
    parameters.dwCallback = reinterpret_cast<DWORD_PTR>(notify);
    return SendCommand(MCI_PLAY, notify ? MCI_NOTIFY : MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
}

MCIERROR qfCMCIDevice::SetTimeFormat(DWORD format, HWND notify)
{
    MCI_SET_PARMS parameters{};
    parameters.dwCallback = reinterpret_cast<DWORD_PTR>(notify);
    parameters.dwTimeFormat = format;
    return SendCommand(MCI_SET, MCI_SET_TIME_FORMAT | (notify ? MCI_NOTIFY : MCI_WAIT),
                       reinterpret_cast<DWORD_PTR>(&parameters));
}

DWORD qfCMCIDevice::GetStatus(DWORD item)
{
    MCI_STATUS_PARMS parameters{};
    parameters.dwItem = item;
    // A failed query also returns 0, so a caller cannot tell it from a real status value of 0.
    if (SendCommand(MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters)) != 0)
        return 0;
    return static_cast<DWORD>(parameters.dwReturn);
}

MCIERROR qfCMCIDevice::SendSimple(UINT message, HWND notify)
{
    MCI_GENERIC_PARMS parameters{};
    parameters.dwCallback = reinterpret_cast<DWORD_PTR>(notify);
    return SendCommand(message, notify ? MCI_NOTIFY : MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
}

// Setting bit 0x20 folds upper case to lower, so "A.MID" matches. ".mid" alone is too short, and
// "a.midi" fails because its last four characters do not begin with a dot.
bool IsMidiFileName(const char* fileName)
{
    const size_t length = strlen(fileName);
    if (length <= 4)
        return false;
    const char* extension = fileName + length - 4;
    return extension[0] == '.' && (extension[1] | 0x20) == 'm' && (extension[2] | 0x20) == 'i' &&
           (extension[3] | 0x20) == 'd';
}

qfCDirectMusic::qfCDirectMusic()
{
    // Paired with the CoUninitialize in the destructor. COM counts these per thread, so the object
    // must be destroyed on the thread that created it.
    CoInitialize(nullptr);
}

qfCDirectMusic::~qfCDirectMusic()
{
    // Playback stops first, because the paths and segments released below may still be sounding.
    if (performance)
        performance->Stop(nullptr, nullptr, 0, 0);
    for (DirectMusicPathRecord* path : paths) {
        path->path->Release();
        delete path;
    }
    paths.clear();
    for (DirectMusicSegmentRecord* segment : segments) {
        // Unloading needs both the segment and the performance it was downloaded to, so it comes
        // before either is released.
        segment->segment->Unload(reinterpret_cast<IUnknown*>(segment->performance));
        segment->segment->Release();
        delete segment;
    }
    segments.clear();
    if (loader)
        loader->Release();
    if (performance) {
        // CloseDown has to precede the final Release of a performance, and COM itself is shut down
        // only after the last interface is gone.
        performance->CloseDown();
        performance->Release();
    }
    CoUninitialize();
}

bool qfCDirectMusic::Initialize(HWND window)
{
    void* object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                                &object)) ||
        !object)
        return false;
    performance = static_cast<IDirectMusicPerformance8*>(object);
    // The default path type 0 creates no default audio path, which is why Play passes a path
    // explicitly.
    performance->InitAudio(nullptr, nullptr, window, 0, 64, DMUS_AUDIOF_ALL, nullptr);
    object = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                                   &object)))
        loader = static_cast<IDirectMusicLoader8*>(object);
    // A missing loader does not make this fail; LoadSegment then returns false for each file.
    return true;
}

// Returns the first match in load order. If an id is loaded twice, the later segment stays hidden
// until the first is unloaded.
DirectMusicSegmentRecord* qfCDirectMusic::FindSegment(int id) const
{
    for (DirectMusicSegmentRecord* segment : segments)
        if (segment->id == id)
            return segment;
    return nullptr;
}

DirectMusicPathRecord* qfCDirectMusic::FindPath(int id) const
{
    for (DirectMusicPathRecord* path : paths)
        if (path->id == id)
            return path;
    return nullptr;
}

void qfCDirectMusic::CreateAudioPath(int id)
{
    if (!performance)
        return;
    IDirectMusicAudioPath* path = nullptr;
    // On failure no record is added, so later calls with this id find no path and do nothing.
    if (SUCCEEDED(performance->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO, 64, TRUE, &path)) && path)
        paths.push_back(new DirectMusicPathRecord{path, id});
}

void qfCDirectMusic::SetPathVolume(int id, LONG volume)
{
    if (DirectMusicPathRecord* path = FindPath(id))
        path->path->SetVolume(volume, 0);
}

bool qfCDirectMusic::LoadSegment(int id, const char* fileName)
{
    if (!loader || !performance)
        return false;
    WCHAR wideName[MAX_PATH];
    // The length -1 converts the terminator too. A name that does not fit in MAX_PATH wide
    // characters, or holds bytes invalid in the ANSI code page, is refused.
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, fileName, -1, wideName, MAX_PATH) == 0)
        return false;
    void* object = nullptr;
    if (FAILED(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wideName, &object)) ||
        !object)
        return false;
    auto* segment = static_cast<IDirectMusicSegment8*>(object);
    // Must come before Download, because it selects the Standard MIDI instrument set that the
    // download then fetches.
    if (IsMidiFileName(fileName))
        segment->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFF, 0, 0, nullptr);
    const HRESULT downloaded = segment->Download(reinterpret_cast<IUnknown*>(performance));
    if (FAILED(downloaded)) {
        char text[128];
        snprintf(text, sizeof text, "DirectMusicのDownloadに失敗しました。\n%lx", static_cast<unsigned long>(downloaded));
        ShowMessageBox(nullptr, text, fileName, MB_OK);
        // The segment is not in the list yet, so the destructor would not release it.
        segment->Release();
        return false;
    }
    // The record takes over the segment's reference; the performance pointer is stored without
    // adding one.
    segments.push_back(new DirectMusicSegmentRecord{segment, id, performance});
    return true;
}

void qfCDirectMusic::Play(int pathId, int segmentId, DWORD repeats)
{
    DirectMusicPathRecord* path = FindPath(pathId);
    DirectMusicSegmentRecord* segment = FindSegment(segmentId);
    if (!path || !segment)
        return;
    // Repeats count the extra passes, so 0 plays the segment once.
    segment->segment->SetRepeats(repeats);
    // A secondary segment sounds alongside others instead of replacing the primary one. The
    // performance cannot be null here, since a segment is recorded only when one exists.
    performance->PlaySegmentEx(segment->segment, nullptr, nullptr, DMUS_SEGF_SECONDARY, 0, nullptr, nullptr,
                               path->path);
}

void qfCDirectMusic::PlayOnce(int pathId, int segmentId)
{
    Play(pathId, segmentId, 0);
}

void qfCDirectMusic::PlayLoop(int pathId, int segmentId)
{
    Play(pathId, segmentId, DMUS_SEG_REPEAT_INFINITE);
}

void qfCDirectMusic::StopSegment(int id)
{
    if (DirectMusicSegmentRecord* segment = FindSegment(id))
        performance->StopEx(segment->segment, 0, 0);
}

void qfCDirectMusic::UnloadSegment(int id)
{
    for (auto it = segments.begin(); it != segments.end(); ++it) {
        if ((*it)->id != id)
            continue;
        DirectMusicSegmentRecord* segment = *it;
        performance->StopEx(segment->segment, 0, 0);
        segment->segment->Unload(reinterpret_cast<IUnknown*>(segment->performance));
        segment->segment->Release();
        delete segment;
        segments.erase(it);
        // Erasing invalidates the iterator, so the loop must end here; only the first segment with
        // the id is removed.
        return;
    }
}

bool qfCDirectMusic::IsPlaying(int id)
{
    DirectMusicSegmentRecord* segment = FindSegment(id);
    // "Not playing" is reported as S_FALSE, which is also a success code, so only a comparison
    // with S_OK is correct.
    return segment && performance->IsPlaying(segment->segment, nullptr) == S_OK;
}
