// Weapon ids of production types exported by older versions, converted to the current numbering.
#pragma once

// The current id + 1 of an old weapon id through the table of its file kind (1: A, 2: B, 3: C);
// 0 when the old id has no row. A row whose new id is 0 or less gives that value, which callers
// treat as none.
int GetOldWeaponIdA(int oldId);
int GetOldWeaponIdB(int oldId);
int GetOldWeaponIdC(int oldId);
