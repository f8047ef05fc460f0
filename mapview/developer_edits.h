// The developer popup's edits of the hex under the pointer: strength, fuel, a building destroyed.
// They bypass every rule and are neither published nor recorded in the history.
#pragma once

class VRHCGame;

// Commands of the developer popup.
enum DeveloperCommand {
    DEV_PLACE_FIRST = 40100,      // .. 40107: place a troop of country 0..7
    DEV_DESTROY_BUILDING = 40110,
    DEV_MEMBERS_FIRST = 40111,    // .. 40120: 1..10 members
    DEV_FUEL_FIRST = 40121,       // .. 40131: 0..10 tenths of the fuel
};

// Every troop on the hex gets n (1..10) members' worth of strength and experience 600.
void DevSetMembers(VRHCGame& game, int col, int row, int n);
// Every troop on the hex gets k (0..10) tenths of its pack's fuel.
void DevSetFuel(VRHCGame& game, int col, int row, int k);
// The hex's building falls to durability 0 (a capital to 1) and loses its garrison; true when there was one.
bool DevDestroyBuilding(VRHCGame& game, int col, int row);
