// ProbeDirectXVersion: DirectDraw, its second interface, DirectInput and the primary surface's interfaces.
#include "directx_probe.h"
#include "message_box.h"
#include <ddraw.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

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
bool HasDirectInput(DirectXSystem& system, bool withBox)
{
    if (!system.OpenLibrary("DINPUT.DLL")) {
        (withBox ? ReportWithBox : Report)("Couldn't LoadLibrary DInput\r\n");
        return false;
    }
    // The answer is taken before CloseLibrary, because an export can only be looked up while the
    // library is held; both outcomes then pass through the close.
    const bool found = system.HasExport("DINPUT.DLL", "DirectInputCreateA");
    if (!found)
        (withBox ? ReportWithBox : Report)("Couldn't GetProcAddress DInputCreate\r\n");
    system.CloseLibrary("DINPUT.DLL");
    return found;
}

// Steps from the DirectDraw object on; the caller holds the library and releases the objects.
void ProbeDirectDraw(DirectXSystem& system, DWORD& version, DWORD& platform)
{
    // The version climbs with each step passed, so an early return leaves the last level reached:
    // no IDirectDraw2 leaves 0x100, no DirectInput leaves 0x200. A missing export or a failed
    // creation clears the platform as well.
    if (!system.HasExport("DDRAW.DLL", "DirectDrawCreate")) {
        version = platform = 0;
        ReportWithBox("Couldn't LoadLibrary DDraw\r\n");
        return;
    }
    if (FAILED(system.CreateDirectDraw())) {
        version = platform = 0;
        ReportWithBox("Couldn't create DDraw\r\n");
        return;
    }
    version = 0x100;
    if (!system.AnswersDirectDraw2()) {
        ReportWithBox("Couldn't QI DDraw2\r\n");
        return;
    }
    version = 0x200;
    if (!HasDirectInput(system, true))
        return;
    version = 0x300;
    // DirectDraw refuses to create a surface before a cooperative level is set, so this step must
    // precede CreatePrimarySurface. A failure in either takes the version back from 0x300 to 0 but
    // leaves the platform.
    if (!system.SetNormalCooperativeLevel()) {
        version = 0;
        ReportWithBox("Couldn't Set coop level\r\n");
        return;
    }
    const HRESULT created = system.CreatePrimarySurface();
    if (FAILED(created)) {
        version = 0;
        char text[64];
        // The longest text is 24 characters, 8 hex digits and the line end, 34 in all, which fits
        // the 64 bytes; E_FAIL prints as 80004005.
        snprintf(text, sizeof text, "Couldn't CreateSurface  %lx\r\n", static_cast<unsigned long>(created));
        ReportWithBox(text);
        return;
    }
    // A surface that answers neither interface leaves 0x300; interface 3 alone gives 0x500, and 4
    // is asked only after 3 has answered.
    if (system.SurfaceAnswers(3)) {
        version = 0x500;
        if (system.SurfaceAnswers(4))
            version = DIRECTX_VERSION_6;
    }
}

// Clearing the pointer makes a second call do nothing: ReleaseObjects runs at the end of the probe
// and again in the destructor.
template <class Interface>
void Release(Interface*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// The machine's own libraries and DirectDraw objects.
class RealDirectXSystem : public DirectXSystem {
public:
    ~RealDirectXSystem() override
    {
        // The objects' code lives in DDRAW.DLL, so they must be released before the library is
        // freed; the loop then frees whatever is still open.
        ReleaseObjects();
        for (auto& [name, library] : libraries)
            ::FreeLibrary(library);
    }

    bool GetSystemVersion(DWORD& platformId, DWORD& majorVersion) override
    {
        OSVERSIONINFOA system{};
        system.dwOSVersionInfoSize = sizeof system;
        if (!GetVersionExA(&system))
            return false;
        platformId = system.dwPlatformId;
        majorVersion = system.dwMajorVersion;
        return true;
    }
    bool OpenLibrary(const char* name) override
    {
        HMODULE library = LoadLibraryA(name);
        // The name is the map key and is compared exactly, case included, so HasExport and
        // CloseLibrary must be given the same spelling as here.
        if (library)
            libraries[name] = library;
        return library != nullptr;
    }
    bool HasExport(const char* library, const char* name) override
    {
        auto found = libraries.find(library);
        return found != libraries.end() && GetProcAddress(found->second, name) != nullptr;
    }
    void CloseLibrary(const char* name) override
    {
        auto found = libraries.find(name);
        if (found != libraries.end()) {
            ::FreeLibrary(found->second);
            libraries.erase(found);
        }
    }
    HRESULT CreateDirectDraw() override
    {
        using CreateFunction = HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*);
        auto found = libraries.find("DDRAW.DLL");
        if (found == libraries.end())
            return E_FAIL;
        auto create = reinterpret_cast<CreateFunction>(
            reinterpret_cast<void*>(GetProcAddress(found->second, "DirectDrawCreate")));
        if (!create)
            return E_FAIL;
        const HRESULT result = create(nullptr, &directDraw, nullptr);
        // Success is reported only with an object in hand, so a caller that tests the HRESULT
        // needs no null check; CreatePrimarySurface keeps the same rule.
        return SUCCEEDED(result) && !directDraw ? E_FAIL : result;
    }
    bool AnswersDirectDraw2() override
    {
        IDirectDraw2* second = nullptr;
        if (!directDraw || FAILED(directDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&second))))
            return false;
        // A successful QueryInterface adds a reference. Only the answer matters, so the reference
        // is given back at once and directDraw stays the one held.
        Release(second);
        return true;
    }
    bool SetNormalCooperativeLevel() override
    {
        return directDraw && SUCCEEDED(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    }
    HRESULT CreatePrimarySurface() override
    {
        if (!directDraw)
            return E_FAIL;
        DDSURFACEDESC description{};
        // DirectDraw checks dwSize, and dwFlags says that only the caps are filled in; a primary
        // surface takes its size and format from the display mode.
        description.dwSize = sizeof description;
        description.dwFlags = DDSD_CAPS;
        description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        const HRESULT result = directDraw->CreateSurface(&description, &surface, nullptr);
        return SUCCEEDED(result) && !surface ? E_FAIL : result;
    }
    bool SurfaceAnswers(int surfaceInterface) override
    {
        if (!surface)
            return false;
        IUnknown* answer = nullptr;
        const IID& id = surfaceInterface == 4 ? IID_IDirectDrawSurface4 : IID_IDirectDrawSurface3;
        if (FAILED(surface->QueryInterface(id, reinterpret_cast<void**>(&answer))))
            return false;
        Release(answer);
        return true;
    }
    void ReleaseObjects() override
    {
        // The surface goes before the DirectDraw object that created it.
        Release(surface);
        Release(directDraw);
    }

private:
    std::map<std::string, HMODULE> libraries;
    IDirectDraw* directDraw = nullptr;
    IDirectDrawSurface* surface = nullptr;
};

} // namespace

void ProbeDirectXVersion(DWORD& version, DWORD& platform, DirectXSystem& system)
{
    version = 0;
    platform = DXP_UNKNOWN;
    DWORD platformId = 0, major = 0;
    if (!system.GetSystemVersion(platformId, major))
        return;

    if (platformId == VER_PLATFORM_WIN32_NT) {
        platform = DXP_WINDOWS_NT;
        if (major < 4) {
            platform = DXP_UNKNOWN;
            return;
        }
        // NT 4 has DirectX 3 at most; the later systems are probed like Windows 9x.
        if (major == 4) {
            version = 0x200;
            // NT 4 is judged by DINPUT.DLL alone, without opening DDRAW.DLL, and a failure is
            // reported without a box.
            if (HasDirectInput(system, false))
                version = 0x300;
            return;
        }
    } else {
        platform = DXP_WINDOWS_9X;
    }

    if (!system.OpenLibrary("DDRAW.DLL")) {
        version = platform = 0;
        ReportWithBox("Couldn't LoadLibrary DDraw\r\n");
        return;
    }
    ProbeDirectDraw(system, version, platform);
    // Reached on each path out of ProbeDirectDraw, which is why that function may return early
    // without cleaning up. The objects go before their library.
    system.ReleaseObjects();
    system.CloseLibrary("DDRAW.DLL");
}

void ProbeDirectXVersion(DWORD& version, DWORD& platform)
{
    RealDirectXSystem system;
    ProbeDirectXVersion(version, platform, system);
}
