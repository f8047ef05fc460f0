// Mail-match slots: slot files, the slot data file, kept passwords and VRHCGame::BeginMailGame.
#include "mail_slots.h"
#include "atomic_write.h"
#include "developer_switch.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "mail_action_log.h"
#include "mail_file_io.h"
#include "mail_files.h"
#include "mail_turn_files.h"
#include "save_game.h"
#include <windows.h>
#include <wincred.h>
#include <cstdio>
#include <cstring>

namespace {

// Turns a short write into a thrown qfCFileError, so callers need no count checks of their own.
// The error comes from new, and whoever catches it has to delete it.
void WriteAll(qfCFile& file, const void* data, unsigned count)
{
    if (file.Write(data, count) != count)
        throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
}

void CopyField(char* field, size_t size, const char* text)
{
    memset(field, 0, size);
    if (text)
        strncpy(field, text, size - 1);
}

bool IsSlot(int slot)
{
    return slot >= 0 && slot < MAIL_SLOT_COUNT;
}

}  // namespace

// The 17-character limit equals what matchName can hold beside its terminator, so a longer name
// and the record's cut copy give the same key. Slot 3 with "north" gives "VRH2DX mail slot 3
// north"; a null name counts as empty.
std::string MailPasswordKey(int slot, const char* matchName)
{
    char key[80];
    snprintf(key, sizeof key, "VRH2DX mail slot %d %.17s", slot, matchName ? matchName : "");
    return key;
}

// The blob is the four raw bytes of number, the size ReadKeptMailPassword insists on. Writing
// under a key that already exists replaces the old number.
bool KeepMailPassword(int slot, const char* matchName, int32_t number)
{
    std::string key = MailPasswordKey(slot, matchName);
    CREDENTIALA credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<char*>(key.c_str());
    credential.CredentialBlobSize = sizeof number;
    credential.CredentialBlob = reinterpret_cast<BYTE*>(&number);
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWriteA(&credential, 0) != FALSE;
}

// number is changed only when true is returned; a blob of any size other than four bytes counts as
// not found.
bool ReadKeptMailPassword(int slot, const char* matchName, int32_t& number)
{
    PCREDENTIALA credential = nullptr;
    if (!CredReadA(MailPasswordKey(slot, matchName).c_str(), CRED_TYPE_GENERIC, 0, &credential))
        return false;
    bool found = credential->CredentialBlobSize == sizeof number;
    if (found)
        memcpy(&number, credential->CredentialBlob, sizeof number);
    // CredReadA allocated the buffer, so it is freed on both outcomes, after the number has been
    // copied out.
    CredFree(credential);
    return found;
}

void ForgetMailPassword(int slot, const char* matchName)
{
    CredDeleteA(MailPasswordKey(slot, matchName).c_str(), CRED_TYPE_GENERIC, 0);
}

std::string& VRHCGame::BuildMailSlotPath(int slot, std::string& out)
{
    char name[32];
    snprintf(name, sizeof name, "slot%d.slt", slot);
    return BuildDataPath(out, name, DF_MSLOT);
}

std::string& VRHCGame::BuildMailSlotDataPath(int slot, std::string& out)
{
    char name[32];
    snprintf(name, sizeof name, "data%d.slt", slot);
    return BuildDataPath(out, name, DF_MSLOT);
}

// Stores a 16-byte signature, the record size and the record, 16 + 4 + 426 = 446 bytes;
// ReadMailSlot uses the stored size to cope with a record of another length. A slot out of range
// throws the same error as a failed write.
void VRHCGame::WriteMailSlot(int slot, const MailSlotRecord& record)
{
    std::string path;
    if (!IsSlot(slot) || !WriteFileReplacing(BuildMailSlotPath(slot, path).c_str(), [&record](qfCFile& file) {
            WriteAll(file, MAIL_SLOT_SIGNATURE, 16);
            int32_t size = sizeof record;
            WriteAll(file, &size, sizeof size);
            WriteAll(file, &record, sizeof record);
        }))
        throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
}

// Readers skip the 16 signature bytes to reach the save body. The checksum trailer is not written
// here: it is added once the body is complete.
void VRHCGame::WriteMailMatchGame(qfCFile& file)
{
    WriteAll(file, MAIL_DATA_SIGNATURE, 16);
    WriteGame(file, false);
}

// In a running game, takes the first person from the current country to the end of the order, then
// the first in the round order. Before turn 1, or if neither search finds one, the lowest-numbered
// person is taken; 0 also stands for no person at all.
int VRHCGame::ChooseLocalMailCountry() const
{
    auto isPerson = [this](int country) {
        return country >= 0 && country < COUNTRY_COUNT && countryTables.countries[country].control == CC_PERSON;
    };
    if (turn.state.turn > 0) {
        for (int position = turn.state.FindOrderPosition(turn.state.currentCountry); position < PLAY_ORDER_LENGTH; ++position)
            if (isPerson(turn.state.GetOrderedCountry(position)))
                return turn.state.GetOrderedCountry(position);
        for (int position = 0; position < PLAY_ORDER_LENGTH; ++position)
            if (isPerson(turn.state.GetRoundOrderCountry(position)))
                return turn.state.GetRoundOrderCountry(position);
    }
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (isPerson(country))
            return country;
    return 0;
}

// mailGame and mailSlotNumber are set last, after the slot and data files are written, so a thrown
// write error leaves both as they were.
void VRHCGame::BeginMailGame(int slot, const char* matchName, int32_t password, bool keepPassword)
{
    if (!IsSlot(slot))
        throw new qfCFileError(FE_OPEN, static_cast<const char*>(nullptr));
    remotePlay.mailMatchKind = 0;
    remotePlay.mailConverted = 0;
    remotePlay.mailSenderCode = 0;
    MailSlotRecord record{};
    CopyField(record.matchName, sizeof record.matchName, matchName);
    CopyField(record.mapName, sizeof record.mapName, map.header.mapName);
    // The kept number goes to the credential store, never into the slot file.
    record.keepPassword = keepPassword ? 1 : 0;
    if (keepPassword)
        KeepMailPassword(slot, record.matchName, password);
    else
        ForgetMailPassword(slot, record.matchName);
    int local = ChooseLocalMailCountry();
    turn.state.localMailCountry = static_cast<uint16_t>(local);
    record.sideInCharge = static_cast<uint8_t>(local);
    WriteMailSlot(slot, record);

    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        const CountryRecord& entry = countryTables.countries[country];
        bool humanInPlay = entry.control == CC_PERSON && entry.status == CS_ALIVE;
        // With persons alive in 0, 2 and 5 and local 2, country 2 gets MR_MOVES_FIRST, 0 and 5 get
        // MR_WAITING, the rest MR_NONE. MR_WAITING later makes WriteMailTurnFile embed the whole
        // game in a history file.
        remotePlay.mailMatchState.roles[country] = humanInPlay ? (country == local ? MR_MOVES_FIRST : MR_WAITING) : MR_NONE;
    }
    if (mailActionLog) {
        mailActionLog->ResetCursors();
        mailActionLog->ClearAll();
        // The match's first round: the receiver of the first turn file steps back into it at the first
        // country's start, so that turn is replayed rather than played again by the computer.
        mailActionLog->StartRound();
    }
    // Only the local side's number is known here; ImportMailMatch fills in another side's when
    // that side opens the match.
    remotePlay.mailMatchState.passwordChecks[local] = ScrambleMailPassword(password);
    std::string path;
    // These sums travel in the match state, and the receiver's CheckOpponentMasterData compares
    // them with its own files.
    ComputeFileChecksum(BuildDataPath(path, "weapon.dat", DF_DATA).c_str(), remotePlay.mailMatchState.weaponChecksum);
    ComputeFileChecksum(BuildDataPath(path, "land.dat", DF_DATA).c_str(), remotePlay.mailMatchState.landChecksum);
    ComputeFileChecksum(BuildDataPath(path, "warm.dat", DF_DATA).c_str(), remotePlay.mailMatchState.armamentChecksum);

    BuildMailSlotDataPath(slot, path);
    if (!WriteFileReplacing(path.c_str(), [this](qfCFile& file) { WriteMailMatchGame(file); }))
        throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
    AppendFileChecksum(path.c_str());
    remotePlay.mailGame = 1;
    remotePlay.mailSlotNumber = static_cast<uint8_t>(slot);
}

bool VRHCGame::IsMatchNameFree(const char* name)
{
    if (IsDreamsComeSet())
        return true;
    for (int slot = 0; slot < MAIL_SLOT_COUNT; ++slot) {
        MailSlotRecord record;
        ReadMailSlot(slot, record);
        // A slot counts once SaveMailTurn has set inUse. The length test rejects a name that only
        // agrees in its first 18 bytes.
        if (record.inUse && name && strncmp(record.matchName, name, sizeof record.matchName) == 0 &&
            strlen(name) < sizeof record.matchName)
            return false;
    }
    return true;
}

bool VRHCGame::ReadMailMatchSummary(int slot, SaveSummaryRecord& summary)
{
    std::string path;
    if (!IsSlot(slot) || !FileExists(BuildMailSlotDataPath(slot, path).c_str()))
        return false;
    std::vector<uint8_t> bytes = ReadWholeMailFile(path.c_str());
    // Tested before use: with fewer bytes the subtraction below would wrap round to a huge length.
    if (bytes.size() < 16 + sizeof(FileChecksumRecord) || memcmp(bytes.data(), MAIL_DATA_SIGNATURE, 16) != 0)
        return false;
    return ReadSaveSummary(bytes.data() + 16, bytes.size() - 16 - sizeof(FileChecksumRecord), summary, false);
}

void VRHCGame::DeleteMailSlot(int slot)
{
    if (!IsSlot(slot))
        return;
    // Read before the files go, because the match name is needed for the password key and the turn
    // file names.
    MailSlotRecord record;
    ReadMailSlot(slot, record);
    std::string path;
    DeleteFileA(BuildMailSlotPath(slot, path).c_str());
    BuildMailSlotDataPath(slot, path);
    DeleteFileA(path.c_str());
    DeleteFileA(MailHistorySidePath(path).c_str());
    ForgetMailPassword(slot, record.matchName);
    // The slot file is outside input: a name that could leave the mail folder deletes nothing there.
    for (const char* extension : {"mxs", "mxb", "mx_"})
        if (BuildMailMatchPath(record.matchName, extension, path))
            DeleteFileA(path.c_str());
}
