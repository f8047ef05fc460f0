// The readable text form of maps, scenarios and campaigns that the map tool turns into files
// (tools/mapwriter/README.md describes it). The text is UTF-8; its texts are stored as code page 932.
#pragma once
#include "scenario_writer.h"
#include <string>
#include <vector>

// folder: where the description lies (ending in a path separator, or empty), for the files it names.
bool ParseMapDescription(const std::string& text, const std::string& folder, ScenarioImage& out, std::string& error);

struct CampaignDescription {
    std::vector<uint8_t> record;          // CAMPAIGN_RECORD_SIZE bytes
    std::vector<std::string> mapPaths;    // in play order, as the description names them
};
bool ParseCampaignDescription(const std::string& text, CampaignDescription& out, std::string& error);

// Whether the description is a campaign's (its first section is [campaign]).
bool IsCampaignDescription(const std::string& text);

// The file a description names: a map description (".txt") is parsed and written, any other file
// is taken as a finished map file.
bool BuildMapFileImage(const std::string& path, std::vector<uint8_t>& out, std::string& error);
// The whole container of a campaign description.
bool BuildCampaignImage(const std::string& text, const std::string& folder, std::vector<uint8_t>& out,
                        std::string& error);

