// Reading campaign containers: the campaign record and the map images of its directory.
//
// The header, the record size and every directory entry are outside input: an entry is read only
// when it lies inside the file and fits the buffer its caller made for it.
#pragma once
#include "scenario_format.h"
#include <cstddef>
#include <cstdint>
#include <string>

// What the reader fills: the campaign record (CAMPAIGN_RECORD_SIZE bytes) and the wanted map images,
// each in a buffer of the size the caller gives beside it; null = not wanted.
struct CampaignReadRequest {
    uint8_t* record = nullptr;
    uint8_t* maps[CAMPAIGN_MAPS] = {};
    size_t mapCapacities[CAMPAIGN_MAPS] = {};
};

class CampaignFileReader {
public:
    explicit CampaignFileReader(const CampaignReadRequest* request) : request(request) {}

    // False, with the reason, for a missing or unreadable file, a wrong signature or a part that
    // does not fit the file or its buffer.
    bool Read(const char* path);
    bool ReadFromMemory(const uint8_t* image, size_t size);
    const std::string& GetError() const { return error; }

private:
    bool Refuse(const std::string& reason);

    const CampaignReadRequest* request;
    std::string error;
};

// The size field of directory entry index, read without testing the signature; 0 for a missing
// file, an entry outside the directory or one that does not lie inside the file.
int GetCampaignEntrySize(const char* path, int index);
