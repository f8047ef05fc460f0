// Which DirectX the machine offers, told by the interfaces that DirectDraw and its surfaces answer.
#pragma once
#include <windows.h>

// Version codes: 0, 0x100, 0x200, 0x300, 0x500 or 0x600 (DirectX 6 or later).
inline constexpr DWORD DIRECTX_VERSION_6 = 0x600;

enum DirectXPlatform : DWORD {
    DXP_UNKNOWN = 0,
    DXP_WINDOWS_9X = 1,
    DXP_WINDOWS_NT = 2,
};

// What the probe asks of the system, one question per step; the probe's decisions stay apart from the
// libraries and objects, so that every path can be taken with an injected answer.
class DirectXSystem {
public:
    virtual ~DirectXSystem() = default;
    virtual bool GetSystemVersion(DWORD& platformId, DWORD& majorVersion) = 0;
    // Loads and holds the library until CloseLibrary; false when it is missing.
    virtual bool OpenLibrary(const char* name) = 0;
    virtual bool HasExport(const char* library, const char* name) = 0;
    virtual void CloseLibrary(const char* name) = 0;
    // DirectDrawCreate of the loaded DDRAW.DLL for the primary display driver; the object is held.
    virtual HRESULT CreateDirectDraw() = 0;
    virtual bool AnswersDirectDraw2() = 0;
    virtual bool SetNormalCooperativeLevel() = 0;
    // The primary surface, held; its failure code otherwise.
    virtual HRESULT CreatePrimarySurface() = 0;
    // The surface answers IDirectDrawSurface3 (3) or IDirectDrawSurface4 (4).
    virtual bool SurfaceAnswers(int surfaceInterface) = 0;
    // Releases the surface and the DirectDraw object that are held.
    virtual void ReleaseObjects() = 0;
};

// Failures are written to the debugger output; those past the system check also show a plain box.
void ProbeDirectXVersion(DWORD& version, DWORD& platform, DirectXSystem& system);
// The same on this machine's own libraries.
void ProbeDirectXVersion(DWORD& version, DWORD& platform);
