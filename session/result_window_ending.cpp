// VRHCGameResultDialog pages 9 and 10: the scrolling roll of the campaign's troops, and the ending:
// the cross-fade to its background, the rising staff roll and the closing word.
#include "result_window.h"
#include "bitmap.h"
#include "booklet_drawing.h"
#include "catalogue_columns.h"
#include "game.h"
#include "interface_graphics.h"
#include "main_window_services.h"
#include "result_window_drawing.h"
#include <cstdio>

namespace {

// Plays two timer-driven animations on the back buffer. The roll uses a strip surface two views
// high: whenever a whole view has scrolled past, the lower half moves up and the next 20 entries
// are drawn beneath it. The ending is a state machine whose phase and counter advance with the
// timer ticks, from cross-fade to staff roll to closing word. DrawRollBlock(true) has to precede
// the first RollStep, and StartEnding the first EndingStep, because they set the positions and
// start the timers.
constexpr int ROLL_VIEW_HEIGHT = 400;
constexpr int ROLL_BLOCK_LINES = 20;
constexpr int ICON_CELL = 16;
constexpr int ENDING_JINGLE = 12;
constexpr int STAFF_HEIGHT = 3320;
constexpr int STAFF_END = 3840;   // the roll's top has left the screen
const RECT ALL{0, 0, RESULT_WIDTH, RESULT_HEIGHT};
const RECT WORD_AREA{160, 200, 480, 320};

enum EndingPhase { EP_FADE = 0, EP_STAFF = 1, EP_WORD = 2, EP_DONE = 3 };

} // namespace

void VRHCGameResultDialog::DrawRollLine(HDC dc, int32_t entry, int y)
{
    if (LowWord(entry) == ROLL_HEADER_KIND) {
        // The high word packs layer and slice as layer * 10 + j. A layer's picture is 43 rows
        // high, cut into slices of 20, 20 and 3: for 12, layer 1 and j 2 give top 43 + 40 - 20 =
        // 63.
        const int layer = HighWord(entry) / 10;
        const int j = HighWord(entry) % 10;
        if (j == 0 || j > 3 || !rollHeaders)
            return;
        const int top = 43 * layer + 20 * j - 20;
        CopyBitmap(dc, 221, y, rollHeaders, RECT{0, top, 150, top + (j == 3 ? 3 : 20)});
        return;
    }
    const TroopRecord* troop = GetRollTroop(game, entry);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!troop || !weapon)
        return;
    qfCBitmap* icons = game.GetInterfaceBitmap(IB_CATEGORY);
    if (icons && !icons->IsEmpty() && playerCountry >= 0 && playerCountry < COUNTRY_COUNT) {
        const int column = weapon->GetWeaponTypeWithForm(true);
        CopyBitmap(dc, 0, y, icons->GetHandle(),
                   RECT{column * ICON_CELL, (playerCountry + 1) * ICON_CELL, (column + 1) * ICON_CELL,
                        (playerCountry + 2) * ICON_CELL});
    }
    DrawOneLine(dc, FieldText(weapon->name, sizeof weapon->name).c_str(), RECT{18, y, 274, y + 16}, DT_LEFT);
    DrawOneLine(dc, FieldText(troop->name, sizeof troop->name).c_str(), RECT{282, y, 538, y + 16}, DT_LEFT);
    char rank[16];
    std::snprintf(rank, sizeof rank, "Lv.%s", GetRankLetter(troop->GetRank()));
    DrawOneLine(dc, rank, RECT{546, y, 586, y + 16}, DT_LEFT);
}

void VRHCGameResultDialog::DrawRollBlock(bool first)
{
    if (!device)
        return;
    const RECT strip{0, 0, 592, 800};
    const RECT lower{0, ROLL_VIEW_HEIGHT, 592, 800};
    if (first) {
        rollPosition = 0;
        rollBlock = -1;
        device->Fill(-1, ALL, RGB(0, 0, 0));
        if (HBITMAP title = LoadBookletPicture("end_camptitle.bmp")) {
            ResultDc back(device.get(), -1, nullptr);
            if (back.Get())
                CopyBitmap(back.Get(), 80, 16, title, RECT{0, 0, 480, 56});
            DeleteObject(title);
        }
        device->Fill(RS_ROLL_STRIP, strip, RGB(0, 0, 0));
    } else {
        // The half that has just scrolled into view becomes the upper one. The copy must come
        // before the fill, which would wipe it out.
        device->DrawToSurface(RS_ROLL_STRIP, POINT{0, 0}, RS_ROLL_STRIP, lower, false);
        device->Fill(RS_ROLL_STRIP, lower, RGB(0, 0, 0));
    }
    rollBlock = rollBlock < 0 ? 0 : rollBlock + ROLL_BLOCK_LINES;
    {
        ResultDc stripDc(device.get(), RS_ROLL_STRIP, game.GetFont(RESULT_FONT_16));
        if (HDC dc = stripDc.Get())
            for (int k = 0; k < ROLL_BLOCK_LINES; ++k) {
                const size_t e = static_cast<size_t>(rollBlock + k);
                // The last block may be short; the rest of the half stays black from the fill.
                if (e >= roll.entries.size())
                    break;
                DrawRollLine(dc, roll.entries[e], ROLL_VIEW_HEIGHT + ROLL_LINE_HEIGHT * k);
            }
    }
    if (first) {
        SetTimerChecked(RT_ROLL, 50);
        Refresh(nullptr);
    }
}

void VRHCGameResultDialog::RollStep()
{
    if (!device)
        return;
    ++rollPosition;
    if (rollPosition % ROLL_VIEW_HEIGHT == 0)
        DrawRollBlock(false);
    const int p = rollPosition % ROLL_VIEW_HEIGHT;
    // p runs from 0 to 399, so the last window is rows 400 to 799, the whole lower half. The next
    // step has moved that half up and shows it from row 1: one pixel further, without a jump.
    device->Draw(RS_ROLL_STRIP, POINT{24, 76}, RECT{0, p + 1, 592, p + 1 + ROLL_VIEW_HEIGHT}, false);
    Present();
    if (rollPosition >= roll.scrollLength) {
        // A further step would count to 0 and draw block 0 again, so the roll would start over
        // below its own end.
        rollPosition = -1;
        rollBlock = -1;
    }
}

void VRHCGameResultDialog::StartEnding()
{
    if (!EndingApplies(game, outcome) || !device)
        return;
    endingPhase = EP_FADE;
    endingCounter = 0;
    device->SaveBack(RS_PREVIOUS_SCREEN, POINT{0, 0}, ALL);
    SetTimerChecked(RT_ENDING, 100);
}

void VRHCGameResultDialog::EndingStep()
{
    if (!device)
        return;
    switch (endingPhase) {
    case EP_FADE:
        // Counters 1 to 16 each draw one fade level; the tick after the sixteenth only switches
        // the phase and the interval.
        if (endingCounter == 16) {
            endingPhase = EP_STAFF;
            endingCounter = 0;
            SetTimerChecked(RT_ENDING, 50);
            return;
        }
        ++endingCounter;
        device->CrossFade(endingCounter);
        Present();
        if (endingCounter == 1) {
            // The first fade level is already on screen when the music is faded out. The timer is
            // stopped around that call and comes back at 80 ms instead of 100.
            KillTimerChecked(RT_ENDING);
            if (game.settings.playBgm && music.fadeOut)
                music.fadeOut();
            SetTimerChecked(RT_ENDING, 80);
            game.services.mainWindow->PostPlayMusic(ENDING_JINGLE, 1);
        }
        return;
    case EP_STAFF: {
        ++endingCounter;
        device->Draw(RS_ENDING_BACKGROUND, POINT{80, 0}, RECT{80, 0, 560, RESULT_HEIGHT}, false);
        const int s = 2 * endingCounter;
        // The roll rises two pixels a tick. While it enters, tick 100 puts its top 200 rows at the
        // screen's bottom edge; later a window moves down through the picture instead.
        if (s < RESULT_HEIGHT) {
            device->Draw(RS_STAFF, POINT{80, RESULT_HEIGHT - s}, RECT{0, 0, 480, s}, true);
        } else if (s <= STAFF_END) {
            const int h = s > STAFF_HEIGHT ? STAFF_END - s : RESULT_HEIGHT;
            if (h > 0)
                device->Draw(RS_STAFF, POINT{80, 0}, RECT{0, s - RESULT_HEIGHT, 480, s - RESULT_HEIGHT + h}, true);
        } else {
            endingPhase = EP_WORD;
            endingCounter = 0;
            // The word is laid over a copy of the same background it will be blended with, so the
            // fade brings in the word without disturbing its surroundings.
            device->DrawToSurface(RS_CLOSING_WORD, POINT{0, 0}, RS_ENDING_BACKGROUND, WORD_AREA, false);
            device->DrawToSurface(RS_CLOSING_WORD, POINT{0, 0}, RS_END_WORD, RECT{0, 0, 320, 120}, true);
        }
        Present();
        return;
    }
    case EP_WORD:
        // Counters 0 to 64 are drawn with the weight counter / 4: each level from 0 to 15 lasts
        // four ticks, and 16 is reached at 64 alone.
        if (endingCounter > 64) {
            endingPhase = EP_DONE;
            return;
        }
        {
            const RECT part{0, 0, 320, 120};
            device->BlendSurfaces(RS_BLEND, &part, RS_ENDING_BACKGROUND, &WORD_AREA, RS_CLOSING_WORD, &part,
                                  endingCounter / 4, false);
        }
        device->Draw(RS_BLEND, POINT{160, 200}, RECT{0, 0, 320, 120}, false);
        Present();
        ++endingCounter;
        return;
    default:
        return;
    }
}
