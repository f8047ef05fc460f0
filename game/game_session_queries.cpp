// Game object: what the menus and the session commands ask before they let the person act.
#include "game.h"
#include "mail_files.h"

bool VRHCGame::IsAtQuitPoint() const
{
    if (!turn.gameRunning)
        return true;
    if (command.waitingForPhase)
        return !command.inProgress && !troopGroup.mode;
    // The computer is playing: only once it has stopped and waits for its release.
    return IsAbortRequested() && turnEvents.aiWait != nullptr;
}

bool VRHCGame::CanInterruptRemoteGame() const
{
    if (!turn.gameRunning || combat.running)
        return false;
    // A network game may be left during a phase even in the middle of a command.
    if (IsNetworkGame() && (turn.state.phase == FASE_ACTION || turn.state.phase == FASE_PRODUCT))
        return true;
    return IsAtQuitPoint();
}

bool VRHCGame::HasReadyAutoMoveTroop() const
{
    const int country = turn.state.currentCountry;
    if (country >= COUNTRY_COUNT)
        return false;
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        if (troop && troop->GetStatus() == 1 && !troop->HasFlag(TF_IN_PRODUCTION) && troop->autoMoveFlag == 1 &&
            CanTroopAct(country, slot, false))
            return true;
    }
    return false;
}

bool VRHCGame::HasInterruptedMailMatch() const
{
    // The empty form (all zero bytes) passes the trailer test but does not begin with the signature.
    std::string path;
    BuildInterruptedMatchPath(path);
    if (!VerifyFileChecksum(path.c_str()))
        return false;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char first = 0;
    DWORD read = 0;
    const bool ok = ReadFile(file, &first, 1, &read, nullptr) && read == 1;
    CloseHandle(file);
    return ok && first == 'V';
}
