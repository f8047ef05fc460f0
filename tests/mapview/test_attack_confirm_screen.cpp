// The attack confirmation on the data set under Xvfb: its captions stand over the columns they name and
// every figure fits its cell with the game's font (screenshot attack_confirm.bmp beside the executable).
#include "attack_confirm_dialog.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "medium_map_screen.h"
#include "picture_file.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace {

BOOL CALLBACK FindShownDialog(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && strcmp(name, "#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

struct Span {
    int left = 100000, right = -1;
    bool Empty() const { return right < left; }
    void Add(int x) { left = std::min(left, x), right = std::max(right, x); }
    int Centre() const { return (left + right) / 2; }
};

bool IsCaptionInk(PictureColour c) { return std::min({c.r, c.g, c.b}) > 110; }
bool IsUsableFigureInk(PictureColour c) { return c.g > 200 && c.r < 140 && c.b < 140; }

// The weapon rows' figure columns of a side (hit rate, power, ammunition) as x ranges to sort ink into.
const int COLUMN_EDGES[4] = {230, 255, 275, 300};

class AttackConfirmScreenTest : public MediumMapScreenTest {};

} // namespace

TEST_F(AttackConfirmScreenTest, TheWeaponColumnsCaptionsStandOverTheirFiguresAndEveryFigureFitsItsCell)
{
    StartPhase(FASE_ACTION, 0, {4, 4});
    game.GetServices().graphics->CreateGameFont(6, 12, FW_NORMAL);   // as the program's set-up makes it
    const TroopRecord* model = game.GetTroop(0, 0);
    ASSERT_NE(model, nullptr);
    const int weaponId = model->weaponId;
    PlaceFullTroop(game, 0, 900, weaponId, 4, 4);
    PlaceFullTroop(game, 1, 900, weaponId, 5, 4);
    CombatPairRecord pair{};
    pair.SetAttackerInPlace(game, 0, 900);
    pair.SetDefender(game, 1, 900);
    pair.ChooseWeapons(game);
    pair.ComputeHitRates(game);

    std::atomic<bool> shown{false};
    const DWORD owner = GetCurrentThreadId();
    std::thread driver([&] {
        for (int i = 0; i < 500 && !shown; ++i) {
            HWND dialog = nullptr;
            EnumThreadWindows(owner, FindShownDialog, reinterpret_cast<LPARAM>(&dialog));
            if (dialog) {
                Sleep(300);
                SaveWindowPicture(dialog, ExecutableFolder() + "attack_confirm.bmp");
                shown = true;
                PostMessageA(dialog, WM_COMMAND, ATTACK_CANCEL_BUTTON, 0);
                return;
            }
            Sleep(20);
        }
    });
    VRHCAttackConfirmDialog dialog(map, game, pair, 0, 0);
    dialog.Create();
    driver.join();
    ASSERT_TRUE(shown);

    std::string path;
    const PictureFile face(VRHCGame::BuildDataPath(path, "panel_fig1.bmp", DF_BMP));
    const PictureFile screen(ExecutableFolder() + "attack_confirm.bmp");
    ASSERT_EQ(face.Error(), "");
    ASSERT_EQ(screen.Error(), "");
    const char* const columns[3] = {"hit rate", "power", "ammunition"};
    for (int b : {0, 300}) {
        for (int k = 0; k < 3; ++k) {
            // Slot 0's figure as drawn, and the column's caption in the picture above the rows.
            Span figure, caption;
            int hidden = 0;
            for (int x = b + COLUMN_EDGES[k]; x < b + COLUMN_EDGES[k + 1]; ++x) {
                for (int y = 152; y < 166; ++y)
                    if (IsUsableFigureInk(screen.At(x, y)))
                        figure.Add(x);
                for (int y = 72; y < 152; ++y)
                    if (IsCaptionInk(face.At(x, y))) {
                        caption.Add(x);
                        hidden += screen.At(x, y) != face.At(x, y);
                    }
            }
            const std::string what = std::string(columns[k]) + (b ? " of the defender" : " of the attacker");
            ASSERT_FALSE(figure.Empty()) << what;
            ASSERT_FALSE(caption.Empty()) << what;
            EXPECT_EQ(hidden, 0) << what << ": the caption's pixels are covered by the rows";
            EXPECT_GE(caption.Centre(), figure.left - 2) << what << ": the caption stands beside its figure";
            EXPECT_LE(caption.Centre(), figure.right + 2) << what << ": the caption stands beside its figure";
        }
        // The last figure ends inside the row highlight, clear of the box's edge at x + 292.
        Span ammunition;
        for (int x = b + COLUMN_EDGES[2]; x < b + COLUMN_EDGES[3]; ++x)
            for (int y = 152; y < 166; ++y)
                if (IsUsableFigureInk(screen.At(x, y)))
                    ammunition.Add(x);
        EXPECT_LT(ammunition.right, b + 291) << "the ammunition runs into the box's edge";
    }
}
