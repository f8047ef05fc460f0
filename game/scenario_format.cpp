// Signatures of scenario files and campaign containers.
#include "scenario_format.h"
#include <cstdio>
#include <cstring>

namespace {

// Tells scenario files and campaign containers apart from other data by comparing their 16 leading
// bytes, and writes a scenario's signature from its version.
const char SCENARIO_SIGNATURE_STEM[] = "VH2DXSCENARI000";   // followed by the version digit

} // namespace

const char CAMPAIGN_SIGNATURE[CAMPAIGN_SIGNATURE_LENGTH + 1] = "VH2DXCAMPAIGN001";

int GetScenarioFileVersion(const char signature[SCENARIO_SIGNATURE_LENGTH])
{
    constexpr size_t stem = sizeof SCENARIO_SIGNATURE_STEM - 1;
    if (memcmp(signature, SCENARIO_SIGNATURE_STEM, stem) != 0)
        return -1;
    // '3' gives 3; '0', '5' or a letter falls outside 1..4 and gives -1.
    int version = signature[stem] - '0';
    return version >= SCENARIO_VERSION_FIRST && version <= SCENARIO_VERSION_CURRENT ? version : -1;
}

void MakeScenarioSignature(int version, char signature[SCENARIO_SIGNATURE_LENGTH])
{
    constexpr size_t stem = sizeof SCENARIO_SIGNATURE_STEM - 1;
    memcpy(signature, SCENARIO_SIGNATURE_STEM, stem);
    // Fills the sixteenth and last byte, so the signature has no terminating zero and is no C
    // string.
    signature[stem] = static_cast<char>('0' + version);
}

int CheckCampaignSignature(const char signature[CAMPAIGN_SIGNATURE_LENGTH])
{
    return memcmp(signature, CAMPAIGN_SIGNATURE, CAMPAIGN_SIGNATURE_LENGTH) == 0 ? 1 : -1;
}
