// The reads and writes every mail-match file shares: whole integers, a whole file bounded in size, a
// history side file's path, and a file written in full before its checksum trailer is appended.
#pragma once
#include "atomic_write.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "mail_turn_files.h"
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

inline void WriteMailBytes(qfCFile& file, const void* data, size_t count)
{
    if (file.Write(data, static_cast<unsigned>(count)) != count)
        throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
}

inline void WriteMailInt(qfCFile& file, int32_t value)
{
    WriteMailBytes(file, &value, sizeof value);
}

inline int32_t ReadMailInt(qfCFile& file)
{
    int32_t value = 0;
    ReadExactly(file, &value, sizeof value);
    return value;
}

// The whole file in memory, refused above the turn file's limit; throws qfCFileError.
inline std::vector<uint8_t> ReadWholeMailFile(const char* path)
{
    qfCFile file(path, FM_READ);
    unsigned size = file.GetSize();
    if (size > MAIL_TURN_FILE_LIMIT)
        throw new qfCFileError(FE_SIZE, path);
    std::vector<uint8_t> bytes(size);
    if (size)
        ReadExactly(file, bytes.data(), size);
    return bytes;
}

// "name.ext" in the mail folder; false for a name that could leave the folder.
inline bool BuildMailMatchPath(const char* matchName, const char* extension, std::string& out)
{
    if (!IsSafeMailMatchName(matchName, MAIL_MATCH_NAME_SIZE))
        return false;
    char name[MAIL_MATCH_NAME_SIZE + 8];
    snprintf(name, sizeof name, "%s.%s", matchName, extension);
    VRHCGame::BuildDataPath(out, name, DF_MAIL);
    return true;
}

// The data file's path with "hst" as its last three characters.
inline std::string MailHistorySidePath(const std::string& dataPath)
{
    std::string path = dataPath;
    if (path.size() >= 3)
        path.replace(path.size() - 3, 3, "hst");
    return path;
}

// Writes the body under a temporary name, replaces the file, then appends the trailer.
inline void WriteMailFileWithTrailer(VRHCGame& game, const std::string& path, const std::function<void(qfCFile&)>& body)
{
    if (!WriteFileReplacing(path.c_str(), body))
        throw new qfCFileError(FE_WRITE, path.c_str());
    game.AppendFileChecksum(path.c_str());
}
