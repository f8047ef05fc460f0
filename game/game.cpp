// Game object: construction and destruction.
#include "game.h"
#include "ai_map_analysis.h"
#include "clash_view_units.h"
#include "custom_colors.h"
#include "hex_grids.h"
#include "history.h"
#include "gdi_interface_graphics.h"
#include "interface_graphics.h"
#include "null_services.h"
#include "record_owner.h"
#include "mail_action_log.h"
#include "move_range.h"
#include "ini.h"
#include "net_session.h"
#include "thread.h"

// Every member starts empty (see the member initialisers); nothing is allocated or read here. The game
// is listed so that its records find it (record_owner.h).
VRHCGame::VRHCGame()
    : ownGraphics(std::make_unique<GdiInterfaceGraphics>(*this)), turnThreadFactory(&NoTurnThreadFactory())
{
    FillNullServices(services, *ownGraphics);
    ListLiveGame(this);
}

void VRHCGame::AttachServices(const GameServices& attached)
{
    services = attached;
    FillNullServices(services, *ownGraphics);
}

void VRHCGame::AttachTurnThreadFactory(TurnThreadFactory* factory)
{
    turnThreadFactory = factory ? factory : &NoTurnThreadFactory();
}

// Releases in the order of the game object's life, with one change: the turn thread is stopped and
// joined first, because it reads the map, troops, grids and events that the later steps free.
VRHCGame::~VRHCGame()
{
    StopTurnThread();
    UnlistLiveGame(this);

    clashViewUnits.reset();
    customColors.reset();
    history.reset();
    mailActionLog.reset();
    aiMapAnalysis.reset();

    for (std::vector<uint8_t>& picture : scenario.pictures)
        std::vector<uint8_t>().swap(picture);
    campaign.pool.reset();
    map.placeNames.reset();

    visibilityGrid.reset();
    interceptGrid.reset();
    ecmGrid.reset();
    for (qfCEvent** event : {&turnEvents.actionPhase, &turnEvents.uiHandOff, &turnEvents.productionPhase, &turnEvents.aiWait,
                             &turnEvents.progress, &turnEvents.mapRequest}) {
        delete *event;
        *event = nullptr;
    }
    hexBitGrid.reset();

    services.graphics->DeleteInterfaceBitmaps();

    netSession.reset();

    map.cells.reset();
    map.occupancy.reset();
    map.marks.reset();

    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        troopTables.troops[country] = TroopTable();
        troopTables.missiles[country] = TroopTable();
        troopTables.lostTroops[country].reset();
    }
    myUnits.reset();
    services.graphics->FreeArrowBitmap();

    // Only a game that finished reading its settings writes them back: a start-up that failed
    // half-way must not overwrite the stored settings with defaults.
    if (program.settingsRead) {
        WriteSettings(*this);
        if (IsRestartRequested())
            qfCIniEntry(INI_ENVIRONMENT, "SimpleMode").WriteBool(program.simpleMode == 0);
    }

    remotePlay.queue.Clear();
    services.graphics->DeleteFonts();
}

void ReleaseTurnThreadWaits(VRHCGame& game)
{
    // The tags are the answers a released wait reads: no action, no production, stop thinking.
    struct Release {
        qfCEvent* event;
        int tag;
    } releases[] = {{game.turnEvents.actionPhase, 0}, {game.turnEvents.productionPhase, 0}, {game.turnEvents.aiWait, 1},
                    {game.turnEvents.uiHandOff, 0}, {game.turnEvents.progress, 0},     {game.turnEvents.mapRequest, 0}};
    std::lock_guard<std::mutex> guard(game.command.phaseLock);
    for (const Release& release : releases) {
        if (release.event && release.event->handle) {
            release.event->tag = release.tag;
            SetEvent(release.event->handle);
        }
    }
    game.handOffs.ReleaseAll();
}

void VRHCGame::RequestTurnThreadStop()
{
    if (!turn.thread)
        return;
    turn.thread->stopRequest = 1;
    ReleaseTurnThreadWaits(*this);
}

void VRHCGame::StopTurnThread()
{
    if (!turn.thread)
        return;
    turn.thread->stopRequest = 1;
    ReleaseTurnThreadWaits(*this);
    turn.thread->StopAndWait(INFINITE);
    delete turn.thread;
    turn.thread = nullptr;
    handOffs.Rearm();
}
