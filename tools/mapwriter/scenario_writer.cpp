// The file writers of the map tool: scenario files, carried-weapon blocks and campaign containers.
#include "scenario_writer.h"
#include "atomic_write.h"
#include <cstdio>
#include <cstring>

namespace {

// Lays out scenario files and campaign containers in memory as a header followed by the data it
// points to. Both image writers append a blank header first, note offsets and sizes in a local
// copy while the data is appended, and finally copy that header over the blank one. Because the
// header is already in the buffer, the writer's current size is also the offset from the start of
// the file. ByteWriter collects the bytes, and WriteBytesToFile puts a finished image on disk.
class ByteWriter {
public:
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    }
    // Stores the value in the machine's own byte order, which is little-endian on x86.
    void Int32(int32_t value) { Bytes(&value, sizeof value); }
    void Embedded(const std::vector<uint8_t>& file)
    {
        Int32(static_cast<int32_t>(file.size()));
        Bytes(file.data(), file.size());
    }
    void SizedRecord(const void* record, size_t size)
    {
        Int32(static_cast<int32_t>(size));
        Bytes(record, size);
    }
    size_t Size() const { return out.size(); }

    std::vector<uint8_t> out;
};

int StoredSize(const ScenarioImage& scenario, int section)
{
    int stored = scenario.storedSizes[section];
    return stored > 0 ? stored : SCENARIO_RECORD_SIZES[section];
}

// Writes count records of the section at its stored size and fills in the table entry.
template <typename Record>
void WriteSection(ByteWriter& writer, ScenarioFileHeader& header, const ScenarioImage& scenario, int section,
                  const Record* records, size_t count)
{
    // The stored size is the distance between records in the file, whatever the size of Record in
    // memory. With a 40-byte record, a stored size of 32 drops the last 8 bytes of each one.
    int stored = StoredSize(scenario, section);
    ScenarioSectionEntry& entry = header.sections[section];
    entry.offset = static_cast<int32_t>(writer.Size());
    entry.size = stored;
    entry.count = static_cast<int32_t>(count);
    for (size_t index = 0; index < count; ++index) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&records[index]);
        // A stored size above the record pads with zeros.
        for (int offset = 0; offset < stored; ++offset) {
            // The bounds check keeps a larger stored size from reading into the next record or
            // past the end of the array.
            uint8_t value = static_cast<size_t>(offset) < sizeof(Record) ? bytes[offset] : 0;
            writer.Bytes(&value, 1);
        }
    }
}

void WriteBlobSection(ByteWriter& writer, ScenarioFileHeader& header, int section, const std::vector<uint8_t>& bytes)
{
    ScenarioSectionEntry& entry = header.sections[section];
    entry.offset = static_cast<int32_t>(writer.Size());
    entry.size = static_cast<int32_t>(bytes.size());
    // A blob counts as one record as long as the whole blob. An empty one gets size and count 0,
    // though its offset still holds the current position.
    entry.count = bytes.empty() ? 0 : 1;
    writer.Bytes(bytes.data(), bytes.size());
}

} // namespace

std::vector<uint8_t> WriteScenarioImage(const ScenarioImage& scenario)
{
    ScenarioFileHeader header{};
    MakeScenarioSignature(scenario.version, header.signature);
    header.headerLength = SCENARIO_HEADER_LIMIT;
    ByteWriter writer;
    writer.Bytes(&header, sizeof header);   // rewritten once the table is complete

    WriteSection(writer, header, scenario, SS_TEXTS, &scenario.texts, 1);
    WriteSection(writer, header, scenario, SS_MAP_HEADER, &scenario.header, 1);
    WriteSection(writer, header, scenario, SS_COUNTRIES, scenario.countries, SCENARIO_SETUP_COUNT);
    WriteSection(writer, header, scenario, SS_RULES, &scenario.rules, 1);
    WriteSection(writer, header, scenario, SS_HEXES, scenario.hexes.data(), scenario.hexes.size());
    WriteSection(writer, header, scenario, SS_PLACE_NAMES, scenario.placeNames.data(), scenario.placeNames.size());
    // Each troop list has its own section, numbered consecutively from SS_TROOPS_FIRST, so the
    // list index selects the table entry.
    for (int list = 0; list < SCENARIO_TROOP_LISTS; ++list)
        WriteSection(writer, header, scenario, SS_TROOPS_FIRST + list, scenario.troops[list].data(),
                     scenario.troops[list].size());
    WriteSection(writer, header, scenario, SS_PRODUCTION_TYPES, scenario.productionTypes.data(),
                 scenario.productionTypes.size());
    // Gives the flat byte vector a record type of the right size for WriteSection. The division
    // counts whole records: 25 bytes make two, and the last 5 are not written.
    struct TenBytes {
        uint8_t bytes[SCENARIO_TEN_BYTE_SIZE];
    };
    WriteSection(writer, header, scenario, SS_TEN_BYTE, reinterpret_cast<const TenBytes*>(scenario.tenByteRecords.data()),
                 scenario.tenByteRecords.size() / SCENARIO_TEN_BYTE_SIZE);
    WriteBlobSection(writer, header, SS_BRIEFING_PICTURE, scenario.pictures[0]);
    WriteBlobSection(writer, header, SS_RESULT_PICTURE, scenario.pictures[1]);

    // The block has no entry in the section table. Its offset is taken before it is appended and
    // stored as the last four bytes of the file.
    int32_t blockOffset = static_cast<int32_t>(writer.Size());
    std::vector<uint8_t> block = WriteCarriedWeaponsBlock(scenario.carried, scenario.version);
    writer.Bytes(block.data(), block.size());
    writer.Int32(blockOffset);
    memcpy(writer.out.data(), &header, sizeof header);
    return writer.out;
}

std::vector<uint8_t> WriteCampaignImage(const std::vector<uint8_t>& record, const std::vector<std::vector<uint8_t>>& maps)
{
    CampaignFileHeader header{};
    memcpy(header.signature, CAMPAIGN_SIGNATURE, CAMPAIGN_SIGNATURE_LENGTH);
    header.headerLength = static_cast<int32_t>(sizeof header);
    ByteWriter writer;
    writer.Bytes(&header, sizeof header);
    header.recordOffset = static_cast<int32_t>(writer.Size());
    header.recordSize = static_cast<int32_t>(record.size());
    writer.Bytes(record.data(), record.size());
    // Maps past CAMPAIGN_MAPS are left out, since the header has no entry for them. With fewer
    // maps, the remaining entries stay zero.
    for (size_t index = 0; index < maps.size() && index < CAMPAIGN_MAPS; ++index) {
        header.maps[index].offset = static_cast<int32_t>(writer.Size());
        header.maps[index].size = static_cast<int32_t>(maps[index].size());
        writer.Bytes(maps[index].data(), maps[index].size());
    }
    memcpy(writer.out.data(), &header, sizeof header);
    return writer.out;
}

bool WriteBytesToFile(const char* path, const std::vector<uint8_t>& bytes, std::string& error)
{
    if (WriteFileReplacing(path, bytes.data(), bytes.size()))
        return true;
    error = std::string("cannot write ") + path;
    return false;
}
