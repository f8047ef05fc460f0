// Writing a whole file so that a failed write never leaves the target half written.
#pragma once
#include <cstddef>
#include <functional>

class qfCFile;

// Runs writer on a temporary file beside path, then replaces path with it. False, with the target
// untouched and the temporary file removed, when the writer throws a qfCError, a write comes up short,
// or the file cannot be created or moved into place.
bool WriteFileReplacing(const char* path, const std::function<void(qfCFile&)>& writer);
bool WriteFileReplacing(const char* path, const void* bytes, size_t size);
