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

// The editor's lists. layerMask: bit n shows layer n; typeFilter above 56 shows every weapon type.
inline constexpr int PRODUCT_ALL_LAYERS = 0x3F;
inline constexpr int PRODUCT_ALL_TYPES = 0xFFFF;
// Inside the type: listed catalogue weapons whose bit is set, in id order (both forms of a pair).
std::vector<int> ProducibleWeaponIds(const VRHCGame& game, const ProductionTypeRecord& type, int layerMask,
                                     int typeFilter);
// Outside the type: the built-in, then the user weapons in catalogue order, never carried-in ones, never
// a warhead or a headquarters, never the slower form of a transformable weapon.
std::vector<int> AvailableWeaponIds(const VRHCGame& game, const ProductionTypeRecord& type, int layerMask,
                                    int typeFilter);

enum ProductSortKey {
    PSK_TYPE = 0,    // weapon type, ties by catalogue order number
    PSK_NAME = 1,    // the locale's string order
    PSK_PRICE = 2,   // member count x price, ties by catalogue order number
};
// A stable sort by the key, the whole order reversed when descending.
void SortWeaponIds(const VRHCGame& game, std::vector<int>& ids, int key, bool descending);

// The editor's panel: every listed catalogue weapon of the type (both forms of a pair), column 0 the
// totals and column 1 + n layer n.
struct ProductTypeTotals {
    int32_t count[PRODUCT_LAYERS + 1];
    int32_t value[PRODUCT_LAYERS + 1];
};
ProductTypeTotals TotalProductType(const VRHCGame& game, const ProductionTypeRecord& type);

// The weapon types the editor's type filter offers, in type order.
std::vector<int> FilterWeaponTypes();
