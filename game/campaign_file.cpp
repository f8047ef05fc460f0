// Campaign containers: header, campaign record and directory of map images.
#include "campaign_file.h"
#include "error.h"
#include "file.h"
#include "image_reader.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Reads campaign containers from a file or from memory and copies the parts a request asks for
// into its caller's buffers. The header check comes first, since it yields the directory and the
// count of usable entries. The record and the maps are then tested against the file and the room
// in their buffers before they are copied. A refusal keeps its reason in the reader's error text
// and returns false, while the size query answers 0 instead.
const char REFUSAL_TEXT[] = "キャンペーンファイルの内容が正しくないため読み込めません。\n";

// The header as far as the file stores it, zero-filled beyond; false when it cannot be.
bool ReadCampaignHeader(const ImageReader& image, CampaignFileHeader& header, int& entries)
{
    memset(&header, 0, sizeof header);
    int32_t length = 0;
    // Lengths of 32, 44, 56 and so on pass: 20 bytes followed by whole 12-byte steps. A length of
    // 56 gives (56 - 32) / 12 = 2 entries.
    if (!image.ReadAt(16, &length, sizeof length) || length < 32 || length > CAMPAIGN_HEADER_LIMIT ||
        (length - 20) % 12 != 0 || !image.Contains(0, static_cast<uint64_t>(length)))
        return false;
    // The smaller size wins: a header longer than the struct cannot overrun it, and a shorter one
    // leaves the zeros from the memset in the entries it lacks.
    image.ReadAt(0, &header, std::min<size_t>(static_cast<size_t>(length), sizeof header));
    entries = std::min((length - 32) / 12, CAMPAIGN_MAPS);
    return true;
}

bool IsInside(const ImageReader& image, int32_t offset, int32_t size)
{
    // The signs are tested before the casts, because a negative value would turn into a huge
    // unsigned one.
    return offset >= 0 && size >= 0 && image.Contains(static_cast<uint64_t>(offset), static_cast<uint64_t>(size));
}

} // namespace

bool CampaignFileReader::Refuse(const std::string& reason)
{
    error = REFUSAL_TEXT + reason;
    return false;
}

bool CampaignFileReader::Read(const char* path)
{
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!ReadWholeFile(path, bytes, failure)) {
        error = "キャンペーンファイルを読み込めませんでした。\n" + failure;
        return false;
    }
    return ReadFromMemory(bytes.data(), bytes.size());
}

bool CampaignFileReader::ReadFromMemory(const uint8_t* image, size_t size)
{
    error.clear();
    ImageReader reader(image, size);
    char signature[CAMPAIGN_SIGNATURE_LENGTH];
    if (!image || !reader.ReadAt(0, signature, sizeof signature))
        return Refuse("ファイルが短すぎます。");
    CampaignFileHeader header;
    int entries = 0;
    if (!ReadCampaignHeader(reader, header, entries))
        return Refuse("ヘッダーの長さが正しくありません。");
    if (CheckCampaignSignature(header.signature) != 1)
        return Refuse("キャンペーンのファイルではありません。");
    // Without a request the call is just a test of the header and signature.
    if (!request)
        return true;

    // Parts are copied as soon as they pass, so when a later map is refused, the record and the
    // maps before it have already been overwritten.
    if (request->record) {
        if (header.recordSize > CAMPAIGN_RECORD_SIZE || !IsInside(reader, header.recordOffset, header.recordSize))
            return Refuse("キャンペーンのデータの位置または大きさが正しくありません。");
        memset(request->record, 0, CAMPAIGN_RECORD_SIZE);
        reader.ReadAt(static_cast<uint64_t>(header.recordOffset), request->record, static_cast<size_t>(header.recordSize));
    }
    for (int index = 0; index < CAMPAIGN_MAPS; ++index) {
        if (!request->maps[index])
            continue;
        const CampaignDirectoryEntry& entry = header.maps[index];
        char reason[160];
        if (index >= entries || !IsInside(reader, entry.offset, entry.size)) {
            snprintf(reason, sizeof reason, "マップ %d の位置または大きさが正しくありません。", index + 1);
            return Refuse(reason);
        }
        if (static_cast<size_t>(entry.size) > request->mapCapacities[index]) {
            snprintf(reason, sizeof reason, "マップ %d の大きさが読み込み先を超えています。", index + 1);
            return Refuse(reason);
        }
        reader.ReadAt(static_cast<uint64_t>(entry.offset), request->maps[index], static_cast<size_t>(entry.size));
    }
    return true;
}

int GetCampaignEntrySize(const char* path, int index)
{
    if (index < 0 || index >= CAMPAIGN_MAPS)
        return 0;
    try {
        qfCFile file(path, FM_READ);
        unsigned size = file.GetSize();
        std::vector<uint8_t> head(std::min<unsigned>(size, CAMPAIGN_HEADER_LIMIT));
        if (!head.empty())
            ReadExactly(file, head.data(), static_cast<unsigned>(head.size()));
        // The entry is checked against the whole file's size, not only the header read here.
        ImageReader reader(head.data(), head.size());
        CampaignFileHeader header;
        int entries = 0;
        if (!ReadCampaignHeader(reader, header, entries) || index >= entries)
            return 0;
        const CampaignDirectoryEntry& entry = header.maps[index];
        // Adding in 64 bits keeps two large fields, such as 2000000000 and 2000000000, from
        // wrapping past the test.
        bool inside = entry.offset >= 0 && entry.size >= 0 &&
                      static_cast<uint64_t>(entry.offset) + static_cast<uint64_t>(entry.size) <= size;
        return inside ? entry.size : 0;
    } catch (qfCError* failure) {
        // The error is thrown as a pointer, so the handler that ends it has to delete it.
        delete failure;
        return 0;
    }
}
