// What follows each map of a campaign: for every map and outcome the campaign record holds a branch,
// three bytes: its kind, the directory index of the next map and whether the debriefing is shown.
#pragma once
#include "game_blocks.h"
#include "scenario_format.h"
#include <cstddef>

enum CampaignOutcome { CO_WON = 0, CO_NEITHER = 1, CO_LOST = 2, CO_COUNT = 3 };

enum CampaignBranchKind {
    CB_NONE = 0,
    CB_END = 1,      // the campaign ends with this map
    CB_REPLAY = 2,   // the same map again
    CB_MAP = 3,      // the map of the branch's directory index
};

// Offset of the branch of map 0, outcome 0 in the campaign record; map m, outcome o follow at
// (m × CO_COUNT + o) × CAMPAIGN_BRANCH_SIZE. The table ends before the record's last byte (the
// experience divisor).
inline constexpr size_t CAMPAIGN_BRANCH_TABLE = 2036;
inline constexpr size_t CAMPAIGN_BRANCH_SIZE = 3;
static_assert(CAMPAIGN_BRANCH_TABLE + CAMPAIGN_MAPS * CO_COUNT * CAMPAIGN_BRANCH_SIZE ==
              sizeof(CampaignStateRecord::record) - 1);

struct CampaignBranch {
    int kind = CB_NONE;
    int mapIndex = 0;     // stored as one byte: it may lie outside the directory
    int debriefing = 0;
};

// The branch of the map (0-based) and outcome; none outside the table.
inline CampaignBranch GetCampaignBranch(const CampaignStateRecord& state, int map, int outcome)
{
    CampaignBranch branch;
    if (map < 0 || map >= CAMPAIGN_MAPS || outcome < 0 || outcome >= CO_COUNT)
        return branch;
    const uint8_t* bytes = state.record + CAMPAIGN_BRANCH_TABLE + (map * CO_COUNT + outcome) * CAMPAIGN_BRANCH_SIZE;
    branch.kind = bytes[0];
    branch.mapIndex = bytes[1];
    branch.debriefing = bytes[2];
    return branch;
}
