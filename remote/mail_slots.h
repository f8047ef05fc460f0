// The mail-match slots: the slot record, its files, and the start of a match on the first side's machine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int MAIL_SLOT_COUNT = 20;
inline constexpr int MAIL_MATCH_NAME_SIZE = 18;

#pragma pack(push, 1)
struct MailSideEntry {
    char address[42];
};

struct MailSlotRecord {
    uint8_t inUse;
    char matchName[MAIL_MATCH_NAME_SIZE];
    char mapName[43];
    uint16_t saveYear;
    uint8_t saveTime[5];       // month, day, hour, minute, second
    uint8_t reserved69;
    uint16_t turnWord;         // the turn; 1000 the match is over for this side, 1001 defeated
    uint8_t sideInCharge;      // the country this machine plays
    uint8_t reserved73;
    int32_t storedPassword;    // always written 0: a kept password lives in the credential store
    uint8_t keepPassword;
    MailSideEntry sides[8];
    uint8_t reserved415;
    uint16_t roundCount;
    int32_t lastImportSaved;
    int32_t lastImport;
};
#pragma pack(pop)
static_assert(sizeof(MailSideEntry) == 42);
static_assert(sizeof(MailSlotRecord) == 426);
static_assert(offsetof(MailSlotRecord, mapName) == 19);
static_assert(offsetof(MailSlotRecord, saveYear) == 62);
static_assert(offsetof(MailSlotRecord, turnWord) == 70);
static_assert(offsetof(MailSlotRecord, sideInCharge) == 72);
static_assert(offsetof(MailSlotRecord, storedPassword) == 74);
static_assert(offsetof(MailSlotRecord, keepPassword) == 78);
static_assert(offsetof(MailSlotRecord, sides) == 79);
static_assert(offsetof(MailSlotRecord, roundCount) == 416);
static_assert(offsetof(MailSlotRecord, lastImport) == 422);

inline constexpr char MAIL_SLOT_SIGNATURE[] = "VARNHOLD2DXMSL01";
inline constexpr char MAIL_DATA_SIGNATURE[] = "VARNHOLD2DXMSD01";

// The credential-store key of a slot's kept password: the slot number and the match name.
std::string MailPasswordKey(int slot, const char* matchName);
// Keeps or forgets a slot's password in the per-user credential store; false when the store refuses.
bool KeepMailPassword(int slot, const char* matchName, int32_t number);
bool ReadKeptMailPassword(int slot, const char* matchName, int32_t& number);
void ForgetMailPassword(int slot, const char* matchName);
