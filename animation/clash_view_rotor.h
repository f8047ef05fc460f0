// The rotor painter's geometry (kind 5): ten helicopters by size, each cell the first of four rotor
// frames stacked downward, hovering up and down; a destroyed one fades where it was hit.
#pragma once

struct ClashRotorPlace {
    int x, y;
    int cellX, cellY, cellWidth, cellHeight;
    int size;
};

inline constexpr int CLASH_ROTOR_KIND = 5;

// The hover offset added to y: t = (f while alive, else memberFrame) + randomB, taken mod 120.
int ClashRotorHover(int frame, bool alive, int memberFrame, int randomB, int randomC);
ClashRotorPlace ClashRotorPlaceOf(int member, int frame, int randomA, int hover);
void ClashRotorExplosionOffset(int size, int& dx, int& dy);
