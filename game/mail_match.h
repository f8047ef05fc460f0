// The state of a mail match kept in the game object and in every mail-match file.
#pragma once
#include "text.h"
#include <cstddef>
#include <cstdint>

class qfCFile;

enum MailRole : uint8_t {
    MR_NONE = 0,          // none or done
    MR_WAITING = 1,       // another person's country
    MR_MOVES_FIRST = 2,
};

#pragma pack(push, 1)
struct MailMatchStateRecord {
    uint8_t roles[8];
    int32_t passwordChecks[8];     // 0 = no password
    FileChecksumRecord weaponChecksum;
    FileChecksumRecord landChecksum;
    FileChecksumRecord armamentChecksum;

    // int32 version 100, then the record; throws qfCFileError.
    void Write(qfCFile& file) const;
    // The version (not checked), then the record; a short file throws qfCFileError.
    void Read(qfCFile& file);
};
#pragma pack(pop)

static_assert(sizeof(MailMatchStateRecord) == 76);
static_assert(offsetof(MailMatchStateRecord, passwordChecks) == 8);
static_assert(offsetof(MailMatchStateRecord, weaponChecksum) == 40);
static_assert(offsetof(MailMatchStateRecord, landChecksum) == 52);
static_assert(offsetof(MailMatchStateRecord, armamentChecksum) == 64);
