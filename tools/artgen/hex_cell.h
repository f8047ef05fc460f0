// The hex inside a d x d map cell, as the map window tiles and hit-tests it, and the cell's edge points.
#pragma once
#include "image.h"
#include "raster.h"

// True when pixel (a, b) of a cell belongs to the cell's own hex: rows overlap by d/4, and the pixels of
// the overlap go to the hex the map window's hit test gives them, so neighbouring tiles never fight.
bool HexContains(int d, int a, int b);
// Pixels outside the hex become the key.
void ApplyHexMask(Image& tile, int d);
// The hex frame: the pixels of the hex whose left or upper neighbour lies outside, so that each shared
// edge is drawn once, by the hex to its right or below.
bool IsHexFramePixel(int d, int a, int b);
// Darkens whatever the frame pixels show, so the frame reads on snow and on deep sea alike.
void ShadeHexFrame(Image& tile, int d);
// Frame rows of overlay sheets leave the frame pixels to the key, so the frame drawn under them shows.
void KeyOutHexFrame(Image& tile, int d);

// Directions as the map numbers them: 0 W, 1 SW, 2 SE, 3 E, 4 NE, 5 NW.
Pt HexCentre(int d);
Pt EdgeMidpoint(int d, int direction);
// The two corners of the edge toward a direction, in the order that runs clockwise around the hex.
void EdgeCorners(int d, int direction, Pt& first, Pt& second);
// The edge toward a direction, moved the given distance in towards the centre.
void InsetEdge(int d, int direction, double inset, Pt& first, Pt& second);
Path HexOutline(int d, double inset = 0);
