// Mail turn files: the local side's end of turn (slot, data file, turn and conversion files), the
// import of a received file, and the tests the load flows make on one.
#include "mail_turn_files.h"
#include "mail_address_book.h"
#include "atomic_write.h"
#include "developer_switch.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "history.h"
#include "mail_action_log.h"
#include "mail_file_io.h"
#include "mail_files.h"
#include "mail_replay_check.h"
#include "main_window_services.h"
#include "memory_file.h"
#include "message_box.h"
#include "rule_terms.h"
#include "text.h"
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr int RULE_RANDOM_ORDER = 43;
// Added to the sending side's number, so one integer carries two facts: 3 is side 3, 13 is side 3
// under the random-order rule. It has to stay above the highest side number.
constexpr int32_t SENDER_CODE_RANDOM_ORDER = 10;
constexpr uint16_t SLOT_TURN_FINISHED = 1000;
constexpr uint16_t SLOT_TURN_DEFEATED = 1001;
constexpr uint16_t NO_COUNTRY_CHOSEN = 9;
constexpr size_t ADDRESS_BOOK_LIMIT = 10000;
const char* const DAMAGED_TURN_FILE = "メール対戦データが正しくないため読み込めません。";

bool HasValidTrailer(const std::vector<uint8_t>& bytes)
{
    return HasValidChecksumTrailer(bytes.data(), bytes.size());
}

bool IsSide(int side)
{
    return side >= 0 && side < COUNTRY_COUNT;
}

void CopyText(char* field, size_t size, const char* text)
{
    memset(field, 0, size);
    if (text)
        strncpy(field, text, size - 1);
}

// "name.ext" in the mail folder; a name that could leave the folder is refused.
std::string MailFilePath(const char* matchName, const char* extension)
{
    std::string path;
    if (!BuildMailMatchPath(matchName, extension, path))
        throw new qfCFileError(FE_OPEN, static_cast<const char*>(nullptr));
    return path;
}

// Stands in for the log in plain state files, so that ImportMailMatch can call mailActionLog->Read
// on them too: a zero round count, then two zero integers for each round slot.
void WriteEmptyActionLog(qfCFile& file)
{
    uint16_t rounds = 0;
    WriteMailBytes(file, &rounds, sizeof rounds);
    for (int slot = 0; slot < VRHCMailActionLog::ROUND_SLOTS * 2; ++slot)
        WriteMailInt(file, 0);
}

void ShowError(VRHCGame& game, qfCError* error)
{
    error->Show(game.services.mainWindow->GetOwnerWindow(), nullptr);
    delete error;
}

void Warn(VRHCGame& game, const char* text)
{
    ShowMessageBox(game.services.mainWindow->GetOwnerWindow(), text, "警告", MB_OK | MB_ICONWARNING);
}

} // namespace

// Checks only that the name can serve as a file name inside one folder; IsValidMailMatchName is
// the stricter test for received names. The terminator has to lie within fieldSize, since the loop
// below runs until it meets one.
bool IsSafeMailMatchName(const char* name, size_t fieldSize)
{
    if (!name || !memchr(name, 0, fieldSize) || !name[0])
        return false;
    for (size_t i = 0; name[i]; ++i) {
        unsigned char byte = static_cast<unsigned char>(name[i]);
        if (IsShiftJisLeadByte(byte)) {
            if (!name[i + 1])
                return false;
            ++i;   // the trail byte may be any value, a backslash's included
            continue;
        }
        if (byte < 0x20 || strchr("\\/:*?\"<>|", byte))
            return false;
    }
    return strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

// Stricter than IsSafeMailMatchName: it also limits the length, checks the range of trail bytes,
// and refuses dots, semicolons and single bytes that are no Shift-JIS character.
bool IsValidMailMatchName(const char* name, size_t fieldSize)
{
    if (!name)
        return false;
    size_t length = strnlen(name, fieldSize);
    // strnlen returns fieldSize when it finds no terminator, so that length means an unterminated
    // field.
    if (length == 0 || length > MAIL_MATCH_NAME_LIMIT || length == fieldSize)
        return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(name[i]);
        if (IsShiftJisLeadByte(byte)) {
            // A missing trail byte becomes 0 and fails the range test. 0x83 0x5C passes as one
            // character, although 0x5C alone is a backslash and is refused.
            unsigned char trail = i + 1 < length ? static_cast<unsigned char>(name[i + 1]) : 0;
            if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
                return false;
            ++i;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F || byte == 0x80 || byte == 0xA0 || byte >= 0xFD || strchr(".\\/:;*?\"<>|", byte))
            return false;
    }
    return true;
}

// ---- slots, roles and master data ----

void VRHCGame::ReadMailSlot(int slot, MailSlotRecord& out)
{
    memset(&out, 0, sizeof out);
    std::string path;
    if (slot < 0 || slot >= MAIL_SLOT_COUNT || !FileExists(BuildMailSlotPath(slot, path).c_str()))
        return;
    qfCFile file(path.c_str(), FM_READ);
    char signature[16];
    ReadExactly(file, signature, sizeof signature);
    int32_t stored = ReadMailInt(file);
    // The size used is held between 0 and 426: a stored -1 reads nothing, 400 leaves the last 26
    // bytes zero, and 500 reads 426.
    unsigned wanted = stored < 0 ? 0 : static_cast<unsigned>(std::min<int64_t>(stored, sizeof out));
    // A short file leaves the rest of the record zero.
    file.Read(&out, wanted);
    if (out.storedPassword != 0 && out.keepPassword) {
        // An old slot kept its number in the file: it moves to the credential store.
        char name[MAIL_MATCH_NAME_SIZE + 1] = {};
        memcpy(name, out.matchName, MAIL_MATCH_NAME_SIZE);
        // The number is cleared from the file only once the store has taken it; after a refusal it
        // stays there and the next read tries again.
        if (KeepMailPassword(slot, name, out.storedPassword)) {
            out.storedPassword = 0;
            file.Close();
            WriteMailSlot(slot, out);
        }
    }
}

bool VRHCGame::HasMailMatchRoles() const
{
    for (uint8_t role : remotePlay.mailMatchState.roles)
        if (role != MR_NONE)
            return true;
    return false;
}

void VRHCGame::ClearMailTurnPending()
{
    if (IsSide(turn.state.localMailCountry))
        remotePlay.mailMatchState.roles[turn.state.localMailCountry] = MR_NONE;
}

// Compares this machine's sums with those in mailMatchState, so the received state must be read in
// first. Stops at the first difference with a single warning.
bool VRHCGame::CheckOpponentMasterData()
{
    struct Check {
        const char* file;
        const FileChecksumRecord& stored;
        const char* warning;
    } checks[] = {
        {"warm.dat", remotePlay.mailMatchState.armamentChecksum,
         "対戦相手と兵器タイプデータに差異があります。\n対戦を行うことができません。"},
        {"weapon.dat", remotePlay.mailMatchState.weaponChecksum,
         "対戦相手と兵器データに差異があります。\n対戦を行うことができません。"},
        {"land.dat", remotePlay.mailMatchState.landChecksum,
         "対戦相手と地形データに差異があります。\n対戦を行うことができません。"},
    };
    FileChecksumRecord local[3] = {};
    std::string path;
    for (int i = 0; i < 3; ++i)
        ComputeFileChecksum(BuildDataPath(path, checks[i].file, DF_DATA).c_str(), local[i]);
    // Sum by sum: the byte sums of all three files first, then the word sums, then the double-word sums.
    for (int sum = 0; sum < 3; ++sum) {
        // If warm.dat differs only in its word sum and weapon.dat already in its byte sum, the
        // weapon warning is the one shown.
        for (int i = 0; i < 3; ++i) {
            // Indexes from byteSum across the next two fields, so FileChecksumRecord must keep its
            // three sums adjacent and in this order.
            const int32_t* mine = &local[i].byteSum;
            const int32_t* theirs = &checks[i].stored.byteSum;
            if (mine[sum] != theirs[sum]) {
                Warn(*this, checks[i].warning);
                return false;
            }
        }
    }
    return true;
}

void VRHCGame::LoadMailAddressBook(std::vector<MailAddressEntry>& out)
{
    std::string path;
    if (!FileExists(BuildDataPath(path, "adrinfo.dat", DF_MSLOT).c_str()))
        return;
    std::vector<uint8_t> bytes = ReadWholeMailFile(path.c_str());
    bool fresh = out.empty();
    size_t count = std::min(bytes.size() / sizeof(MailAddressEntry), ADDRESS_BOOK_LIMIT);
    for (size_t i = 0; i < count; ++i) {
        MailAddressEntry entry;
        memcpy(&entry, bytes.data() + i * sizeof entry, sizeof entry);
        entry.first[sizeof entry.first - 1] = 0;
        entry.second[sizeof entry.second - 1] = 0;
        out.push_back(entry);
    }
    if (fresh)
        RecallMailAccountPassword(out);
}

// ---- the end of the local side's turn ----

void VRHCGame::SaveMailTurn(int final, int post, int roundEnded)
{
    int slot = remotePlay.mailSlotNumber;
    MailSlotRecord record;
    std::vector<MailAddressEntry> book;
    LoadMailAddressBook(book);
    if (!book.empty()) {
        ReadMailSlot(slot, record);
        if (IsSide(record.sideInCharge)) {
            // The first address book entry stands for this side. It is saved to the slot now
            // because WriteMailTurnFile reads the record afresh and copies its sides into the
            // header.
            CopyText(record.sides[record.sideInCharge].address, sizeof(MailSideEntry), book[0].second);
            WriteMailSlot(slot, record);
        }
    }
    // Comes before the data file is rewritten below: for a side still waiting, a history file
    // embeds that data file, which must still hold the previous save, since the receiver replays
    // the action log from there.
    WriteMailTurnFile(slot, final, roundEnded);

    ReadMailSlot(slot, record);
    record.inUse = 1;
    SYSTEMTIME now;
    GetLocalTime(&now);
    record.saveYear = now.wYear;
    const WORD parts[5] = {now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    for (int i = 0; i < 5; ++i)
        record.saveTime[i] = static_cast<uint8_t>(parts[i]);
    int side = record.sideInCharge;
    bool alive = IsSide(side) && IsCountryActive(countryTables.countries[side]);
    // A defeated side gets 1001 whether or not the match is over. A living one gets 1000 at the
    // end, otherwise the turn number, less one when currentCountry is 9 or more: turn 5 is then
    // stored as 4.
    if (final)
        record.turnWord = alive ? SLOT_TURN_FINISHED : SLOT_TURN_DEFEATED;
    else
        record.turnWord = alive ? static_cast<uint16_t>(turn.state.turn - (turn.state.currentCountry >= NO_COUNTRY_CHOSEN))
                                : SLOT_TURN_DEFEATED;
    record.roundCount = static_cast<uint16_t>(mailActionLog ? mailActionLog->GetRoundCount() : 0);
    record.lastImportSaved = record.lastImport;
    WriteMailSlot(slot, record);

    std::string dataPath;
    BuildMailSlotDataPath(slot, dataPath);
    WriteMailFileWithTrailer(*this, dataPath, [this](qfCFile& file) { WriteMailMatchGame(file); });
    // The history lies in a file of its own beside the data file; ReadGameFromSlotData picks it up
    // again, or clears the history when it finds none.
    if (settings.writeHistory && history) {
        std::string sidePath = MailHistorySidePath(dataPath);
        if (!WriteFileReplacing(sidePath.c_str(), [this](qfCFile& file) { history->Save(file); }))
            throw new qfCFileError(FE_WRITE, sidePath.c_str());
    }
    if (post)
        services.mainWindow->PostRequest(UM_MAIN_MAIL_SEND_PROMPT, 0, 0);
}

namespace {

// The country that plays next among the mail sides (8: none).
int FindNextMailSide(const VRHCGame& game, int sideInCharge, bool roundEnded)
{
    const TurnStateRecord& turn = game.turn.state;
    auto isMailSide = [&game](int country) {
        return IsSide(country) && game.remotePlay.mailMatchState.roles[country] != MR_NONE;
    };
    // In a running round the search starts just after the sender. With order 2, 0, 5, 1 and side 0
    // sending, it tries 5 and 1 before it goes back to the start.
    if (!roundEnded) {
        for (int position = turn.FindOrderPosition(sideInCharge) + 1; position < PLAY_ORDER_LENGTH; ++position)
            if (isMailSide(turn.GetOrderedCountry(position)))
                return turn.GetOrderedCountry(position);
    }
    for (int position = 0; position < PLAY_ORDER_LENGTH; ++position) {
        // A round that has ended is searched from the front of the current order, a running one
        // from the front of the round order. This pass can return the sender itself, for example
        // when no other side has a role left.
        int country = roundEnded ? turn.GetOrderedCountry(position) : turn.GetRoundOrderCountry(position);
        if (isMailSide(country))
            return country;
    }
    return MAIL_NO_SIDE;
}

MailTurnHeader MakeHeader(const MailSlotRecord& record, int nextSide, int32_t turnWord)
{
    MailTurnHeader header{};
    memcpy(header.signature, MAIL_TURN_SIGNATURE, sizeof header.signature);
    memcpy(header.matchName, record.matchName, sizeof header.matchName);
    memcpy(header.sides, record.sides, sizeof header.sides);
    header.nextSide = nextSide;
    header.turnWord = turnWord;
    return header;
}

// The odd mode opens the match on the receiving machine: the first turn, handed to a later country.
int32_t ChooseStateMode(const VRHCGame& game, int nextSide, int sideInCharge, int32_t base)
{
    // Turn 1 from side 2 to side 4 gives base; to side 1, or in turn 2, it gives base + 1.
    // MAIL_NO_SIDE needs its own test, because as 8 it is greater than any side.
    bool opens = game.turn.state.turn == 1 && nextSide != MAIL_NO_SIDE && nextSide > sideInCharge;
    return opens ? base : base + 1;
}

} // namespace

// Kind 1 sends the recorded actions for replay, kind 2 the whole game state. ImportMailMatch reads
// the blocks in the order written here, so a change to one needs the same change in the other.
void VRHCGame::WriteMailTurnFile(int slot, int final, int roundEnded)
{
    MailSlotRecord record;
    ReadMailSlot(slot, record);
    int side = IsSide(record.sideInCharge) ? record.sideInCharge : 0;
    MailMatchStateRecord& state = remotePlay.mailMatchState;
    // Cleared before the search below, so a side that has finished is not picked again.
    if (final)
        state.roles[side] = MR_NONE;
    int nextSide = FindNextMailSide(*this, side, roundEnded != 0);
    remotePlay.mailNextSide = nextSide;
    // The country sits in the high 16 bits and the turn in the low ones: country 3 in turn 5 gives
    // 0x30005, or 196613.
    int32_t turnWord = final ? MAIL_TURN_FINAL_WORD : (turn.state.currentCountry << 16 | turn.state.turn);
    MailTurnHeader header = MakeHeader(record, nextSide, turnWord);
    // The setting decides only while the kind is still 0; after that the match keeps the kind it
    // was begun or imported with.
    if (remotePlay.mailMatchKind == 0)
        remotePlay.mailMatchKind = settings.mailVsHistory ? 1 : 2;

    std::string path = MailFilePath(record.matchName, "mxs");
    WriteMailFileWithTrailer(*this, path, [&](qfCFile& file) {
        WriteMailBytes(file, &header, sizeof header);
        if (remotePlay.mailMatchKind == 1) {
            if (IsSide(nextSide) && state.roles[nextSide] == MR_WAITING) {
                // The next side has no copy of the match yet: it gets the game as this side last saved it.
                std::string dataPath;
                std::vector<uint8_t> data = ReadWholeMailFile(BuildMailSlotDataPath(slot, dataPath).c_str());
                // The size is checked first so that cutting off the data file's trailer cannot go
                // below zero; the turn file gets a trailer of its own.
                if (data.size() < sizeof(FileChecksumRecord))
                    throw new qfCFileError(FE_READ, dataPath.c_str());
                WriteMailInt(file, MTM_HISTORY_NEW);
                WriteMailBytes(file, data.data(), data.size() - sizeof(FileChecksumRecord));
            }
            // After an embedded game this is a second mode word, which the import reads and drops;
            // without one it is the file's own mode.
            WriteMailInt(file, MTM_HISTORY);
            state.Write(file);
            mailActionLog->Write(file);
            if (IsDreamsComeSet()) {
                // The state this turn ends in, for the receiver's developer check of its replay.
                WriteMailInt(file, REPLAY_CHECK_MARKER);
                WriteGame(file, false);
            }
            return;
        }
        int32_t mode = ChooseStateMode(*this, nextSide, side, remotePlay.mailConverted ? MTM_CONVERTED_NEW : MTM_STATE_NEW);
        WriteMailInt(file, mode);
        if (mode >= MTM_CONVERTED_NEW)
            WriteMailInt(file, remotePlay.mailSenderCode);
        WriteGame(file, false);
        state.Write(file);
        if (mode >= MTM_CONVERTED_NEW)
            mailActionLog->Write(file);
        else
            WriteEmptyActionLog(file);
        mailActionLog->WritePending(file);
    });
    // Comes last: it overwrites mailSenderCode, which the turn file above still had to write with
    // its old value.
    WriteMailConversionFile(slot, final);
}

// Writes the same turn a second time as a converted state file, whatever the match kind, with this
// side's code in it. When a later file brings the plain code back to this side, ImportMailMatch
// resumes from the slot's own data.
void VRHCGame::WriteMailConversionFile(int slot, int final)
{
    MailSlotRecord record;
    ReadMailSlot(slot, record);
    int side = IsSide(record.sideInCharge) ? record.sideInCharge : 0;
    int nextSide = remotePlay.mailNextSide;
    int32_t turnWord = final ? MAIL_TURN_FINAL_WORD : (turn.state.currentCountry << 16 | turn.state.turn);
    MailTurnHeader header = MakeHeader(record, nextSide, turnWord);
    remotePlay.mailSenderCode = side + (GetRuleOption(RULE_RANDOM_ORDER) ? SENDER_CODE_RANDOM_ORDER : 0);
    std::string path = MailFilePath(record.matchName, "mx_");
    WriteMailFileWithTrailer(*this, path, [&](qfCFile& file) {
        WriteMailBytes(file, &header, sizeof header);
        WriteMailInt(file, ChooseStateMode(*this, nextSide, side, MTM_CONVERTED_NEW));
        WriteMailInt(file, remotePlay.mailSenderCode);
        WriteGame(file, false);
        remotePlay.mailMatchState.Write(file);
        mailActionLog->Write(file);
        mailActionLog->WritePending(file);
    });
}

// ---- reading a received file ----

namespace {

// version stays 0 for an unknown signature. OpenTurnFile still returns true then, which lets
// ImportMailMatch report a version difference instead of damage.
struct OpenedTurnFile {
    std::vector<uint8_t> bytes;
    MailTurnHeader header{};
    int version = 0;
    int32_t mode = 0;
};

// The file, its header and its mode; false when the file cannot be read or has no valid trailer.
bool OpenTurnFile(const char* path, OpenedTurnFile& out)
{
    try {
        out.bytes = ReadWholeMailFile(path);
    } catch (qfCError* error) {
        delete error;
        return false;
    }
    // The smallest accepted file is a header, a four-byte mode and the trailer, so the two copies
    // below stay inside the buffer.
    if (!HasValidTrailer(out.bytes) || out.bytes.size() < sizeof(FileChecksumRecord) + sizeof(MailTurnHeader) + 4)
        return false;
    memcpy(&out.header, out.bytes.data(), sizeof out.header);
    memcpy(&out.mode, out.bytes.data() + sizeof out.header, sizeof out.mode);
    if (!memcmp(out.header.signature, MAIL_TURN_SIGNATURE, 16))
        out.version = 2;
    else if (!memcmp(out.header.signature, MAIL_TURN_SIGNATURE_V1, 16))
        out.version = 1;
    return true;
}

} // namespace

// Returns true only for a file that opens a match, but name is filled from every file that could
// be opened. Its extra byte guarantees a terminator.
bool ReadMailMatchName(const char* path, char (&name)[MAIL_MATCH_NAME_SIZE + 1])
{
    memset(name, 0, sizeof name);
    OpenedTurnFile file;
    if (!OpenTurnFile(path, file))
        return false;
    memcpy(name, file.header.matchName, MAIL_MATCH_NAME_SIZE);
    return file.mode == MTM_HISTORY_NEW || file.mode == MTM_STATE_NEW || file.mode == MTM_CONVERTED_NEW;
}

bool IsMailMatchAwaitingSide(const char* path, int side, int32_t lastTurnWord)
{
    OpenedTurnFile file;
    if (!OpenTurnFile(path, file) || file.header.nextSide != side)
        return false;
    switch (file.mode) {
    case MTM_HISTORY_NEW:
        return true;
    case MTM_STATE_NEW:
    case MTM_CONVERTED_NEW:
        return (file.header.turnWord & 0xFFFF) == MAIL_TURN_FINAL_WORD;
    case MTM_HISTORY:
    case MTM_STATE:
    case MTM_CONVERTED:
        // The same turn word as last time means the file was already taken; 0 means none was. With
        // 196613 as the last word, a file with 196613 is refused and one with 262149 accepted.
        return lastTurnWord == 0 || lastTurnWord != file.header.turnWord;
    default:
        return false;
    }
}

// A missing file is not damaged, but one that exists and cannot be read is. An unknown signature
// does not count as damage.
bool IsMailTurnFileDamaged(const char* path)
{
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return false;
    OpenedTurnFile file;
    return !OpenTurnFile(path, file);
}

namespace {

// Reads the save body at the file's position and moves past it; false (shown) when it is refused.
bool ReadEmbeddedGame(VRHCGame& game, const std::vector<uint8_t>& bytes, size_t end, VRHCMemoryFile& file)
{
    // ReadGame works on the raw bytes rather than through file, so it is given the position from
    // here, and the file is moved on by consumed afterwards.
    size_t at = file.GetPosition();
    std::string error;
    size_t consumed = 0;
    if (at > end || !game.ReadGame(bytes.data() + at, end - at, false, error, &consumed)) {
        Warn(game, error.empty() ? DAMAGED_TURN_FILE : error.c_str());
        return false;
    }
    file.Seek(static_cast<long>(at + consumed), 0);
    return true;
}

// The game as this machine last saved it in the slot, and its history.
bool ReadGameFromSlotData(VRHCGame& game, int slot)
{
    std::string path;
    std::vector<uint8_t> bytes = ReadWholeMailFile(VRHCGame::BuildMailSlotDataPath(slot, path).c_str());
    if (!HasValidTrailer(bytes) || bytes.size() < sizeof(FileChecksumRecord) + 16 ||
        memcmp(bytes.data(), MAIL_DATA_SIGNATURE, 16) != 0) {
        Warn(game, DAMAGED_TURN_FILE);
        return false;
    }
    std::string error;
    if (!game.ReadGame(bytes.data() + 16, bytes.size() - 16 - sizeof(FileChecksumRecord), false, error)) {
        Warn(game, error.empty() ? DAMAGED_TURN_FILE : error.c_str());
        return false;
    }
    if (!game.history)
        return true;
    std::string sidePath = MailHistorySidePath(path);
    if (FileExists(sidePath.c_str())) {
        qfCFile side(sidePath.c_str(), FM_READ);
        game.history->Load(side);
    } else {
        game.history->Clear();
    }
    return true;
}

} // namespace

// Loads the game by mode, then the match state and action log, compares master data, and only then
// records the import in the slot. Failures from the file's content show a message; bad arguments
// or a missing action log return false silently.
bool VRHCGame::ImportMailMatch(int slot, const char* path, int32_t password, bool saveFlag, bool forNetwork)
{
    if (slot < 0 || slot >= MAIL_SLOT_COUNT || !path || !mailActionLog)
        return false;
    try {
        OpenedTurnFile opened;
        if (!OpenTurnFile(path, opened)) {
            Warn(*this, DAMAGED_TURN_FILE);
            return false;
        }
        if (opened.version == 0) {
            Warn(*this, "対戦相手とEXEのバージョンに差異があります。\n対戦を行うことができません。");
            return false;
        }
        const MailTurnHeader& header = opened.header;
        // nextSide indexes the role and password arrays below and matchName becomes a file name,
        // so both are checked before anything is loaded.
        if (!IsSide(header.nextSide) || !IsValidMailMatchName(header.matchName, MAIL_MATCH_NAME_SIZE)) {
            Warn(*this, DAMAGED_TURN_FILE);
            return false;
        }
        size_t end = opened.bytes.size() - sizeof(FileChecksumRecord);
        VRHCMemoryFile file(opened.bytes.data(), static_cast<uint32_t>(end));
        file.Seek(sizeof header + sizeof(int32_t), 0);
        remotePlay.mailConverted = 0;
        remotePlay.mailSenderCode = 0;
        ClearReplayData();
        bool blocksRead = false;
        bool gameRead = false;
        switch (opened.mode) {
        case MTM_HISTORY_NEW: {
            remotePlay.mailMatchKind = 1;
            char signature[16];
            ReadExactly(file, signature, sizeof signature);
            if (memcmp(signature, MAIL_DATA_SIGNATURE, 16) != 0) {
                Warn(*this, DAMAGED_TURN_FILE);
                return false;
            }
            gameRead = ReadEmbeddedGame(*this, opened.bytes, end, file);
            if (gameRead)
                ReadMailInt(file);   // the history body's own mode word
            break;
        }
        case MTM_STATE_NEW:
        case MTM_STATE:
        case MTM_CONVERTED_NEW:
        case MTM_CONVERTED: {
            // Relies on both converted modes being numbered above the two state modes.
            bool converted = opened.mode >= MTM_CONVERTED_NEW;
            if (converted) {
                remotePlay.mailSenderCode = ReadMailInt(file);
                remotePlay.mailConverted = 1;
            }
            remotePlay.mailMatchKind = 2;
            gameRead = ReadEmbeddedGame(*this, opened.bytes, end, file);
            if (!gameRead)
                break;
            remotePlay.mailMatchState.Read(file);
            mailActionLog->Read(file);
            if (opened.version == 2)
                mailActionLog->ReadPending(file);
            blocksRead = true;
            if (!converted)
                break;
            // A code of 13 becomes 3 here, and the else branch is skipped: a sender under the
            // random-order rule gets no resumed history, even if 3 is the next side.
            if (remotePlay.mailSenderCode >= SENDER_CODE_RANDOM_ORDER) {
                remotePlay.mailSenderCode -= SENDER_CODE_RANDOM_ORDER;
            } else if (remotePlay.mailSenderCode == header.nextSide) {
                // The conversion comes back to the side that made it: its history resumes.
                mailActionLog->ClearPending();
                remotePlay.mailMatchKind = 1;
                gameRead = ReadGameFromSlotData(*this, slot);
                remotePlay.mailConverted = 0;
            }
            break;
        }
        // A history file for a side already in the match carries no game, so the slot's own save
        // is the base for the replay.
        default:
            remotePlay.mailMatchKind = 1;
            gameRead = ReadGameFromSlotData(*this, slot);
            break;
        }
        if (!gameRead)
            return false;
        // blocksRead matters for a resumed conversion: its kind is now 1, but the state and log
        // were already taken from the file and must not be read twice.
        if (remotePlay.mailMatchKind == 1 && !blocksRead) {
            remotePlay.mailMatchState.Read(file);
            mailActionLog->Read(file);
            if (IsDreamsComeSet())
                ReadReplayCheckBlock(file);
        }

        mailActionLog->StartRound();
        MailSlotRecord record;
        ReadMailSlot(slot, record);
        mailActionLog->SetReadSlot(record.roundCount);
        // Runs after the match state is in memory, because the sums to compare came with it, and
        // before anything from this import is written to the slot.
        if (!CheckOpponentMasterData())
            return false;

        int next = header.nextSide;
        bool opensSlot = opened.mode == MTM_HISTORY_NEW || opened.mode == MTM_STATE_NEW || opened.mode == MTM_CONVERTED_NEW;
        if (opensSlot) {
            memset(&record, 0, sizeof record);
            memcpy(record.matchName, header.matchName, sizeof record.matchName);
            CopyText(record.mapName, sizeof record.mapName, map.header.mapName);
            record.sideInCharge = static_cast<uint8_t>(next);
            record.keepPassword = saveFlag ? 1 : 0;
            if (saveFlag)
                KeepMailPassword(slot, header.matchName, password);
            else
                ForgetMailPassword(slot, header.matchName);
            turn.state.localMailCountry = static_cast<uint16_t>(next);
            WriteMailSlot(slot, record);
            // No longer MR_WAITING, so later history files to this side need not embed the game.
            remotePlay.mailMatchState.roles[next] = MR_MOVES_FIRST;
            remotePlay.mailMatchState.passwordChecks[next] = ScrambleMailPassword(password);
            std::string dataPath;
            // Saved at once, since WriteMailTurnFile embeds this file when the side after this one
            // is still waiting.
            WriteMailFileWithTrailer(*this, BuildMailSlotDataPath(slot, dataPath), [this](qfCFile& out) { WriteMailMatchGame(out); });
        } else if (opened.mode == MTM_STATE || opened.mode == MTM_CONVERTED) {
            turn.state.localMailCountry = static_cast<uint16_t>(next);
        }

        ReadMailSlot(slot, record);
        // Each received header replaces the slot's addresses, so an address one side stamped
        // travels on with later turns.
        memcpy(record.sides, header.sides, sizeof record.sides);
        record.lastImport = header.turnWord;
        WriteMailSlot(slot, record);

        if (forNetwork) {
            std::string tempPath;
            if (!WriteFileReplacing(GetNetworkTempSavePath(tempPath).c_str(), [this](qfCFile& out) { WriteGame(out, false); }))
                throw new qfCFileError(FE_WRITE, tempPath.c_str());
        } else {
            remotePlay.mailGame = 1;
        }
        remotePlay.mailSlotNumber = static_cast<uint8_t>(slot);
        return true;
    } catch (qfCError* error) {
        ShowError(*this, error);
        return false;
    }
}

// ---- what the slot and load dialogs ask of a turn file ----

void VRHCGame::StampSenderAddress(int slot)
{
    // Changes one address inside a finished turn file. The trailer covers the header, so it is cut
    // off and computed anew; the rest of the body passes through unchanged.
    std::vector<MailAddressEntry> book;
    LoadMailAddressBook(book);
    if (book.empty())
        return;
    MailSlotRecord record;
    ReadMailSlot(slot, record);
    if (!IsSide(record.sideInCharge))
        return;
    std::string path = MailFilePath(record.matchName, "mxs");
    std::vector<uint8_t> bytes = ReadWholeMailFile(path.c_str());
    if (bytes.size() < sizeof(MailTurnHeader) + sizeof(FileChecksumRecord))
        throw new qfCFileError(FE_READ, path.c_str());
    bytes.resize(bytes.size() - sizeof(FileChecksumRecord));
    auto* header = reinterpret_cast<MailTurnHeader*>(bytes.data());
    CopyText(header->sides[record.sideInCharge].address, sizeof(MailSideEntry), book[0].second);
    WriteMailFileWithTrailer(*this, path, [&bytes](qfCFile& file) { WriteMailBytes(file, bytes.data(), bytes.size()); });
}

bool VRHCGame::ReadMailMatchHeader(const char* path, SaveSummaryRecord& summary)
{
    OpenedTurnFile opened;
    if (!path || !OpenTurnFile(path, opened))
        return false;
    // Only files that open a match are summarised. Their save body follows the header and mode
    // word directly, or after the extra bytes added per mode.
    size_t at = sizeof(MailTurnHeader) + sizeof(int32_t);
    switch (opened.mode) {
    case MTM_HISTORY_NEW:
        at += 16;   // the embedded data file's signature
        break;
    case MTM_STATE_NEW:
        break;
    case MTM_CONVERTED_NEW:
        at += sizeof(int32_t);   // the sender code
        break;
    default:
        return false;
    }
    size_t end = opened.bytes.size() - sizeof(FileChecksumRecord);
    return at <= end && ReadSaveSummary(opened.bytes.data() + at, end - at, summary, false);
}
