// Shared fixture of the catalogue tests: a game object reading its files from a fresh folder.
#pragma once
#include "app.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "message_box.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class CatalogueTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousGame = theApp.game;
        theApp.game = &game;
        OverrideProgramFolder(dir.Path());
        MessageBoxScript::Begin();
    }
    void TearDown() override
    {
        MessageBoxScript::End();
        OverrideProgramFolder("");
        theApp.game = previousGame;
    }

    // Writes a file under the fixture folder; sub-folders are created.
    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        size_t slash = name.find('\\');
        if (slash != std::string::npos)
            CreateDirectoryA(dir.File(name.substr(0, slash).c_str()).c_str(), nullptr);
        dir.Write(name.c_str(), bytes);
    }
    std::string ReadFile(const std::string& name) const { return dir.Read(name.c_str()); }
    bool Exists(const std::string& name) const { return FileExists(dir.File(name.c_str()).c_str()); }

    std::vector<MessageBoxRecord> Boxes() const { return MessageBoxScript::Taken(); }

    TempDir dir;
    VRHCGame game;
    VRHCGameBase* previousGame = nullptr;
};

// One comma-separated row with its CR LF.
inline std::string Row(const std::vector<std::string>& columns)
{
    std::string row;
    for (size_t i = 0; i < columns.size(); ++i)
        row += (i ? "," : "") + columns[i];
    return row + "\r\n";
}

// Runs call, expecting a thrown qfCError; returns it (owned) or null.
template <typename Call>
std::unique_ptr<qfCError> CatchError(Call call)
{
    try {
        call();
    } catch (qfCError* error) {
        return std::unique_ptr<qfCError>(error);
    }
    return nullptr;
}

// Bytes of a record at an offset, little-endian.
inline unsigned Byte(const void* record, size_t offset)
{
    return static_cast<const uint8_t*>(record)[offset];
}
inline unsigned Word(const void* record, size_t offset)
{
    return Byte(record, offset) | Byte(record, offset + 1) << 8;
}
inline uint32_t Dword(const void* record, size_t offset)
{
    return Word(record, offset) | static_cast<uint32_t>(Word(record, offset + 2)) << 16;
}

// An expected record image built by offset, compared byte by byte so that a mismatch names its offset.
class RecordImage {
public:
    explicit RecordImage(size_t size) : bytes(size) {}
    RecordImage& Put8(size_t offset, unsigned value)
    {
        bytes.at(offset) = static_cast<uint8_t>(value);
        return *this;
    }
    RecordImage& Put16(size_t offset, unsigned value)
    {
        return Put8(offset, value & 0xFF).Put8(offset + 1, value >> 8 & 0xFF);
    }
    RecordImage& Put32(size_t offset, uint32_t value)
    {
        return Put16(offset, value & 0xFFFF).Put16(offset + 2, value >> 16);
    }
    RecordImage& PutText(size_t offset, const char* text)
    {
        memcpy(&bytes.at(offset), text, strlen(text));
        return *this;
    }
    void ExpectEqual(const void* record) const
    {
        for (size_t offset = 0; offset < bytes.size(); ++offset) {
            EXPECT_EQ(Byte(record, offset), bytes[offset]) << "byte at offset " << offset;
        }
    }

private:
    std::vector<uint8_t> bytes;
};
