// The one game object: catalogues, map, countries, troops, rules, turn state and settings.
//
// Several areas of the object are written side by side; each keeps its members in its own section
// below, and its operations in its own source files (game_<area>.cpp).
#pragma once
#include "app.h"
#include "data_path.h"
#include <vector>
#include <cstdint>
#include <array>
#include "product_type.h"
#include "presets.h"
#include "catalogue_records.h"
#include "catalogues.h"
#include "building.h"
#include "carried_install.h"
#include "combat_pair.h"
#include "combat_state.h"
#include "command_state.h"
#include "country.h"
#include "game_blocks.h"
#include "turn_statistics.h"
#include "victory_state.h"
#include "mail_match.h"
#include "remote_play.h"
#include "map_cell.h"
#include "my_unit.h"
#include "random_pool.h"
#include "rule_set.h"
#include "services.h"
#include "settings.h"
#include "text.h"
#include "think_progress.h"
#include "troop.h"
#include "handoff.h"
#include "campaign_deployment.h"
#include "turn_events.h"
#include "turn_play.h"
#include "list_orders.h"
#include "troop_group.h"
#include "references.h"
#include "refresh_flags.h"
#include "route_plan.h"
#include "selection_state.h"
#include "view_state.h"
#include "campaign_state.h"
#include "country_tables.h"
#include "file_state.h"
#include "map_data.h"
#include "program_state.h"
#include "scenario_data.h"
#include "troop_tables.h"
#include "turn_state.h"
#include <memory>
#include <string>

class qfCEvent;
struct CommandRequest;
class qfCFile;
struct ScenarioLoadTargets;
class qfCThread;
class ClashViewUnitTable;
class MissingArmamentReport;
class CustomColorTable;
class HexBitGrid;
class HistoryStore;
struct HistoryRecord;
class InterfaceGraphics;
class VRHCAiMapAnalysis;
class VRHCEcmGrid;
class VRHCInterceptGrid;
// One supplier of a troop: a troop (country, slot, its weapon id) or the building of a hex
// (BUILDING_TARGET_CODE, col + row * 256, its terrain id).
#pragma pack(push, 1)
struct SupplySourceEntry {
    int16_t code;
    uint16_t slot;   // unsigned: a packed hex of row 128 or more does not fit a signed word
    int16_t id;
};
#pragma pack(pop)
static_assert(sizeof(SupplySourceEntry) == 6);
class VRHCMailActionLog;
class VRHCMemoryFile;
struct MailSlotRecord;
struct MailAddressEntry;
class qfCFile;
class VRHCMoveRange;
class VRHCNetSession;
class VRHCVisibilityGrid;
struct CarriedWeaponsImage;
struct SaveImage;
struct SaveSummaryRecord;

class qfCBitmap;
class qfCDC;
class VRHCGame : public VRHCGameBase {
public:
    VRHCGame();
    ~VRHCGame() override;
    VRHCGame(const VRHCGame&) = delete;
    VRHCGame& operator=(const VRHCGame&) = delete;

    // out = the program folder, the sub-folder of kind, then fileName (the free BuildDataPath).
    static std::string& BuildDataPath(std::string& out, const char* fileName, int kind)
    {
        return ::BuildDataPath(out, fileName, kind);
    }

    // ---- catalogues and master data ----
    // Readers of the master data; a missing land.dat, warm.dat or weapon.dat shows its warning and
    // throws qfCError. Rows with ids outside their range are refused and reported once per file.
    void LoadTerrain();
    void LoadArmaments(bool user);
    void LoadWeapons(bool user);
    void LoadProductionTypes();
    void LoadUserProductionTypes();
    void LoadRulePresets();
    void LoadCompositionPresets();
    void LoadAnthemList();
    // Writers replace their file only when the whole file was written; false on any failure.
    bool SaveUserArmaments(const char* path) const;
    bool SaveUserWeapons(const char* path, int idOffset) const;
    bool SaveBuiltinProductionTypes() const;
    bool SaveUserProductionTypes() const;
    bool SaveRulePreset(int index) const;
    bool SaveCompositionPreset(int number);

    // Catalogue lookups; null for an id without a record.
    const TerrainRecord* GetTerrain(int id) const;
    int GetTerrainCount() const { return static_cast<int>(catalogue.terrains.size()); }
    // Special terrain index 1..15; 0 for any other number.
    int GetSpecialTerrainIndex(int number) const;
    ArmamentRecord* GetArmament(int id);
    const ArmamentRecord* GetArmament(int id) const;
    WeaponRecord* GetWeapon(int id);
    const WeaponRecord* GetWeapon(int id) const;
    // The first armament named name / subName: built in, carried, then (when asked) user; 0 = none.
    int FindArmamentId(const char* name, const char* subName, bool searchUser, int excludedId) const;
    // Each named slot takes the armament of its name; one not found gets 0 and goes on the report,
    // which the caller shows once for the whole file or block.
    void ResolveSlotArmaments(WeaponRecord& weapon, bool searchUser, MissingArmamentReport& missing) const;

    // Production type n: below 150 the built-in vector, from 150 the user vector; null when absent.
    ProductionTypeRecord* GetProductionType(int number);
    // Built-in slot 0..149 (the vector grows with empty records to reach it) and user slot 0..99.
    void SetProductionType(int index, const ProductionTypeRecord& record);
    void SetUserProductionType(int slot, const ProductionTypeRecord& record);
    // These rewrite the file of the number changed; false when the number has no record or the
    // file was not written.
    bool ClearProductionType(int number);
    bool CopyProductionType(int source, int destination);
    bool SaveProductionTypeFileOf(int number) const;
    // Production-type files (.upd) of one type with the user weapons it enables (game_product_type_files.cpp).
    // The export says why it failed and returns false.
    bool ExportProductionType(const char* path, int number);
    // 1 stored into number destination; 0 for a missing file, an unknown signature or record size; -1
    // when refused after a message. A refused import changes no record and no file.
    int ImportProductionType(const char* path, int destination);
    static int GetUpdateFileKind(const char signature[16]);   // UpdateFileKind, -1 when unknown
    RulePresetRecord& GetRulePreset(int index) { return catalogue.rulePresets[static_cast<size_t>(index)]; }
    void StoreRulePreset(int index, const RulePresetRecord& preset);
    CompositionPresetRecord* FindCompositionPreset(int number);
    void GetAnthemWaveFile(int index, std::string& out) const;
    static int GetAiStanceCount() { return 3; }
    static const char* GetAiStanceName(int index);
    // Path of a jingle: 1..8 the anthem of country code - 1, any other code a file of the wave folder.
    void GetJinglePath(int code, std::string& out) const;
    int GetSeVolume() const;

    // Countries, buildings, camps and bridges of the game in play; null for an index without a record.
    BuildingRecord* GetBuilding(int index);
    CampRecord* GetCamp(int index);
    BridgeRecord* GetBridge(int index);
    void RemoveCamp(int col, int row);
    void RemoveBridge(int col, int row);
    ProductionTypeRecord* GetCountryProductionType(int country);
    void SetCountryProductionType(int country, const ProductionTypeRecord& record);
    void GetVictorySettings(VictoryConditionEntry (&out)[COUNTRY_COUNT]) const;
    void SetVictorySettings(const VictoryConditionEntry (&settings)[COUNTRY_COUNT]);
    // Funds + amount, but not above the country's funds cap; the new funds.
    uint32_t AddFunds(int country, int64_t amount);
    int GetBuildingIncome(int country) const;
    int CountCountryBuildings(int country) const;
    // Over the country's deployed troops: members x weapon price.
    int64_t SumTroopValue(int country) const;
    bool HasTransportTargetTroop(int country) const;
    bool IsNightTurn() const;

    ProgramState program;
    CatalogueBlock catalogue;

    // ---- game object: construction, set-up, settings ----
    // Start-up, in the fixed order of its steps; throws qfCError (a master-data loader, a picture).
    void Setup();
    // The windows and dialogs the game reaches; attached before Setup (console tests attach fakes).
    // An entry left empty gets its do-nothing service (graphics: the game's own GDI graphics).
    void AttachServices(const GameServices& attached);
    const GameServices& GetServices() const { return services; }

    static int GetProgramVersion() { return 1030; }
    // Asks for the switch between simple and normal mode: SimpleMode is flipped at exit and the
    // program starts again.
    static void RequestRestart();
    static bool IsRestartRequested();
    // Read from the INI file on every call (default on).
    static bool IsPhaseNoticeOn(int phase);

    // Fingerprints and the interrupted mail-match file (kept with remote play). A read error of the
    // checksum functions is shown and the record keeps what it held.
    void ComputeFileChecksum(const char* path, FileChecksumRecord& out) const;
    void AppendFileChecksum(const char* path) const;
    static std::string& BuildInterruptedMatchPath(std::string& out);
    void ResetInterruptedMatchFile() const;   // throws qfCFileError
    // Parks the running mail match in vrhmm.dms (remote/mail_interrupted_match.cpp); throws
    // qfCFileError, and then nothing is parked. Taking it up loads the game and the match's blocks,
    // shows why when it cannot, and always leaves the file's empty form; true when the match resumed.
    void SaveInterruptedMailMatch();
    bool LoadInterruptedMailMatch();

    // The my-unit store: 50 entries, 30 used in simple mode.
    void LoadMyUnits();
    // The file of the mode: int32 94 and every entry of the capacity; false when it was not written.
    bool SaveMyUnits() const;
    int GetMyUnitCapacity() const { return program.simpleMode ? MY_UNIT_SLOTS_SIMPLE : MY_UNIT_SLOTS; }
    MyUnitRecord* GetMyUnit(int index);
    int FindFreeMyUnitEntry() const;             // -1 when every entry of the capacity is stored
    int StoreMyUnit(const MyUnitRecord& record); // the entry's index, -1 with a full store
    void ClearMyUnit(int index);
    // Placing an entry for the current country in the production phase (game_my_unit_placement.cpp).
    // An entry whose weapon is no longer loaded is never placed. Whether any entry may be placed at
    // a hex of the production phase: never in a campaign, mail or network game nor for another country.
    bool CanDeployAnyMyUnitAt(int col, int row, int country);
    bool CanPlaceMyUnitAt(int index, int col, int row, int layerMask, int neighbourMask);
    int DeployMyUnit(int index, int col, int row, bool intoBuilding);   // the troop slot, -1 when refused
    bool CanAffordMyUnit(int country, int index);
    bool HasTroopRoom(int country, int flag) const;
    int GetRemainingTroopSlots(int country) const;
    bool IsNextToOwnCapital(int country, int col, int row) const;
    int GetFreeGroundLayerMask(int col, int row) const;
    void RestoreTroopToFull(int country, int slot);
    // Counters: the computer player's progress through a side, the destroyed-troop order of its
    // window, and the hover-information switches (bit 0 troops, 1 land).
    void BeginThinkProgress(int side);
    void StepThinkProgress();
    // The AI progress display (game_ai_progress.cpp): with an event the percent is posted and the event
    // kept until the display has drawn it (SignalAiProgressShown); without one it is only shown. Outside
    // a running game the event is set at once. ShowAiProgressAndWait is the turn thread's whole hand-off.
    void PostAiProgress(int percent, qfCEvent* event);
    void SignalAiProgressShown();
    void ShowAiProgressAndWait(int percent);
    // Map requests (game_map_requests.cpp): the event waits in one slot until the map window has
    // centred (and blinked) the hex; outside a running game, or without a map window, it is set at once.
    void RequestBlinkHex(int col, int row, qfCEvent* event);
    void RequestCenterHex(int col, int row, qfCEvent* event);
    void SignalMapRequestDone();
    void SortDestroyedUnits(int side);
    int GetQuickInfoMode() const;
    ThinkProgressBlock thinkProgress;

    // Troop tables: code 0..7 a country's troops, 100..107 its missiles; null for a bad reference.
    TroopRecord* GetTroop(int code, int slot);
    const TroopRecord* GetTroop(int code, int slot) const;
    int GetTroopCount(int code) const;
    const TroopRecord* GetCampaignPoolTroop(int index) const;
    int GetCampaignPoolCount() const { return campaign.poolCount; }
    const LostTroopRecord* GetLostTroop(int country, int index) const;
    // Books the troop in its country's list of the 100 last lost troops; a full list drops its oldest.
    void AddLostTroop(int country, int slot);
    // The current country's next troop able to act after the cursor, wrapping: shown on the map and panel.
    void SelectNextTroop();
    // The current country's next building after the cursor, wrapping (in the production phase only
    // one it can produce at): shown on the map and panel.
    void SelectNextBuilding();
    SelectionState selection;

    // Rules and relations.
    int GetRuleOption(int option) const;
    CountryRecord* GetCountry(int country);
    bool IsAllied(int a, int b) const;
    int GetAllianceMask(int country) const;

    // Sets the turn thread's stop request, releases every wait it can be blocked in, waits for it to
    // end and deletes it: nothing it uses may be freed while it runs.
    void StopTurnThread();
    // The same request without the wait, for the interface thread: it asks again until the thread ended.
    void RequestTurnThreadStop();

    HFONT GetFont(int index) const;
    qfCBitmap* GetInterfaceBitmap(int slot) const;   // InterfaceBitmap slots; null while not loaded

    GameServices services;
    std::unique_ptr<InterfaceGraphics> ownGraphics;   // the GDI fonts and pictures when none is attached
    std::unique_ptr<ClashViewUnitTable> clashViewUnits;
    std::unique_ptr<VRHCAiMapAnalysis> aiMapAnalysis;
    MapData map;
    CountryTables countryTables;
    TroopTables troopTables;
    TurnState turn;
    CampaignState campaign;
    ScenarioData scenario;
    FileState files;
    RuleSetRecord rules{};
    std::unique_ptr<HistoryStore> history;
    TurnStatisticsTable turnStatistics;
    RefreshFlags refresh;
    CombatPairRecord combatPair{};
    std::unique_ptr<VRHCMailActionLog> mailActionLog;
    ViewState view;
    EnvironmentSettings settings{};
    std::unique_ptr<CustomColorTable> customColors;
    std::unique_ptr<VRHCNetSession> netSession;
    std::unique_ptr<MyUnitRecord[]> myUnits;          // 50


    // ---- command state: beginning and ending a command, the troop group, the phase waits ----
    // (game_command_begin.cpp, game_command_finish.cpp, game_troop_group.cpp, game_phase_waits.cpp)
    // Every begin resets the common command state and sets the acting object; the movement range that
    // a troop command or a missile flight makes is deleted when it ends.
    void BeginTroopCommand(int country, int slot, int useGroupLeader);
    void SetCommandTroopOnTurnThread(int country, int slot);
    void SetCommandTroopOnUiThread(int country, int slot);
    void ResetCommandState(int country, int slot);
    void BeginBuildingCommand(int building);
    void BeginAiCommand(int country, int slot, VRHCMoveRange* range);   // range: the caller's
    void BeginMissileFlight(int country, int slot);
    void MarkMoveRange(int used);
    void RefreshMoveRange() { MarkMoveRange(0); }
    void FinishTroopCommand(int code);
    void FinishTroopCommandPlain() { FinishTroopCommand(0); }
    void FinishCommand();
    void FinishCommandQuiet();
    void FinishReplayedCommand();    // turn thread: waits until the map window has drawn
    void FinishAiCommand();          // turn thread: waits until the map window has drawn
    void FinishMissileFlight();      // turn thread: waits until the map window has drawn
    void BeginTroopGroup();
    void ConfirmTroopGroup();
    void ClearTroopGroup();
    void AddTroopToGroup(int country, int slot);
    bool IsTroopInGroup(int country, int slot) const;   // slots only
    bool IsCurrentOrGroupTroop(int country, int slot) const;
    int GetTroopGroupCount() const;
    bool GetTroopGroupEntry(int index, int& slot) const;
    // Turn thread: wait for the person's phase; 1 when the phase was given with go = 1. Clearing the
    // game releases the waits with 0.
    int CreateActionEvent();
    int CreateProductionEvent();
    void SignalActionEvent(int go);
    void SignalProductionEvent(int go);
    int WaitForAiAnswer();
    void ReleaseAiWait(int value);
    void RequestAbort();
    bool IsAbortRequested() const;
    // What the menus ask before the person may leave, save or quit (game_session_queries.cpp).
    bool IsAtQuitPoint() const;
    bool CanInterruptRemoteGame() const;
    bool HasReadyAutoMoveTroop() const;
    bool HasInterruptedMailMatch() const;   // a parked mail match waits in vrhmm.dms

    CommandState command;
    WalkState walk;

    // ---- rules: walking along a path (rules/walk.cpp, walk_encounters.cpp, walk_display.cpp) ----
    // The map window's and the computer player's entry: the planned path (or (col, row) alone when
    // direct is 1) walked by the acting troop, then the command.
    void MoveCurrentTroopTo(int col, int row, int commandCode, int32_t target1, int32_t target2, int direct);
    bool GetCurrentTroopPath(std::vector<HexPoint>& out, int col, int row) const;
    // The computer player's entry (rules/ai_move.cpp): the active range's path to (col, row), cut at the
    // last hex within the budget where command.aiStopMode lets the troop stop, walked with the command
    // (a move where the cut path ends short of the target); the caller finishes the command.
    void MoveAndActForAI(int col, int row, int commandCode, int32_t target1, int32_t target2, int fast);
    void MoveTroopAlongPath(const std::vector<HexPoint>& path, int col, int row, int commandCode, int32_t target1,
                            int32_t target2, int publish);
    bool IsMineHexFor(int col, int row, int country, int slot) const;
    void ApplyMineDamage(int col, int row, int country, int slot, int hits);
    bool IsInterceptedAt(int col, int row, int country, int slot) const;
    bool FindInterceptors(int slot, std::vector<int32_t>& out) const;   // packed troop ids, nearest first
    void FightInterceptors(int country, int slot, int commandCode, const std::vector<int32_t>& list);
    void InterceptTroop(int country, int slot, int commandCode);
    bool IsFreeOfEnemyZoc(int col, int row, int layer) const;   // for the acting troop
    void CheckAmbushAt(int col, int row);
    void AnimateVisiblePath(const std::vector<HexPoint>& walked, int sound, int commandCode);
    void AnimatePath(const std::vector<HexPoint>& list, int sound, int keepMarker);
    bool BuildRoadSegment(int fromCol, int fromRow, int toCol, int toRow);
    void FinishRoadBuilding();
    // Missile phase: one flight of the acting missile towards its impact hex; true when it has arrived.
    bool MoveMissileTowards(int col, int row);
    // The one entry of every unit command (rules/command_path.cpp): check, carry out (walk, command,
    // publication), finish. Null when carried out, else why it was refused (the game unchanged).
    const char* RunCommand(const CommandRequest& request);
    const char* CheckCommand(const CommandRequest& request) const;

    // ---- the end of a move and the unit commands (rules/finish_move.cpp, unit_commands.cpp, capture.cpp,
    // supply.cpp) ----
    // Settles the walk that put the acting troop on its stop hex and carries out the command there; cost
    // -1 takes the cost from the movement range.
    void FinishMoveAndExecute(HexPoint start, HexPoint target, int commandCode, int32_t target1, int32_t target2,
                              int cost);
    bool IsUnsuitableStopHex(int country, int slot, int col, int row) const;
    void ConsumeAirFuelAtTurnEnd(int country);
    void ExecuteTransform();
    void ExecuteStore();
    void ExecuteLoad(int carrierCountry, int carrierSlot);
    int ComputeRearmCost(int country, int slot, int pack) const;
    void ExecuteRearm(int pack, int32_t source);
    void ExecuteRearmInPlace(int pack, int32_t source);
    void ExecuteMerge(int partnerCountry, int partnerSlot, int membersAfter, bool fast, int cost);
    int ExecuteSplit(int col, int row, int membersToMove, bool fast, int cost);   // the new slot, or -1
    void ExecuteBuildPillbox();
    void ExecuteMineClearing(int col, int row, int kind);
    void DisbandCurrentTroop();
    void DisbandTroop(int country, int slot);
    void ExecuteSupply();
    void ExecuteSupplyFrom(int supplierCountry, int supplierSlot);
    void ExecuteCapture();
    void ApplySurrender(int country);
    void ShowSupplyRequest(SupplyRequestRecord& request);
    void SupplyFromBuilding(int buildingIndex, SupplyRequestRecord& request);
    void SupplyFromCarrier(SupplyRequestRecord& request);
    void SupplyTroopFrom(SupplyRequestRecord& request, int supplierSlot);
    void AutoSupplyCurrentCountry();

    // ---- fill-phase service, interception pass and missiles (rules/fill_service.cpp, interception_pass.cpp,
    // missile_impact.cpp) ----
    // The service of one troop in the fill phase (turn thread): the local person confirms it through the
    // fill dialog, any other country takes what is offered. Each amount draws from the pool.
    void ServiceTroop(int country, int slot, bool replenish, bool repair, bool fromCarrier);
    void ServiceFromCarrier(int country, int slot);
    int ComputeReplenishCount(int country, int slot);
    int ComputeRepairAmount(int country, int slot, bool fromCarrier);
    int DrawReplenishCount(int country, int slot);
    int DrawRepairAmount(int country, int slot);
    int DrawServiceGrade(int country, int slot);
    void ApplyReplenish(int country, int slot, int count, bool publish);
    void ApplyRepair(int country, int slot, int amount, bool fromCarrier, bool publish);
    // Replays of a published service: only with the flag set and an amount above 0.
    void ApplyRemoteReplenish(int country, int slot, int count, bool flag);
    void ApplyRemoteRepair(int country, int slot, int amount, bool flag, bool fromCarrier);
    void ApplyRemoteCarrierRepair(int country, int slot, int amount, bool flag);
    // Missiles: the fire command, a building's launch, one flight step in the missile phase, the impact.
    void ExecuteFire(int col, int row, int missileWeaponId, int armamentSlot);
    void LaunchMissileFromBuilding(int ignored, int col, int row, int publish);
    void StepMissile(int country, int slot);
    void ResolveMissileImpact(int country, int slot);
    // Under the interception rule, the end of the country's action phase: troops still in an enemy
    // interception zone are fought there.
    void RunInterceptionPass(int country);

    // ---- random pool and grids ----
    // Every random decision of the rules draws here, in the order its rule fixes.
    int GetRandom(int low, int high) { return randomPool.Draw(0, low, high); }

    RandomPool randomPool;
    std::unique_ptr<VRHCVisibilityGrid> visibilityGrid;
    std::unique_ptr<VRHCInterceptGrid> interceptGrid;
    std::unique_ptr<VRHCEcmGrid> ecmGrid;
    std::unique_ptr<HexBitGrid> hexBitGrid;

    // ---- combat (rules/combat_*.cpp) ----
    // Fights the game's combat pair: the attacker fires, blasts strike around the target, the defender
    // answers; the result is written into the troops and shown. Every draw comes from the pool in the
    // order the peers share (rules/combat_resolve.cpp lists it).
    void ResolveCombat();
    void ResolveCombatEntry() { ResolveCombat(); }
    // The hits side scores; lowers the other side's member strengths after the fight.
    int RollHits(int side, bool critical);
    // Shows a change of the troop's experience rank over (col, row) when LevelEffect is on and the viewer
    // spots it; wait hands it to the map window and waits until it has been shown.
    void ShowLevelChange(int country, int slot, int col, int row, int oldExperience, int newExperience, bool wait);
    // The country leaves every alliance; former allies' garrisons leave each other's buildings.
    void BreakAllAlliances(int country);
    void BreakNonAggressionPact(int a, int b);

    CombatState combat;

    // ---- troops, map cells and queries ----
    // Hexes of the map in play, index col + row × width. Queries off the map answer false, 0 or -1.
    int GetMapWidth() const { return map.header.width; }
    int GetMapHeight() const { return map.header.height; }
    bool IsOnMap(int col, int row) const;
    HexPoint GetNeighbourHex(int col, int row, int direction) const
    {
        return GetAdjacentHexIn(GetMapWidth(), GetMapHeight(), col, row, direction);
    }
    // The special-object number of the cell: bits 6..15 of its overlay word; 0 off the map.
    int GetCellObjectIndex(int col, int row) const;
    MapCellRecord* GetCell(int col, int row);
    const MapCellRecord* GetCell(int col, int row) const;
    OccupancyCell* GetOccupancyCell(int col, int row);
    const OccupancyCell* GetOccupancyCell(int col, int row) const;
    // The river overlay's terrain where the cell has one, else the cell's own.
    int GetEffectiveTerrainId(int col, int row) const;
    const TerrainRecord* GetEffectiveTerrain(int col, int row) const;
    int GetBuildingIndexAt(int col, int row) const;   // -1 when none
    BuildingRecord* GetBuildingAt(int col, int row);
    const BuildingRecord* GetBuildingAt(int col, int row) const;

    // Terrain, landing tests, links and edges, territory (game_map.cpp).
    int GetMoveCost(int col, int row, int moveType) const;   // 0 = impassable
    // The cost of a hex of that effective terrain, with or without a road on it.
    int GetTerrainMoveCost(int terrainId, bool road, int moveType) const;
    bool HexTerrainFlag8(int col, int row, int country) const;   // helicopters may land; country -1: terrain only
    bool HexTerrainFlag4(int col, int row, int country) const;   // VTOL may land
    bool IsAirDropHex(int col, int row) const;
    int GetHexLinkMask(int col, int row) const;
    int GetBuildingLinkMask(const BuildingRecord& building) const;
    int GetLinkMask(int col, int row, int country) const;
    bool IsLinkedAcross(int col, int row, int direction, int country) const;
    bool CanCrossEdge(int col, int row, int direction) const;
    bool IsPactBorderCrossing(int toCol, int toRow, int fromCol, int fromRow, int country) const;
    void ComputeTerritoryBorders();
    void ComputeTerritoryBorderAt(int col, int row);
    bool IsTerritoryOf(int country, int col, int row) const;
    bool IsTerritoryAllied(int country, int col, int row) const;
    bool IsTerritoryHostile(int country, int col, int row) const;
    bool IsTerritoryOfPactPartner(int country, int col, int row) const;
    // Terrain classes of the computer player by the effective terrain id (game/terrain_class.cpp): class A
    // the waters, class B the land its land regions are made of. Off the map: neither.
    bool HexHasTerrainClassA(int col, int row) const;
    bool HexHasTerrainClassB(int col, int row) const;
    bool HasNeighbourTerrainClassB(int col, int row) const;
    int GetPlaceNameAt(int col, int row) const;   // place-name index + 1, 0 = none
    int FindCampAt(int col, int row) const;
    int FindBridgeAt(int col, int row) const;

    // Occupants per altitude layer; without rule option 17 every layer is layer 0 (game_map.cpp).
    bool GetOccupant(int col, int row, int layer, TroopRef& occupant) const;
    bool GetPendingOccupant(int col, int row, int layer, TroopRef& occupant) const;
    void SetOccupant(int col, int row, int layer, int storedCode, int slot);   // country + 1, 100 + country, 0
    void SetOccupantOrPending(int col, int row, int layer, int storedCode, int slot);
    void ClearPendingOccupant(int col, int row, int layer);
    bool HasOccupant(int col, int row, int layer) const;
    bool IsPendingLayerOccupied(int col, int row, int layer) const;
    int GetHexTroops(int col, int row, std::vector<TroopRef>& troops) const;         // the number appended
    int GetBuildingOccupants(int col, int row, std::vector<TroopRef>& troops) const;
    bool IsEnemyOnLayer(int col, int row, int layer, int country) const;
    bool HasEnemyAt(int col, int row, int country) const;
    bool IsOccupantOnLayer(int col, int row, int layer, int code, int slot) const;
    bool IsOtherOccupantOnLayer(int col, int row, int layer, int code, int slot) const;
    // Occupied by a troop other than (code, slot) that the viewer country sees (rules/command_availability.cpp).
    bool IsOtherVisibleOnLayer(int col, int row, int layer, int viewer, int code, int slot) const;
    bool HasFriendlyOccupant(int col, int row, int layer, int country) const;   // layer 6: any layer
    bool HasFriendlyOccupantOfLayer(int col, int row, int layer, int country) const;
    bool HasFriendlyNeighbour(int col, int row, int country) const;
    bool HasServiceableNeighbour(int col, int row, int country, int slot) const;
    bool HasServingNeighbour(int col, int row, int country, int slot) const;
    bool HasHeadquartersAt(int col, int row, int code) const;
    int CountAlliedNeighboursOnLayer(int col, int row, int country, int layer) const;

    // Relations, counts, place names, scenario texts (game_queries.cpp). Country arguments are
    // checked: codes outside 0..7 have no record and answer as the rules for civilians say.
    bool HasNonAggressionPact(int a, int b) const;
    bool IsEnemy(int a, int b) const;
    int CountActiveTroops(int country) const;
    int CountDeployedTroops(int country) const;
    int CountDeployedMembers(int country) const;
    int GetTroopSlotCount(int country) const;   // the troop limit, at most the table; 200 outside 0..7
    bool AreTroopWeaponsKnown() const;
    int GetPlaceNameCount() const;
    void ClearPlaceNames();
    bool IsPlaceNameUsed(int index) const;
    int AddPlaceName(const PlaceNameRecord& place);   // the slot used, -1 when all are used
    void CollectTargetHexes(std::vector<HexPoint>& hexes) const;
    void CollectTransportTargetHexes(std::vector<HexPoint>& hexes) const;
    void CopyScenarioText(ScenarioTextRecord& out) const;   // every text field terminated
    bool HasScenarioText() const;
    // A new picture the caller owns; null when the scenario has none or it cannot be read.
    qfCBitmap* CreateBriefingImage() const;
    qfCBitmap* CreateResultImage() const;
    bool IsTurnThreadFinished() const;
    static int GetInfoPanelWidth() { return 216; }

    // The lists of the information windows, in their orders (list_orders.h).
    void BuildProductionList(int productionTypeNumber);
    void SortProductionList(int key, bool reverse);
    void BuildSortedTroopList(int country, int key, bool reverse);
    ListOrderBlock lists;

    // The troops of a loaded scenario or save against the weapon data.
    void RestoreTroopsToFull();
    void ClampTroopsToWeaponData();
    int FindIdenticalUserWeapon(int weaponId) const;   // an id in 5000..9999, 0 when none
    bool IsSameWeaponData(int weaponId, int otherId) const;

    // Takes up to amount from the country's funds (never below 0) and counts what was taken as spent;
    // the funds alarm sounds when the person playing here falls below the alarm threshold. New funds.
    uint32_t SpendFunds(int country, int64_t amount);

    // Campaign experience and the loss statistics of the last round (game_troops.cpp).
    // The campaign record ends with the campaign's experience divisor (its index in the record).
    static constexpr size_t CAMPAIGN_EXPERIENCE_DIVISOR = sizeof(CampaignStateRecord::record) - 1;
    bool IsCampaignGame() const { return campaign.state.inCampaign == 1; }
    int GetCampaignExperienceDivisor() const;

    // Statistics rows and the home and capital hexes (game_statistics.cpp). Every change works on the
    // last row, does nothing while there is none, and holds each column within its 32 bits.
    void AppendTurnStatistics(const TurnStatisticsRecord& row);
    bool GetTurnStatistics(int index, TurnStatisticsRecord& out) const;
    // Owners are country + 1, 0 = none; oldTerrainId -1 = the terrain did not change.
    void RecordBuildingOwnerChange(int newOwner, int terrainId, int oldOwner, bool intact, int oldTerrainId);
    void RecordBuildingIncomeLost(int owner, int terrainId);
    void RecordBuildingIncomeRestored(int owner, int terrainId);
    void AddTroopStatistic(int country, int members);
    void AddLossStatistic(int country, int weaponId, int membersLost, int stepsLost);
    void UpdateLastStatistics();
    HexPoint GetHomeHex(int country) const;      // the stored capital position; the map centre for no country
    HexPoint GetCapitalHex(int country) const;   // (-1, -1) unless the country's capital stands there
    // The cheapest movement cost from the country's home hex, from a grid flooded once per country and
    // move type (rules/home_cost.cpp); -1 when there is no grid.
    int GetHomeMoveCost(int country, int moveType, int col, int row);

    // Victory, defeat and elimination (rules/victory.cpp), transport deliveries (rules/delivery.cpp)
    // and troop removal (rules/troop_removal.cpp).
    void CheckVictory(bool showNotices);
    void DisposeCapitals(int country);
    void EliminateCountry(int country);
    bool HasIntactCapital(int country) const;
    int FindWinner() const;   // -1 when none
    void MarkNoLivePlayer();
    int CountTroopsInPlay(int country) const;
    int CountTroopsNotInPlay(int country) const;
    int GetRequiredTransportMembers(int country) const;
    bool IsTransportConditionMet(int country) const;
    bool IsTransportConditionAchievable(int country) const;
    bool CheckTransportDelivery(int country, int slot);
    void CheckCargoDelivery(int country, int slot);
    bool CargoHasMarkedTroop(int country, int slot) const;
    // Destroys the troop with its cargo and books the loss once; keep leaves the emptied record.
    void RemoveTroop(int country, int slot, bool keep);

    VictoryState victory;

    // ---- rules: searches, movement and marks ----
    // The mark word of each hex (HexMark, rules/hex_marks.h). A change queues the hex for redraw; hexes off
    // the map read 0 and are left alone.
    int GetHexMark(int col, int row) const;
    void SetHexMark(int col, int row, int bits);     // nothing when the word already has any of the bits
    void ClearHexMark(int col, int row, int bits);   // nothing when it has none of them
    void ClearHexMarks(int bits);
    void SetShotMark(int col, int row, int a, int b);
    bool IsHexMarkedForMove(int col, int row) const;
    bool IsHexMarkedAsTarget(int col, int row) const;
    // Marks the next leg of the acting troop's planned route, to (col, row): the hex alone when
    // straight, else the active movement range's path.
    void MarkRouteTo(int col, int row, bool straight);
    // Pairs (a, b) of the map window's pop-up menus, the low 16 bits of each; false for an index not
    // handed out since the last clear.
    void ClearPopupPairs();
    int AddPopupPair(int a, int b);
    bool GetPopupPair(int index, int& a, int& b) const;

    // What the movement range asks of sight and of the command checks (rules/visibility.cpp,
    // rules/command_checks.cpp). Codes are a country, or 100 + country for a missile in flight.
    bool IsTroopVisibleTo(int viewer, int code, int slot) const;
    bool IsTroopSpottedAt(int viewer, int code, int slot, int col, int row) const;
    bool CanLoadAt(int country, int slot, int col, int row) const;
    bool CanStoreAt(int country, int slot, int col, int row) const;

    // Planning a standing move order on the acting troop's movement range (rules/route_plan.cpp). A
    // leg is refused (false) when the hex is out of reach or the order's block has no room for it.
    bool AddRouteLegTo(int col, int row);
    void AddRouteWaypoint(int col, int row);
    void RemoveLastRouteLeg(int& outCol, int& outRow);
    void ClearRouteWaypoints();
    int GetMoveCostTo(int col, int row) const;
    void AppendPathTo(std::vector<HexPoint>& out, int col, int row) const;
    // Writes the order into every troop of the group, the first being the leader.
    void StoreAutoMoveOrders(int follow, int x, int y);
    // Standing move orders carried out (rules/auto_move_run.cpp): every order of the current country,
    // and the order of the current troop.
    void RunAutoMoveOrders();
    void ExecuteAutoMoveOrder();
    void MarkAutoMoveRoute();
    void ClearAutoMoveRouteMarks();

    RoutePlan route;

    // ---- loading, preparing and clearing ----
    // Maps and scenarios, from a file or an image in memory (game_load.cpp). A file that cannot be read
    // or is refused shows why and leaves a cleared map, never a half-loaded one: false.
    bool LoadMapFile(const char* path);
    bool LoadMapImage(const uint8_t* data, size_t size);
    void GetLoadTargets(ScenarioLoadTargets& targets);
    bool FinishMapLoad();
    void BuildMapLists();
    void ComputeEdgeBits();
    void IndexPlaceNames();
    void RebuildOccupancy(bool fromSave);
    // The bgm folder's wave and MIDI files, not counting the anthem list's own waves.
    void ScanBgmFiles();
    bool IsCatalogueAnthemWave(const char* path) const;
    // Why the last map, scenario or campaign load failed.
    const std::string& GetLastLoadError() const { return files.lastLoadError; }
    // Everything a refused load may have filled: the map data, lists, countries, rules and grids.
    void ClearRefusedMap();

    // The weapons a map or save carries (game_carried.cpp). The block is read whole before anything
    // is installed: false, with the reason, leaves the carried range as it was.
    bool ReadCarriedWeaponsFromMemory(const uint8_t* image, size_t size, int version, std::string& error,
                                      size_t* consumed = nullptr);
    // Empties the carried range and deletes its pictures, icons and descriptions from the unit folder.
    void ClearCarriedWeapons();
    // What the blocks read during the current map load installed beside the records.
    CarriedInstallTrace carriedInstall;

    // Saved games (game/savegame_*.cpp). A save replaces its file only when the whole stream was
    // written; a failure is shown and gives false. A refused load is shown and leaves a cleared game.
    bool SaveGame(const char* path, bool rememberName, bool network);
    void WriteGame(qfCFile& file, bool network);   // throws qfCFileError
    bool LoadGame(const char* path, bool network);  // false without a message when the file is missing
    bool LoadGameImage(const uint8_t* data, size_t size, bool network);
    // consumed (optional): the bytes the save body took, for files that carry more after it.
    bool ReadGame(const uint8_t* data, size_t size, bool network, std::string& error, size_t* consumed = nullptr);
    bool ReadSaveSummaryFile(const char* path, SaveSummaryRecord& summary, bool network);
    bool ReadSaveSummary(const uint8_t* data, size_t size, SaveSummaryRecord& summary, bool network);
    const char* GetSaveExtension(int gameKind) const;
    void WriteCarriedWeapons(qfCFile& file, int version) const;   // throws qfCFileError
    // User weapons, weapon packages and the copies into the carried range (game_weapon_files.cpp,
    // game_weapon_packages.cpp). Files of numbers from 20000 up belong to user and carried weapons.
    // Free numbers from 20000 whose file does not exist yet; -1 when none is left below 65535.
    static int FindFreePictureId();
    static int FindFreeTypeIconId(int size);
    static int FindFreeMiniIconId(int size);
    static int FindFreeAnimationDataId();
    static int FindFreeDescriptionId();
    int FindFreeUserWeaponId() const;              // -1 past 14999
    bool HasRoomForUserWeapons(int count) const;   // false on a full range even for 0
    // Stores the armament in the carried or user range under a sub name that no armament has with its
    // name (the record takes it); the new id, or 0 when no name or id is left.
    int InstallArmament(ArmamentRecord& armament, bool carried);
    // Copies a user weapon with its armaments and files into the carried range; the new id, or 0
    // when the range is full. Unless nested, its transformation form is copied and linked too.
    int CopyWeaponToCarriedRange(int weaponId, bool nested);
    // Adds the transformation forms of the listed weapons, then the missile weapons (5000 and up)
    // their missile armaments launch.
    void AddWeaponPackageDependencies(std::vector<int>& ids) const;
    // The package of the listed weapons (ids without a weapon are left out), with the icon and
    // description files under their user names or else their carried names.
    void WriteWeaponPackage(qfCFile& file, const std::vector<int>& ids, bool userFiles) const;
    bool ExportWeaponPackageFile(const char* path, const std::vector<int>& ids, bool userFiles) const;
    enum PackageImportResult { PIR_INSTALLED, PIR_NO_ROOM, PIR_REFUSED };
    // Installs a package as new user weapons and rewrites uweapon.dat, uwarm.dat and uunitdata.dat;
    // idMap gets PackWordPair(old id, new id) per weapon. The package is checked whole first: anything but
    // PIR_INSTALLED (with the reason in error) leaves the weapons, their files and those files as they were.
    PackageImportResult ImportUserWeaponPackage(const uint8_t* data, size_t size, std::vector<int32_t>& idMap,
                                                std::string& error);
    // Installs a package's weapons as carried weapons under their own ids; false, with nothing
    // installed, for a damaged or empty package or a full user range.
    bool ImportWeaponPackage(const uint8_t* data, size_t size, std::string& error);

    // Campaigns (game_campaign.cpp).
    bool StartCampaign(const char* path);
    bool LoadNextCampaignMap();   // turn thread
    void CompactCarriedWeapons();
    void ClearCampaignState();
    void InitCampaignPool();

    // The campaign troop pool (game_campaign_pool.cpp): the campaign country's troops carried from map
    // to map. Pool indices outside the entries in use, and links that name them, change nothing.
    TroopRecord* GetPoolTroop(int index);   // null outside the entries in use
    void AddTroopToPool(int slot);
    void AddCargoToPool(int poolIndex);
    void StoreCampaignSurvivors();
    void CompactTroopPool();
    void ResetPoolEntry(int poolIndex);
    bool IsPoolTroopTypeDeployable(int poolIndex) const;
    bool CanDeployPoolTroop(int poolIndex) const;
    // The deployment step (game_campaign_deploy.cpp): the turn thread opens it and waits; the
    // deployment window places and recalls pool troops on the UI thread and ends it.
    void BeginCampaignDeployment();
    bool WaitForUiHandOff();
    void SignalUiWaitEvent(int flag);
    void AutoDeployPoolTroops();
    void DeployPoolTroopAnywhere(int country, const std::vector<HexPoint>& hexes, int poolIndex);
    // Refused (nothing changes) when no free slot fits the pool entry's one-byte slot field.
    void DeployPoolTroop(int country, int poolIndex, int col, int row, bool intoBuilding);
    void DeployPoolCargo(int country, int slot);
    void MarkPoolTroopDeployed(int poolIndex, int slot);
    void RecallAllDeployedTroops();
    void RecallDeployedTroop(int poolIndex);
    void ReturnCargoToPool(int poolIndex);

    CampaignDeploymentBlock deployment;

    // Before a load, for play, and after a game (game_prepare.cpp).
    void ClearMapData();
    void PrepareForPlay();
    void ClearGame();
    void CountInitialConditionTargets();
    void ComputeHqAndCapitalMasks();
    int CountConditionTroops(int country) const;
    // The outcome the end screens show.
    int GetPlayerCountry() const;
    bool IsPlayerVictorious() const;
    bool IsPlayerDefeated() const;
    bool IsCampaignPlayerVictorious() const;
    bool IsCampaignPlayerDefeated() const;
    bool HasLiveHumanCountry() const;
    int HasDebriefing() const { return scenario.text.bytes[ScenarioTextRecord::DEBRIEFING_FLAG]; }

    // Production, free slots and numbers, reinforcements (rules/production.cpp, rules/reinforcements.cpp).
    // Layer bits where the country may produce at the hex: 0x01..0x20 for layers 0..5, 0 = nowhere.
    int GetProductionLayers(int col, int row, int country, int neighbourFlag) const;
    // The slot of the new troop, -1 when refused (nothing changes then); slot -1 takes any free slot.
    int CreateTroop(int col, int row, int country, int weaponId, int members, int inBuilding, int slot);
    // The developer placement: a full troop of the weapon at no cost; false at the troop limit, on terrain
    // its move type cannot enter, or with a full troop table.
    bool PlaceNewTroop(int col, int row, int country, int weaponId);
    int FindFreeTroopSlot(int country) const;        // -1 when none
    int FindFreeTroopNumber(int country) const;      // 1..troop limit, -1 when all are used
    int FindFreePoolTroopNumber() const;             // 1..1000 in the campaign pool, -1 when none
    void ListFreeTroopNumbers(int country, std::vector<int>& out) const;
    void ArriveReinforcements(int country);          // turn thread
    void ArriveCarriedTroops(int country, int slot, bool shown);
    void ResetComputerOrders(int country);
    bool NoTroopsOnMap() const;
    bool NoTroopsStored() const;
    // Campaign deployment of the pool's troops around the campaign country's command posts
    // (rules/deployment.cpp).
    void ListCampaignCommandPosts(std::vector<HexPoint>& out) const;
    void MarkDeploymentArea();
    void ListFlaggedHexes(std::vector<HexPoint>& out) const;
    bool CanDeployTroopAt(int poolIndex, int col, int row) const;
    bool CanHousePoolTroopAt(int poolIndex, int col, int row) const;

    // What preparing a game needs of the rules and of remote play (game_prepare_helpers.cpp).
    void EraseTroopWithCargo(int country, int slot);   // with everything it carries, no losses booked
    HexPoint FindCapitalHex(int country);
    void UpdateCapitalPosition(int country);
    void ResetCountryCaches();
    void ClearRemoteActions();
    void ClearHistory();
    // The history as the windows read it, on any thread: a copy of record index (0-based), false
    // outside the records in use.
    int GetHistoryCount() const;
    bool GetHistoryRecord(int index, HistoryRecord& out) const;
    bool IsPlayerCountry(int country) const;
    int GetLocalPlayerCountry() const;

    // The turn thread is made through this seam; without a factory (null) a prepared game runs none.
    void AttachTurnThreadFactory(TurnThreadFactory* factory);
    // Every wait of the turn thread, released by ClearGame before it joins the thread.
    HandOffRegistry handOffs;
    TurnThreadEvents turnEvents;
    TurnPlayBlock turnPlay;
    TroopGroupBlock troopGroup;
    TurnThreadFactory* turnThreadFactory;

    // ---- remote play: alliances, the remote-action queue, publication and replay ----
    // Alliances (game_alliances.cpp). Countries outside 0..7 (a damaged record) change nothing.
    void ChangeAlliance(bool conclude, int a, int b, bool accepted, bool skipApply);
    bool HasLivingCountryOutside(int mask) const;

    // Network participants, phase synchronisation and the received actions (game_remote.cpp).
    NetParticipantTable& GetNetParticipants() { return remotePlay.participants; }
    bool IsNetworkGame() const;
    void BeginPhaseSync(int syncId);
    void MarkAllPhaseReached();
    void MarkPhaseReached(int country, int syncId);
    // Where a network save is received: "nvs.tmp" in the program folder.
    static std::string& GetNetworkTempSavePath(std::string& out) { return BuildDataPath(out, "nvs.tmp", DF_ROOT); }
    // Receive thread: body is the NM_ACTION message after its type, senderId the peer it came from.
    // A record that fails its check is refused and noted; false then, and nothing is queued.
    bool QueueRemoteAction(const uint8_t* body, size_t size, int32_t senderId);
    bool PopRemoteAction(RemoteAction& out);
    // Turn thread: replays the queue for the current country; 1 when the game must stop.
    int ApplyRemoteActions(bool stepProgress);
    // Turn thread: a peer whose line was lost is handled (game_peer_loss.cpp); 1 when the game must stop.
    int HandlePeerDisconnect();
    // Replays one action for country, checked against the game first: the one way a network or mail
    // action reaches the rules. False (game unchanged) when it is refused.
    bool ReplayAction(int country, const MailActionRecord& action, const std::vector<PathPair>& path,
                      ActionSource source, int32_t senderId);

    // Publication (game_publish.cpp): in a network game to the peers, otherwise to the mail log.
    void PublishAction(const std::vector<HexPoint>& path, int subject, int code, int col, int row, int32_t firstValue,
                       int32_t secondValue);
    void PublishActionPhaseEnd();
    void PublishProductionPhaseEnd();
    void PublishReplenish(int slot, int flag, int count);
    void PublishRepair(int slot, int flag, int amount, int fromCarrier);
    void PublishProduceTroop(int weaponId, int col, int row, int pack, int slot, int members);
    void PublishProduceInBuilding(int weaponId, int col, int row, int pack, int slot, int members);
    void LogTroopNameForMail(int slot);
    void LogDiplomacy(int kind, int proposer, int addressee);
    void LogAllianceAnswer(int kind, int proposer, int answering, int accepted);

    // Mail rounds, replays by phase and diplomacy (game_mail_replay.cpp).
    void StartMailRound();
    int GetMailReadSlot() const;
    void StepBackMailReadSlot();
    void ReplayMailFill();
    void ReplayMailActions();
    void ReplayMailProduction();
    void QueueDiplomacyProposal(bool kind, int proposer, int addressee);
    void ClearDiplomacyProposals() { remotePlay.proposals.clear(); }
    void AnswerDiplomacyProposals();
    void ApplyPendingDiplomacy(int country);
    void ClearReplayData() { remotePlay.replayCheck.Clear(); }
    // The developer replay check (remote/mail_replay_check.cpp): the sender's state behind a turn file's
    // action log (always true; no marker or a body that does not parse leaves the check off), and the
    // comparison once the replay has caught up, which lists differences in MailVsLogPlayError.txt.
    bool ReadReplayCheckBlock(VRHCMemoryFile& file);
    void CheckMailReplay();

    // Mail-match slots (remote/mail_slots.cpp). Write failures throw qfCFileError; a match begun on a
    // slot outside 0..19 is refused the same way.
    static std::string& BuildMailSlotPath(int slot, std::string& out);
    static std::string& BuildMailSlotDataPath(int slot, std::string& out);
    void WriteMailSlot(int slot, const MailSlotRecord& record);
    void WriteMailMatchGame(qfCFile& file);
    int ChooseLocalMailCountry() const;
    void BeginMailGame(int slot, const char* matchName, int32_t password, bool keepPassword);
    // A missing slot file reads as a free slot (all zero); a stored size above the record reads the record.
    void ReadMailSlot(int slot, MailSlotRecord& out);
    // No slot in use holds exactly this match name (always true in the developer mode).
    bool IsMatchNameFree(const char* name);
    // Deletes the slot's files and its match's files in the mail folder, each only when present.
    void DeleteMailSlot(int slot);
    // The summary of the game kept in the slot's data file; false when it has none or it is not one.
    // A read error throws qfCFileError.
    bool ReadMailMatchSummary(int slot, SaveSummaryRecord& summary);
    bool HasMailMatchRoles() const;
    void ClearMailTurnPending();
    // Warns and answers false when weapon, land or armament type data differ from the match creator's.
    bool CheckOpponentMasterData();
    // adrinfo.dat appended to out; a missing file adds nothing. Throws qfCFileError.
    void LoadMailAddressBook(std::vector<MailAddressEntry>& out);
    // Writes every entry; the incoming-mail password goes to the credential store, its field empty.
    void SaveMailAddressBook(const std::vector<MailAddressEntry>& book);
    // Turn files (remote/mail_turn_files.cpp). The writers throw qfCFileError; an import that fails has
    // shown why and answers false.
    void SaveMailTurn(int final, int post, int roundEnded);
    void WriteMailTurnFile(int slot, int final, int roundEnded);
    void WriteMailConversionFile(int slot, int final);
    bool ImportMailMatch(int slot, const char* path, int32_t password, bool saveFlag, bool forNetwork);
    // The address book's own address into the slot's turn file, under a new trailer.
    void StampSenderAddress(int slot);
    // The load dialogs' preview of a turn file that opens a match (modes 1, 3, 5); false for the others.
    bool ReadMailMatchHeader(const char* path, SaveSummaryRecord& summary);

    RemotePlayBlock remotePlay;

    // ---- rules: sight, zones, supply lines, command availability ----
    // Sight under rule option 3 (rules/sight_zones.cpp). Codes are a country, or 100 + country for a missile.
    void ResetVisibilityGrid();
    void RebuildSightMaps();
    void RebuildEnemySight();
    void MarkAllBuildingSight();
    void MarkBuildingSight(int index);
    void MarkCountrySight(int country);
    void MarkTroopSight(int col, int row, int code, int slot);
    // Interception and jamming zones, transport-target marks, jammed-by bits and the cell flags.
    void RecomputeZones();
    void MarkTroopZones(int country, int slot);
    bool IsInEnemyInterceptZone(int code, int slot, int col, int row) const;
    void ClearJammingBy(int country);
    void ClearCellFlags();
    // Supply lines under rule option 38 (rules/supply_line.cpp).
    int ListCommandPosts(int country, std::vector<HexPoint>& out) const;   // capitals, then headquarters
    void RefreshSupplyLines();
    void UpdateSupplyLines(int country);
    void ClearSupplyLineMarks();

    // Command availability (rules/command_availability.cpp, CommandCode): read-only checks of whether
    // troop (country, slot) may carry out a command at (col, row), before or after a move.
    uint32_t GetCommandMask(int country, int slot, int col, int row, bool moved) const;
    uint32_t GetCommandMaskAfterMove(int country, int slot, int col, int row) const;
    bool CanExecuteCommand(int country, int slot, int col, int row, int code, bool moved) const;
    bool IsHexBlockedFor(int country, int slot, int col, int row) const;   // another visible troop on its layer
    bool CanCaptureAt(int country, int slot, int col, int row, bool moved) const;
    bool CanTransform(int country, int slot, bool moved) const;
    bool CanMergeAt(int country, int slot, int col, int row) const;
    bool CanSplitAt(int country, int slot, int col, int row) const;
    bool CanBuildPillboxAt(int country, int slot, int col, int row) const;
    bool CanBuildRoadAt(int country, int slot, int col, int row) const;
    bool CanSupplyAt(int country, int slot, int col, int row) const;
    bool CanClearLandMines(int country, int slot, int col, int row, bool knownOnly) const;
    bool CanSweepSeaMines(int country, int slot, int col, int row, bool knownOnly) const;
    bool CanEndActionAt(int country, int slot, int col, int row) const;
    // A boarded airborne troop with fuel over a hex where its flying top carrier is not down.
    bool CanAirDrop(int country, int slot) const;
    bool CanAirDropCheck(int country, int slot) const { return CanAirDrop(country, slot); }
    int CollectAirDropHexes(int country, int slot, int col, int row, std::vector<HexPoint>& out) const;
    bool GetTopCarrier(int country, int slot, int& outCountry, int& outSlot) const;   // false on a broken chain
    int ListMergePartners(std::vector<HexPoint>& out, int country, int slot, int col, int row) const;
    // The two troops of one country may merge: same weapon and pack, room left, neither carrying others,
    // the partner without condition orders and not one of the player's own units.
    bool IsMergePartner(int country, int slot, int otherCountry, int otherSlot) const;
    int ListSplitHexes(std::vector<HexPoint>& out, int country, int slot, int col, int row) const;
    bool CollectLandMineHexes(std::vector<HexPoint>& out, int country, int col, int row, bool knownOnly) const;
    bool CollectSeaMineHexes(std::vector<HexPoint>& out, int country, int col, int row, bool knownOnly) const;
    bool IsOpenTargetHex(int country, int col, int row, bool checkTroop) const;
    bool IsPlayableHex(int col, int row) const;
    bool HasTerrainOverlay(int col, int row) const;   // the hex shows an overlay terrain
    bool HexAllowsRoad(int col, int row) const;
    bool HexAllowsRoadEnd(int col, int row) const;
    bool IsRoadMissingBetween(HexPoint a, HexPoint b) const;
    // Troop state: whether it may act now (a carried or housed troop only where it may get out), and
    // the other carriers on its hex that could take it.
    bool CanTroopAct(int country, int slot, bool ignoreActed) const;
    bool CanDisband(int country, int slot, bool moved) const;
    int CollectCarriersAt(std::vector<int32_t>& out, int country, int slot, int col, int row) const;   // PackTroopId({country, slot})
    bool HasOtherCarrierHere(int country, int slot) const;
    // Supply and rearming sources: the building (BUILDING_TARGET_CODE) or troops that serve the troop
    // standing at (col, row) from hex.
    bool CanRearmAt(int country, int slot, int col, int row, bool moved) const;
    int ListArmChangeSources(std::vector<HexPoint>& out, int country, int slot, int col, int row, bool moved) const;
    int CollectSupplySources(std::vector<SupplySourceEntry>& out, int country, int slot, int col, int row, HexPoint hex,
                             bool isNeighbour) const;
    bool CanBuildingServiceTroop(int country, int slot, int col, int row) const;
    bool HasSupplierAt(int country, int slot, int supplierCol, int supplierRow, int col, int row) const;
    // Self-destruction: the first troop per hex that a loaded self-destruct slot can hit.
    bool CanSelfDestruct(int country, int slot, int col, int row) const;
    bool CollectAdjacentTargets(std::vector<TroopRef>& out, int country, int slot, int col, int row,
                                bool withNeighbours) const;
    // Attack and fire targets, and interception (rules/target_searches.cpp). afterMove asks for armaments
    // usable after a move; counter for a missile armament.
    bool CanAttackFrom(int country, int slot, int col, int row, bool moved) const;
    bool CanAttackTarget(int country, int slot, int fromCol, int fromRow, int targetCode, int targetSlot, bool afterMove,
                         bool counter, const VRHCMoveRange* range) const;
    bool CanFireMissileAt(int country, int slot, int col, int row, bool moved) const;
    // Its interception reach for the layer and its armaments against the class both reach the distance.
    bool CanReachTargetClass(int code, int slot, int distance, int layer, int targetClass) const;
    // The troops that have intercepted during the current command, as PackTroopId.
    void AddInterceptorFired(int code, int slot);
    bool HasInterceptorFired(int code, int slot) const;


    // ---- composite sheets ----
    // The 16-pixel building sheet (27 x 9 tiles: row 0 unowned, row k country k - 1, bridges at the
    // bridge terrain's column) and the unit sheet (each country's 128 x 512 block of unit marks), in
    // the custom colours. Built into their interface picture slots at start-up and again after the
    // custom colours change; a picture that cannot be read throws qfCError.
    void BuildBuildingSheet16();
    void BuildUnitSheet();
    // What the picture service runs for the builders: a new building sheet; the unit sheet is
    // created when empty, else drawn over.
    void ComposeBuildingSheet16(qfCBitmap& sheet) const;
    void ComposeUnitSheet(qfCBitmap& sheet) const;
    // Single pictures drawn transparently at (x, y). Picture numbers come from the data files: a cell
    // that does not lie inside its picture is not drawn.
    void DrawTerrainTile(qfCDC& dc, int x, int y, int terrainId, int ownerRow, bool secondRow, int width) const;
    void DrawHexTile(qfCDC& dc, int x, int y, int col, int row) const;
    // country 0..7 or 100..107 in its colours; -1 (none) and 8 (civilians) as stored. Unless plain,
    // the 32 x 32 square is filled black first. With ShowUnitIcon the unit picture, else the mark.
    void DrawUnitIcon(qfCDC& dc, int x, int y, int country, int weaponId, bool plain) const;
};

// The game object of the application, or null before it exists.
inline VRHCGame* GetGame()
{
    return static_cast<VRHCGame*>(theApp.game);
}
