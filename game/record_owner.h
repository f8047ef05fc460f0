// The game a record belongs to. The record methods whose signatures carry no game (troop, building, map
// cell, weapon and my-unit records) find it by the table that holds the record, so that two games can
// run side by side in one process; a record held anywhere else (a copy) belongs to the game in play.
#pragma once

class VRHCGame;
struct BuildingRecord;
struct MapCellRecord;
struct MyUnitRecord;
struct TroopRecord;
struct WeaponRecord;

// A game is listed from its construction to its destruction; the lookups below search the listed games.
void ListLiveGame(VRHCGame* game);
void UnlistLiveGame(VRHCGame* game);

VRHCGame* OwnerGame(const TroopRecord& record);
VRHCGame* OwnerGame(const BuildingRecord& record);
VRHCGame* OwnerGame(const MapCellRecord& record);
VRHCGame* OwnerGame(const WeaponRecord& record);
VRHCGame* OwnerGame(const MyUnitRecord& record);
