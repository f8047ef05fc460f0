// The address book's writer and the credential store of its incoming-mail password.
#include "mail_address_book.h"
#include "atomic_write.h"
#include "data_path.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include <windows.h>
#include <wincred.h>
#include <cstring>

namespace {

// One byte less than the field, so a password read back from the store still leaves room for the
// terminating zero.
constexpr size_t PASSWORD_LIMIT = sizeof(MailAddressEntry::second) - 1;

// Stops at the first zero or at size, so a field filled to its last byte with no terminator is
// still read within bounds.
std::string Field(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

} // namespace

// Writing, reading and deleting build the same key here, so a change to its form orphans the
// passwords already stored. Account "a1" on server "pop" gives "VRH2DX mail account a1@pop".
std::string MailAccountPasswordKey(const char* popServer, const char* account)
{
    return std::string("VRH2DX mail account ") + Field(account, 40) + "@" + Field(popServer, 40);
}

bool KeepMailAccountPassword(const char* popServer, const char* account, const std::string& password)
{
    std::string key = MailAccountPasswordKey(popServer, account);
    std::string blob = password.substr(0, PASSWORD_LIMIT);
    // The structure holds bare pointers into key and blob, so both strings must outlive the
    // CredWriteA call. The blob goes without a terminator; its size alone marks the end.
    CREDENTIALA credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<char*>(key.c_str());
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(blob.data());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    if (CredWriteA(&credential, 0))
        return true;
    ForgetMailAccountPassword(popServer, account);   // never an older password in place of this one
    return false;
}

bool ReadMailAccountPassword(const char* popServer, const char* account, std::string& password)
{
    PCREDENTIALA credential = nullptr;
    if (!CredReadA(MailAccountPasswordKey(popServer, account).c_str(), CRED_TYPE_GENERIC, 0, &credential))
        return false;
    // A longer blob counts as no password: the caller's string stays untouched and the result is
    // false.
    bool fits = credential->CredentialBlobSize <= PASSWORD_LIMIT;
    if (fits)
        password.assign(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
    CredFree(credential);
    return fits;
}

// The result is ignored, because having no credential under this key is no error here.
void ForgetMailAccountPassword(const char* popServer, const char* account)
{
    CredDeleteA(MailAccountPasswordKey(popServer, account).c_str(), CRED_TYPE_GENERIC, 0);
}

void RecallMailAccountPassword(std::vector<MailAddressEntry>& book)
{
    if (book.size() < 3)
        return;
    MailAddressEntry& account = book[2];
    const char* popServer = book[1].first;
    // A password found in the file wins over the stored one and overwrites it.
    if (account.second[0]) {
        KeepMailAccountPassword(popServer, account.first, Field(account.second, sizeof account.second));
        return;
    }
    std::string password;
    if (ReadMailAccountPassword(popServer, account.first, password))
        strncpy(account.second, password.c_str(), sizeof account.second - 1);
}

void VRHCGame::SaveMailAddressBook(const std::vector<MailAddressEntry>& book)
{
    // The fields are changed in a copy, so the caller's book keeps its password in memory after
    // the save.
    std::vector<MailAddressEntry> stored(book);
    for (MailAddressEntry& entry : stored) {
        entry.first[sizeof entry.first - 1] = 0;
        entry.second[sizeof entry.second - 1] = 0;
    }
    if (stored.size() >= 3) {
        MailAddressEntry& account = stored[2];
        std::string password = Field(account.second, sizeof account.second);
        if (password.empty())
            ForgetMailAccountPassword(stored[1].first, account.first);
        else
            KeepMailAccountPassword(stored[1].first, account.first, password);
        // The entries are written as raw bytes, so the whole field is zeroed, and that after the
        // password has gone to the store.
        memset(account.second, 0, sizeof account.second);
    }
    std::string path;
    BuildDataPath(path, "adrinfo.dat", DF_MSLOT);
    // data() of an empty vector may be null; an empty book passes a valid pointer with length zero
    // instead.
    const void* bytes = stored.empty() ? static_cast<const void*>("") : static_cast<const void*>(stored.data());
    if (!WriteFileReplacing(path.c_str(), bytes, stored.size() * sizeof(MailAddressEntry)))
        throw new qfCFileError(FE_WRITE, path.c_str());
}
