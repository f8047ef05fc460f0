// The interrupted-match file vrhmm.dms: a running mail match parked so that the program can be closed,
// and taken up again later. Loading always returns the file to its empty form.
#include "error.h"
#include "file.h"
#include "game.h"
#include "history.h"
#include "mail_file_io.h"
#include "mail_action_log.h"
#include "mail_files.h"
#include "mail_slots.h"
#include "main_window_services.h"
#include "memory_file.h"
#include "message_box.h"
#include <cstring>

namespace {

// The sender code is a side, plus 10 under the random play order.
constexpr int32_t SENDER_CODE_LIMIT = 17;

enum class ParkedMatch { RESUMED, DAMAGED, FOREIGN_MASTER_DATA };

bool IsSlot(int32_t slot)
{
    return slot >= 0 && slot < MAIL_SLOT_COUNT;
}

std::string InterruptedHistoryPath()
{
    std::string path;
    return MailHistorySidePath(VRHCGame::BuildInterruptedMatchPath(path));
}

// The parked game, its match words and blocks into the game; the file's bytes are outside input.
ParkedMatch ReadParkedMatch(VRHCGame& game, const std::vector<uint8_t>& bytes)
{
    if (!HasValidChecksumTrailer(bytes.data(), bytes.size()) || !game.mailActionLog)
        return ParkedMatch::DAMAGED;
    const size_t end = bytes.size() - sizeof(FileChecksumRecord);
    if (end < 16 || memcmp(bytes.data(), MAIL_DATA_SIGNATURE, 16) != 0)
        return ParkedMatch::DAMAGED;
    std::string error;
    size_t consumed = 0;
    if (!game.ReadGame(bytes.data() + 16, end - 16, false, error, &consumed))
        return ParkedMatch::DAMAGED;
    try {
        VRHCMemoryFile file(bytes.data(), static_cast<uint32_t>(end));
        file.Seek(static_cast<long>(16 + consumed), 0);
        int32_t slot = ReadMailInt(file);
        int32_t kind = ReadMailInt(file);
        uint8_t converted = 0;
        ReadExactly(file, &converted, sizeof converted);
        int32_t senderCode = ReadMailInt(file);
        if (!IsSlot(slot) || kind < 0 || kind > 2 || converted > 1 || senderCode < 0 || senderCode > SENDER_CODE_LIMIT)
            return ParkedMatch::DAMAGED;
        game.remotePlay.mailMatchState.Read(file);
        game.mailActionLog->Read(file);
        game.remotePlay.mailSlotNumber = static_cast<uint8_t>(slot);
        game.remotePlay.mailMatchKind = kind;
        game.remotePlay.mailConverted = converted;
        game.remotePlay.mailSenderCode = senderCode;
    } catch (qfCError* failure) {
        delete failure;
        return ParkedMatch::DAMAGED;
    }
    return game.CheckOpponentMasterData() ? ParkedMatch::RESUMED : ParkedMatch::FOREIGN_MASTER_DATA;
}

void TakeParkedHistory(VRHCGame& game)
{
    const std::string path = InterruptedHistoryPath();
    if (!FileExists(path.c_str()) || !game.history) {
        game.ClearHistory();
        return;
    }
    try {
        qfCFile file(path.c_str(), FM_READ);
        game.history->Load(file);
    } catch (qfCError* failure) {
        // The match goes on without the history it had: the store is left empty.
        delete failure;
        game.ClearHistory();
    }
    DeleteFileA(path.c_str());
}

} // namespace

void VRHCGame::SaveInterruptedMailMatch()
{
    std::string path;
    BuildInterruptedMatchPath(path);
    WriteMailFileWithTrailer(*this, path, [this](qfCFile& file) {
        WriteMailMatchGame(file);
        WriteMailInt(file, remotePlay.mailSlotNumber);
        WriteMailInt(file, remotePlay.mailMatchKind);
        WriteMailBytes(file, &remotePlay.mailConverted, sizeof remotePlay.mailConverted);
        WriteMailInt(file, remotePlay.mailSenderCode);
        remotePlay.mailMatchState.Write(file);
        mailActionLog->Write(file);
    });
    // The trailer is appended apart from the body: a match is parked only when both are on disk.
    if (!VerifyFileChecksum(path.c_str()))
        throw new qfCFileError(FE_WRITE, path.c_str());
    if (settings.writeHistory && history) {
        const std::string sidePath = InterruptedHistoryPath();
        if (!WriteFileReplacing(sidePath.c_str(), [this](qfCFile& file) { history->Save(file); }))
            throw new qfCFileError(FE_WRITE, sidePath.c_str());
    }
}

bool VRHCGame::LoadInterruptedMailMatch()
{
    std::string path;
    BuildInterruptedMatchPath(path);
    ParkedMatch outcome = ParkedMatch::DAMAGED;
    try {
        outcome = ReadParkedMatch(*this, ReadWholeMailFile(path.c_str()));
    } catch (qfCError* failure) {
        delete failure;
    }
    const HWND owner = services.mainWindow->GetOwnerWindow();
    if (outcome == ParkedMatch::RESUMED) {
        remotePlay.mailGame = 1;
        TakeParkedHistory(*this);
    } else {
        // Nothing of a parked match that cannot go on stays in the game.
        ClearGame();
        DeleteFileA(InterruptedHistoryPath().c_str());
        if (outcome == ParkedMatch::DAMAGED)
            ShowMessageBox(owner, "メール対戦中断データに異常が発見されました。\n中断データを破棄します。", "注意", MB_OK);
    }
    try {
        ResetInterruptedMatchFile();
    } catch (qfCError* failure) {
        failure->Show(owner, nullptr);
        delete failure;
    }
    return outcome == ParkedMatch::RESUMED;
}
