// MailMatchStateRecord: its stored form.
#include "mail_match.h"
#include "file.h"

namespace {

// Stores the mail-match state as a version number followed by the packed record's raw bytes.
constexpr int32_t MAIL_MATCH_STATE_VERSION = 100;

} // namespace

void MailMatchStateRecord::Write(qfCFile& file) const
{
    file.Write(&MAIL_MATCH_STATE_VERSION, sizeof MAIL_MATCH_STATE_VERSION);
    file.Write(this, sizeof *this);
}

void MailMatchStateRecord::Read(qfCFile& file)
{
    int32_t version = 0;
    ReadExactly(file, &version, sizeof version);
    // Filled separately, so a short file leaves the current state unchanged.
    MailMatchStateRecord read;
    ReadExactly(file, &read, sizeof read);
    *this = read;
}
