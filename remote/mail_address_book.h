// The incoming-mail password of the address book adrinfo.dat: it lives in the per-user credential
// store under the incoming server and the account, never in the file.
#pragma once
#include "mail_turn_files.h"
#include <string>
#include <vector>

std::string MailAccountPasswordKey(const char* popServer, const char* account);
// False when the store refuses; then nothing is kept.
bool KeepMailAccountPassword(const char* popServer, const char* account, const std::string& password);
bool ReadMailAccountPassword(const char* popServer, const char* account, std::string& password);
void ForgetMailAccountPassword(const char* popServer, const char* account);

// After a read of the book: a password still held by entry 2 moves into the store (the file loses it at
// the next save); an empty field is filled from the store.
void RecallMailAccountPassword(std::vector<MailAddressEntry>& book);
