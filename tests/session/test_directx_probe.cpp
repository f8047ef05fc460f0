// The DirectX probe's decisions, every path taken with injected answers, and on this machine.
#include "directx_probe.h"
#include "message_box.h"
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Stands in for the system the probe questions. The defaults describe an NT system of major
// version 6 on which every request succeeds, so a case alters only the answers it is about. The
// two counters record what the probe still holds when it returns.
class FakeDirectX : public DirectXSystem {
public:
    bool versionKnown = true;
    DWORD platformId = VER_PLATFORM_WIN32_NT;
    DWORD major = 6;
    std::set<std::string> missingLibraries;
    std::set<std::string> missingExports;
    HRESULT create = S_OK;
    bool directDraw2 = true;
    bool cooperative = true;
    // A failing code reaches the user: with 0x88760091 here the expected box ends in "88760091".
    HRESULT surface = S_OK;
    bool surface3 = true;
    bool surface4 = true;
    // Goes up only for a library that opened but down at every close, so closing one that failed
    // to open leaves -1 and fails the test just as a forgotten close does.
    int librariesHeld = 0;
    int objectsHeld = 0;

    bool GetSystemVersion(DWORD& id, DWORD& version) override
    {
        // Filled in even when the answer is false: the "no version" case still hands out NT and 6
        // and expects version 0, so the probe has to go by the return value.
        id = platformId;
        version = major;
        return versionKnown;
    }
    bool OpenLibrary(const char* name) override
    {
        if (missingLibraries.count(name))
            return false;
        ++librariesHeld;
        return true;
    }
    // The library's name is ignored, so an export listed as missing is missing from whichever
    // library is asked.
    bool HasExport(const char*, const char* name) override { return !missingExports.count(name); }
    void CloseLibrary(const char*) override { --librariesHeld; }
    HRESULT CreateDirectDraw() override
    {
        // A failed creation yields no object and so nothing to release.
        if (SUCCEEDED(create))
            ++objectsHeld;
        return create;
    }
    bool AnswersDirectDraw2() override { return directDraw2; }
    bool SetNormalCooperativeLevel() override { return cooperative; }
    HRESULT CreatePrimarySurface() override
    {
        if (SUCCEEDED(surface))
            ++objectsHeld;
        return surface;
    }
    // Any number other than 3 gets the answer for the fourth interface.
    bool SurfaceAnswers(int surfaceInterface) override { return surfaceInterface == 3 ? surface3 : surface4; }
    // Drops all objects at once, so the count shows a release left out but not one made twice.
    void ReleaseObjects() override { objectsHeld = 0; }
};

// Joins the texts in the order taken with nothing between them, so a second box with text also
// breaks the comparison with a single expected one.
std::string BoxTexts()
{
    std::string texts;
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        texts += box.text;
    return texts;
}

} // namespace

TEST(DirectXProbe, EachAnswerOfTheSystemGivesItsVersionAndBox)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*setUp)(FakeDirectX&);
        DWORD version;
        DWORD platform;
        // Empty where no message is expected. A missing DINPUT.DLL gives 0x200 both on NT 4 and on
        // the default system, but only the latter expects a box.
        const char* box;
    } cases[] = {
        {"DirectX 6", [](FakeDirectX&) {}, 0x600, DXP_WINDOWS_NT, ""},
        {"Windows 9x", [](FakeDirectX& f) { f.platformId = VER_PLATFORM_WIN32_WINDOWS; f.major = 4; }, 0x600,
         DXP_WINDOWS_9X, ""},
        {"no version", [](FakeDirectX& f) { f.versionKnown = false; }, 0, DXP_UNKNOWN, ""},
        {"NT 3", [](FakeDirectX& f) { f.major = 3; }, 0, DXP_UNKNOWN, ""},
        {"NT 4", [](FakeDirectX& f) { f.major = 4; }, 0x300, DXP_WINDOWS_NT, ""},
        {"NT 4 without DirectInput", [](FakeDirectX& f) { f.major = 4; f.missingLibraries = {"DINPUT.DLL"}; }, 0x200,
         DXP_WINDOWS_NT, ""},
        {"NT 4 without its export", [](FakeDirectX& f) { f.major = 4; f.missingExports = {"DirectInputCreateA"}; },
         0x200, DXP_WINDOWS_NT, ""},
        {"no DirectDraw", [](FakeDirectX& f) { f.missingLibraries = {"DDRAW.DLL"}; }, 0, 0,
         "Couldn't LoadLibrary DDraw\r\n"},
        {"no DirectDrawCreate", [](FakeDirectX& f) { f.missingExports = {"DirectDrawCreate"}; }, 0, 0,
         "Couldn't LoadLibrary DDraw\r\n"},
        {"creation fails", [](FakeDirectX& f) { f.create = E_FAIL; }, 0, 0, "Couldn't create DDraw\r\n"},
        {"no second interface", [](FakeDirectX& f) { f.directDraw2 = false; }, 0x100, DXP_WINDOWS_NT,
         "Couldn't QI DDraw2\r\n"},
        {"no DirectInput", [](FakeDirectX& f) { f.missingLibraries = {"DINPUT.DLL"}; }, 0x200, DXP_WINDOWS_NT,
         "Couldn't LoadLibrary DInput\r\n"},
        {"no DirectInputCreateA", [](FakeDirectX& f) { f.missingExports = {"DirectInputCreateA"}; }, 0x200,
         DXP_WINDOWS_NT, "Couldn't GetProcAddress DInputCreate\r\n"},
        {"no cooperative level", [](FakeDirectX& f) { f.cooperative = false; }, 0, DXP_WINDOWS_NT,
         "Couldn't Set coop level\r\n"},
        {"no primary surface", [](FakeDirectX& f) { f.surface = static_cast<HRESULT>(0x88760091); }, 0,
         DXP_WINDOWS_NT, "Couldn't CreateSurface  88760091\r\n"},
        {"surface without the third interface", [](FakeDirectX& f) { f.surface3 = false; }, 0x300, DXP_WINDOWS_NT,
         ""},
        {"surface without the fourth interface", [](FakeDirectX& f) { f.surface4 = false; }, 0x500, DXP_WINDOWS_NT,
         ""},
    };
    for (const Case& c : cases) {
        MessageBoxScript::Begin(IDOK);
        // Made anew for each case, so one case's alterations and counts do not reach the next.
        FakeDirectX system;
        c.setUp(system);
        // 77 is no expected version or failure value, so a result the probe forgets to write is
        // not mistaken for the 0 that several cases expect.
        DWORD version = 77, platform = 77;
        ProbeDirectXVersion(version, platform, system);
        EXPECT_EQ(version, c.version) << c.name;
        EXPECT_EQ(platform, c.platform) << c.name;
        // Read before the script ends below.
        EXPECT_EQ(BoxTexts(), c.box) << c.name;
        // Everything obtained is given back.
        EXPECT_EQ(system.librariesHeld, 0) << c.name;
        EXPECT_EQ(system.objectsHeld, 0) << c.name;
        MessageBoxScript::End();
    }
}
