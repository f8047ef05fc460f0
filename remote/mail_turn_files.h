// The turn files of a mail match: what the local side writes at the end of its turn (the turn file
// "mxs" and the conversion file "mx_"), and what the receiving side reads back.
#pragma once
#include "mail_slots.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char MAIL_TURN_SIGNATURE[] = "VARNHOLD2DXMVS02";
inline constexpr char MAIL_TURN_SIGNATURE_V1[] = "VARNHOLD2DXMVS01";
inline constexpr int32_t MAIL_TURN_FINAL_WORD = 1000;
inline constexpr int MAIL_NO_SIDE = 8;
// A turn file is read whole; a larger one is refused as damaged.
inline constexpr uint32_t MAIL_TURN_FILE_LIMIT = 64u << 20;

#pragma pack(push, 1)
struct MailTurnHeader {
    char signature[16];
    char matchName[MAIL_MATCH_NAME_SIZE];
    MailSideEntry sides[8];
    int32_t nextSide;    // 0..7, 8 = none
    int32_t turnWord;    // current country << 16 | turn; 1000 when written with the final flag
};

// One entry of the address book adrinfo.dat: entry 0 holds the player's own name and address.
struct MailAddressEntry {
    char first[41];
    char second[41];
};
#pragma pack(pop)
static_assert(sizeof(MailTurnHeader) == 378);
static_assert(offsetof(MailTurnHeader, sides) == 34);
static_assert(offsetof(MailTurnHeader, nextSide) == 370);
static_assert(sizeof(MailAddressEntry) == 82);

// The first int32 of a turn file's body.
enum MailTurnFileMode : int32_t {
    MTM_HISTORY_NEW = 1,      // history kind, the receiver opens a new slot
    MTM_HISTORY = 2,
    MTM_STATE_NEW = 3,        // state kind
    MTM_STATE = 4,
    MTM_CONVERTED_NEW = 5,    // state kind after a conversion
    MTM_CONVERTED = 6,
};

// A match name that can stand in a file name of the mail folder: not empty, NUL-terminated within the
// field, no path separator, drive colon or wildcard (Shift-JIS trail bytes are not mistaken for them).
bool IsSafeMailMatchName(const char* name, size_t fieldSize);
// A match name as it may enter a slot (typed in the conditions or read from a received file): 1 to 12
// bytes of valid Shift-JIS, no control character and none of .\/:;*?"<>| outside double-byte characters.
inline constexpr size_t MAIL_MATCH_NAME_LIMIT = 12;
bool IsValidMailMatchName(const char* name, size_t fieldSize);

// Fills the 18-byte name of a turn file (NUL at index 18; cleared first). False when the file has no
// valid trailer; else whether the file opens a new slot (modes 1, 3, 5).
bool ReadMailMatchName(const char* path, char (&name)[MAIL_MATCH_NAME_SIZE + 1]);
// Whether the file is a turn of this side that has not been imported yet.
bool IsMailMatchAwaitingSide(const char* path, int side, int32_t lastTurnWord);
// A file that is there but cannot be a turn file: no valid trailer, too short or too large.
bool IsMailTurnFileDamaged(const char* path);
