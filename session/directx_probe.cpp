// ProbeDirectXVersion: DirectDraw, its second interface, DirectInput and the primary surface's interfaces.
#include "directx_probe.h"
#include "messagebox.h"
#include <ddraw.h>
#include <cstdio>

namespace {

using DirectDrawCreateFunction = HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*);

void Report(const char* text)
{
    OutputDebugStringA(text);
}

void ReportWithBox(const char* text)
{
    OutputDebugStringA(text);
    ShowMessageBox(nullptr, text, nullptr, MB_OK);
}

// True when DINPUT.DLL exports DirectInputCreateA; the failure is reported with or without a box.
bool HasDirectInput(bool withBox)
{
    HMODULE library = LoadLibraryA("DINPUT.DLL");
    if (!library) {
        (withBox ? ReportWithBox : Report)("Couldn't LoadLibrary DInput\r\n");
        return false;
    }
    const bool found = GetProcAddress(library, "DirectInputCreateA") != nullptr;
    if (!found)
        (withBox ? ReportWithBox : Report)("Couldn't GetProcAddress DInputCreate\r\n");
    FreeLibrary(library);
    return found;
}

template <class Interface>
void Release(Interface*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// Steps from the DirectDraw object on; the caller holds the library.
void ProbeDirectDraw(HMODULE library, DWORD& version, DWORD& platform)
{
    auto create = reinterpret_cast<DirectDrawCreateFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "DirectDrawCreate")));
    if (!create) {
        version = platform = 0;
        ReportWithBox("Couldn't LoadLibrary DDraw\r\n");
        return;
    }
    IDirectDraw* directDraw = nullptr;
    if (FAILED(create(nullptr, &directDraw, nullptr)) || !directDraw) {
        version = platform = 0;
        ReportWithBox("Couldn't create DDraw\r\n");
        return;
    }
    version = 0x100;
    IDirectDraw2* directDraw2 = nullptr;
    if (FAILED(directDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&directDraw2)))) {
        ReportWithBox("Couldn't QI DDraw2\r\n");
        Release(directDraw);
        return;
    }
    version = 0x200;
    Release(directDraw2);

    if (!HasDirectInput(true)) {
        Release(directDraw);
        return;
    }
    version = 0x300;

    if (FAILED(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) {
        version = 0;
        ReportWithBox("Couldn't Set coop level\r\n");
        Release(directDraw);
        return;
    }
    DDSURFACEDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DDSD_CAPS;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* surface = nullptr;
    const HRESULT created = directDraw->CreateSurface(&description, &surface, nullptr);
    if (FAILED(created) || !surface) {
        version = 0;
        char text[64];
        snprintf(text, sizeof text, "Couldn't CreateSurface  %lx\r\n", static_cast<unsigned long>(created));
        ReportWithBox(text);
        Release(directDraw);
        return;
    }
    IDirectDrawSurface3* surface3 = nullptr;
    if (SUCCEEDED(surface->QueryInterface(IID_IDirectDrawSurface3, reinterpret_cast<void**>(&surface3)))) {
        version = 0x500;
        Release(surface3);
        IDirectDrawSurface4* surface4 = nullptr;
        if (SUCCEEDED(surface->QueryInterface(IID_IDirectDrawSurface4, reinterpret_cast<void**>(&surface4)))) {
            version = DIRECTX_VERSION_6;
            Release(surface4);
        }
    }
    Release(surface);
    Release(directDraw);
}

} // namespace

void ProbeDirectXVersion(DWORD& version, DWORD& platform)
{
    version = 0;
    platform = DXP_UNKNOWN;
    OSVERSIONINFOA system{};
    system.dwOSVersionInfoSize = sizeof system;
    if (!GetVersionExA(&system))
        return;

    if (system.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        platform = DXP_WINDOWS_NT;
        if (system.dwMajorVersion < 4) {
            platform = DXP_UNKNOWN;
            return;
        }
        // NT 4 has DirectX 3 at most; the later systems are probed like Windows 9x.
        if (system.dwMajorVersion == 4) {
            version = 0x200;
            if (HasDirectInput(false))
                version = 0x300;
            return;
        }
    } else {
        platform = DXP_WINDOWS_9X;
    }

    HMODULE library = LoadLibraryA("DDRAW.DLL");
    if (!library) {
        version = platform = 0;
        ReportWithBox("Couldn't LoadLibrary DDraw\r\n");
        return;
    }
    ProbeDirectDraw(library, version, platform);
    FreeLibrary(library);
}
