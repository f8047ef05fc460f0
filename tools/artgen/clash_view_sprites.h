// The combat animation's sprite files, shared by the files that draw its troops, shots and explosions.
#pragma once
#include <vector>

#include "image.h"

void ClashPut16(std::vector<unsigned char>& bytes, int value);
// A sprite file of the new form: the picture in 5-5-5 pixels over its mask (all ones on the key).
std::vector<unsigned char> ClashSprite(const Image& image);
// Eight explosion frames of cw × ch stacked downward: a fireball that grows, then smoke that fades.
Image ClashExplosion(int cw, int ch);
// Air missiles and gun pods in their flight rows: columns of 60 by size, rows of 16 (240 × 96).
Image ClashMissileRows(Rgb body);
// The weapon that comes down on a submarine: eight frames of 40 × 40 stacked downward.
Image ClashSinkingWeapon();
