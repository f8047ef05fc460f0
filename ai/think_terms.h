// Small terms the computer player's turn code shares: which troops count, the script's weapon types.
#pragma once
#include "troop.h"

class VRHCGame;

// Status in play: low byte 1, high byte 0.
inline bool IsTroopInPlay(const TroopRecord& troop)
{
    return troop.statusLow == 1 && troop.statusHigh == 0;
}
// In play and not waiting in production: what the engine and the order queries take into account.
inline bool IsTroopActive(const TroopRecord& troop)
{
    return IsTroopInPlay(troop) && !troop.HasFlag(TF_IN_PRODUCTION);
}

// Weapon types the computer player treats by name.
enum AiWeaponType {
    AWT_BOMBER = 5,
    AWT_INFANTRY = 37,
    AWT_CARRIER = 48,
    AWT_HELICOPTER_CARRIER = 49,
    AWT_LANDING_SHIP = 50,
    AWT_HOVERCRAFT = 51,
    AWT_TRANSPORT_SHIP = 52,
    AWT_ANY = 57,
};

// The hex is in the country's sight on the troop's layer.
bool IsTroopHexInSight(const VRHCGame& game, int country, int slot, int col, int row);
// Owner bits (country + 1) of every other country in play and alive that is the country's enemy.
int EnemyOwnerMask(const VRHCGame& game, int country);
// Ends the troop's standing order when the partner it names is no longer in play: before the troop plans,
// and before another troop's action moves it.
void ClearOrderOfGonePartner(VRHCGame& game, int country, int slot);
