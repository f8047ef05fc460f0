// What the production-type list shows of a user type and the weapon list it writes as text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class VRHCGame;
struct ProductionTypeRecord;

inline constexpr int PRODUCT_LAYERS = 6;

struct ProductSlotSummaryRecord {
    char name[34];                     // empty = a free slot
    int32_t weaponCount;
    int32_t layerCount[PRODUCT_LAYERS];
    int32_t totalValue;                // member count x price over the counted weapons
};

// The listed catalogue weapons of the type, each transformation pair counted once: of two forms the
// faster, or the lower id when both move equally fast.
ProductSlotSummaryRecord SummarizeProductType(const VRHCGame& game, const ProductionTypeRecord& type);

// The ids the weapon-list text holds, ascending: listed catalogue weapons of the type, a form whose
// partner has a lower id left out (even when the partner is not in the type).
std::vector<int> WeaponListTextIds(const VRHCGame& game, const ProductionTypeRecord& type);
// "type name,weapon name" CR LF per weapon, Shift-JIS as stored, no header.
std::string WeaponListText(const VRHCGame& game, const ProductionTypeRecord& type);
// Writes the text to path in place of any file there; false when it cannot be created or written.
bool WriteWeaponListText(const VRHCGame& game, const ProductionTypeRecord& type, const char* path);
