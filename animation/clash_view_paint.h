// The composition of one side's frame: the hidden picture, or the side's scene drawn by its painter,
// then the names and the category icon. Each family of kinds has its own painter: formations, ground
// troops and helicopters member by member; groups, ships, submarines and emplacements as one picture;
// cruise missiles as ten small ones.
#pragma once
#include "clash_view_cache.h"
#include "clash_view_film.h"
#include "clash_view_pixels.h"
#include <windows.h>

struct ClashPaintContext {
    ClashViewFilm& film;
    ClashSideSlots (&slots)[2];
    const ClashPictureCache& cache;
    // Plays a side's sound of a slot (ClashSoundSlot); null plays none.
    void (*sound)(int side, int slot) = nullptr;
};

// Draws side s for the drawn frame f into its surface (dc: the surface's device context, for the
// names; null draws none).
void ClashPaintSide(ClashPaintContext& context, int side, int frame, const ClashSurface& surface, HDC dc);

// The attacker's whitening by effect type 33: percent toward white at film frame f (0: none).
int ClashWhiteningPercent(int frame);
// The diving attack's brightening of the struck side at phase time t (0: none).
int ClashDivingGrey(int phaseTime);

// The names' colour: red while the opponent's critical hit blinks (2 frames red, 2 white, 8 times).
bool ClashNamesBlinkRed(int opponentCriticalFrame, int frame);
