// Game object: start-up (Setup), in the fixed order of its steps.
#include "game.h"
#include "ai_map_analysis.h"
#include "clash_view_units.h"
#include "custom_colors.h"
#include "file.h"
#include "hex_grids.h"
#include "history.h"
#include "ini.h"
#include "interface_graphics.h"
#include "mail_action_log.h"
#include "mode_question.h"
#include "net_session.h"
#include <cstring>

namespace {

// Brings a new game object from nothing to the point where a game can be prepared: buffers
// allocated, play state zeroed, master data, pictures and settings loaded. The order of the steps
// carries dependencies. The mode is settled first because it decides which armaments, weapons and
// settings are read, and the custom colours are loaded before the sheets that are tinted with
// them. The helpers ahead of Setup serve single steps: troop tables, data folders and the
// fingerprints of the data files.
struct FontSpec {
    int height;
    int weight;
};

// The position is the font index handed to CreateGameFont and later to GetFont, so reordering the
// pairs changes the fonts throughout the program. Weight 400 is normal and 700 is bold.
const FontSpec gameFonts[GAME_FONT_COUNT] = {{22, 400}, {18, 400}, {16, 400}, {16, 700}, {14, 400},
                                             {14, 700}, {12, 400}, {12, 700}, {10, 400}};

// The table owns slots records from here on, but count 0 marks them all as unused; loops bounded
// by the count therefore see an empty table.
void AllocateTroopTable(TroopTable& table, int slots)
{
    table.records.reset(new TroopRecord[slots]);
    for (int slot = 0; slot < slots; ++slot)
        table.records[slot].ResetOrderBlock();
    table.count = 0;
}

// In both lists a parent stands before its children, as with "save", "save\\autosave" and
// "save\\autosave\\turn", so it has been dealt with when the child's turn comes. The
// interrupted-match file is reset only if it does not exist, which keeps a stored match across
// program starts.
void CreateFolders(VRHCGame& game)
{
    // Failures are ignored: EnsureDirectory makes a folder only where nothing of that name exists.
    static const char* const before[] = {"save", "mail", "mslot", "save\\autosave", "save\\autosave\\turn"};
    static const char* const after[] = {"NetSave", "NetSave\\LogFile", "NetSave\\autosave",
                                        "NetSave\\autosave\\turn"};
    std::string path;
    for (const char* folder : before)
        EnsureDirectory(BuildDataPath(path, folder, DF_ROOT).c_str());
    if (!FileExists(VRHCGame::BuildInterruptedMatchPath(path).c_str()))
        game.ResetInterruptedMatchFile();
    for (const char* folder : after)
        EnsureDirectory(BuildDataPath(path, folder, DF_ROOT).c_str());
}

// The place in the list fixes the place of the result: dataFingerprints[1] belongs to weapon.dat.
void TakeDataFingerprints(VRHCGame& game)
{
    static const char* const files[3] = {"warm.dat", "weapon.dat", "land.dat"};
    std::string path;
    for (int i = 0; i < 3; ++i)
        game.ComputeFileChecksum(BuildDataPath(path, files[i], DF_ROOT).c_str(), game.program.dataFingerprints[i]);
}

} // namespace

// Needs services.modeQuestion and services.graphics to be set beforehand, since both are used
// without a null test.
void VRHCGame::Setup()
{
    // 1. Mode: a missing key (read as 2) asks the person, whose answer writes it.
    if (qfCIniEntry(INI_ENVIRONMENT, "SimpleMode").ReadInt(2) == 2) {
        services.modeQuestion->AskAndStoreMode();
    }
    // The key is read again because the answer reaches this method only through the INI. If it is
    // still missing, the result is normal mode.
    program.simpleMode = qfCIniEntry(INI_ENVIRONMENT, "SimpleMode").ReadBool(false) ? 1 : 0;

    // 2.
    ClearRestartRequest();

    // 3. A lobby start always runs in normal mode.
    netSession = std::make_unique<VRHCNetSession>(this);
    // The change to normal mode applies to this run alone; the stored SimpleMode key is not
    // written here.
    remotePlay.lobbyLaunched = VRHCNetSession::IsLobbyLaunched() ? 1 : 0;
    if (remotePlay.lobbyLaunched)
        program.simpleMode = 0;

    // 4. The pictures are held by the graphics; no turn thread exists before a game is prepared.
    StopTurnThread();

    // 5. Map buffers for the largest map; a map load clears them.
    map.cells.reset(new MapCellRecord[MAP_MAX_HEXES]);
    map.occupancy.reset(new OccupancyCell[MAP_MAX_HEXES]);
    map.marks.reset(new uint16_t[MAP_MAX_HEXES]);
    turnEvents.progress = nullptr;
    turnEvents.mapRequest = nullptr;

    // 6.
    aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();

    // 7.
    memset(&rules, 0, sizeof rules);
    // These structures are cleared as raw bytes, so they must stay plain data. A member such as a
    // std::string would be corrupted by memset.
    memset(&scenario.text, 0, sizeof scenario.text);
    memset(&map.header, 0, sizeof map.header);
    memset(&turn.state, 0, sizeof turn.state);
    for (CountryCostCache& cache : countryTables.costCaches)
        cache.Reset();
    memset(&campaign.state, 0, sizeof campaign.state);
    // Swapping with an empty temporary releases the picture's memory; clear() would keep the
    // capacity.
    for (std::vector<uint8_t>& picture : scenario.pictures)
        std::vector<uint8_t>().swap(picture);

    // 8.
    campaign.pool.reset(new TroopRecord[TROOP_SLOTS]);
    for (int slot = 0; slot < TROOP_SLOTS; ++slot)
        campaign.pool[slot].ResetOrderBlock();
    campaign.poolCount = 0;

    // 9.
    map.placeNames.reset(new PlaceNameRecord[PLACE_NAME_SLOTS]);
    std::fill(catalogue.weaponIndex.begin(), catalogue.weaponIndex.end(), 0);
    std::fill(catalogue.armamentIndex.begin(), catalogue.armamentIndex.end(), 0);

    // 10.
    mailActionLog = std::make_unique<VRHCMailActionLog>();
    history = std::make_unique<HistoryStore>();

    // 11. Play state.
    command.changeFlags = 0;
    command.battleResultsChanged = 0;
    command.pendingCode = 0xFF;
    visibilityGrid.reset();
    interceptGrid.reset();
    ecmGrid.reset();
    // With gameRunning at 0, IsAtQuitPoint answers true straight away.
    turn.gameRunning = remotePlay.mailGame = remotePlay.mailHistoryReplay = turn.abortRequested = 0;
    memset(remotePlay.bytes, 0, sizeof remotePlay.bytes);
    turnEvents.uiHandOff = turnEvents.actionPhase = turnEvents.productionPhase = turnEvents.aiWait = nullptr;
    hexBitGrid.reset();

    // 12. Troop tables, then missile tables, then the lost-troop tables.
    for (TroopTable& table : troopTables.troops)
        AllocateTroopTable(table, TROOP_SLOTS);
    for (TroopTable& table : troopTables.missiles)
        AllocateTroopTable(table, TROOP_SLOTS);
    // The trailing parentheses value-initialise the records, which plain new[] would not do for
    // simple types.
    for (std::unique_ptr<LostTroopRecord[]>& table : troopTables.lostTroops)
        table.reset(new LostTroopRecord[LOST_TROOP_ENTRIES]());

    // 13.
    lists.destroyedSortColumn = 0;
    lists.destroyedSortDescending = 0;
    myUnits.reset(new MyUnitRecord[MY_UNIT_SLOTS]());

    // 14.
    InterfaceGraphics& graphics = *services.graphics;
    for (int index = 0; index < GAME_FONT_COUNT; ++index)
        graphics.CreateGameFont(index, gameFonts[index].height, gameFonts[index].weight);

    // 15. Master data.
    LoadTerrain();
    // The second pass, with true, is left out in simple mode. A lobby start always gets it, as
    // step 3 has already set simpleMode to 0.
    LoadArmaments(false);
    if (!program.simpleMode)
        LoadArmaments(true);
    LoadWeapons(false);
    if (!program.simpleMode)
        LoadWeapons(true);
    LoadProductionTypes();
    LoadUserProductionTypes();
    LoadRulePresets();
    LoadCompositionPresets();
    LoadAnthemList();
    LoadMyUnits();

    // 16. Empty; qfCApp::Run loads it once the windows' checks passed.
    clashViewUnits = std::make_unique<ClashViewUnitTable>();

    // 17.
    customColors = std::make_unique<CustomColorTable>();
    // ColourEntry falls back to built-in defaults while the table pointer is null, so the table
    // has to be filled before step 18 for the person's own colours to appear in the sheets.
    customColors->Clear();
    std::string programFolder;
    BuildDataPath(programFolder, "", DF_ROOT);
    customColors->Load(programFolder.c_str());

    // 18. Interface pictures, in slot order, then the map's arrow.
    static const char* const pictureFiles[INTERFACE_BITMAP_COUNT] = {
        "land32_base.bmp", "land16_base.bmp", nullptr,      "category.bmp", "hq1.bmp",       "hq2.bmp",
        "hqc1.bmp",        "hqc2.bmp",        nullptr,      "exnum.bmp",    "panel_btn.bmp", "info_btn.bmp"};
    // The two nullptr names, at positions 2 and 8, must coincide with the slots composed in code.
    // If a slot constant moves without the list, a null name goes to LoadInterfaceBitmap.
    for (int slot = 0; slot < INTERFACE_BITMAP_COUNT; ++slot) {
        if (slot == IB_BUILDING_SHEET_16)
            BuildBuildingSheet16();
        else if (slot == IB_UNIT_SHEET)
            BuildUnitSheet();
        else
            graphics.LoadInterfaceBitmap(slot, pictureFiles[slot]);
    }
    graphics.LoadArrowBitmap();

    // 19.
    rules.presetNumber = 0;

    // 20.
    ReadSettings(*this);

    // 21.
    CreateFolders(*this);

    // 22.
    view.options.zoomSize = 1;
    view.options.switches[0] = 0;
    view.options.switches[1] = 1;
    view.options.switches[2] = 1;
    view.options.layerMasks[0] = view.options.layerMasks[1] = 0xFF;
    // The value 7 sets the lowest three bits.
    view.options.smallMasks[0] = view.options.smallMasks[1] = 7;
    command.actionPhaseHandOff = 0;
    view.inputEnabled = 1;

    // 23.
    remotePlay.replayCheck.Clear();

    // 24.
    TakeDataFingerprints(*this);

    // 25.
    program.version = static_cast<uint16_t>(GetProgramVersion());

    // 26.
    ScanBgmFiles();

    // 27.
}

