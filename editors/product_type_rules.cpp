// Production-type summaries and the weapon-list text.
#include "product_type_rules.h"
#include "atomic_write.h"
#include "catalogue_records.h"
#include "game.h"
#include "names.h"
#include "product_type.h"
#include <algorithm>
#include <cstring>
#include <windows.h>

namespace {

// Only catalogue ids can be listed; the bit set reaches further.
const WeaponRecord* ListedWeapon(const VRHCGame& game, const ProductionTypeRecord& type, int id)
{
    // Gives null for an id that is not in the type, has no record or is not available, so callers
    // need a single null test for all three.
    if (!type.HasWeapon(id))
        return nullptr;
    const WeaponRecord* weapon = game.GetWeapon(id);
    return weapon && weapon->available == 1 ? weapon : nullptr;
}

}  // namespace

// Walks all ids once and lets only one form of a transformation pair count. The figures can
// therefore be lower than those of TotalProductType, which counts both forms.
ProductSlotSummaryRecord SummarizeProductType(const VRHCGame& game, const ProductionTypeRecord& type)
{
    ProductSlotSummaryRecord summary{};
    std::memcpy(summary.name, type.name, sizeof summary.name);
    // A name that fills the field loses its last byte to the terminator, so the summary's name is
    // a proper string.
    summary.name[sizeof summary.name - 1] = '\0';
    for (int id = 0; id < PRODUCTION_TYPE_IDS; ++id) {
        const WeaponRecord* weapon = ListedWeapon(game, type, id);
        if (!weapon)
            continue;
        if (weapon->transformForm != 0) {
            // transformForm holds the partner's id plus one, with 0 for no partner: a value of 13
            // points to id 12.
            const int formId = weapon->transformForm - 1;
            if (const WeaponRecord* form = game.GetWeapon(formId)) {
                const int own = weapon->packs[0].normalMove;
                const int other = form->packs[0].normalMove;
                // Say ids 10 and 12 are partners. With moves 5 and 8, id 10 is skipped; with 5 and
                // 5, id 12 is. The partner is looked up in the catalogue and not in the type, so a
                // slower form is skipped even when the type lacks the faster one.
                if (own < other || (own == other && id > formId))
                    continue;
            }
        }
        ++summary.weaponCount;
        // A weapon whose layer is outside 0..5 still counts in weaponCount and totalValue, so the
        // layer columns need not add up to the total.
        if (weapon->GetLayer() >= 0 && weapon->GetLayer() < PRODUCT_LAYERS)
            ++summary.layerCount[weapon->GetLayer()];
        summary.totalValue += weapon->unitSize * weapon->price;
    }
    return summary;
}

std::vector<int> WeaponListTextIds(const VRHCGame& game, const ProductionTypeRecord& type)
{
    std::vector<int> ids;
    for (int id = 0; id < PRODUCTION_TYPE_IDS; ++id) {
        const WeaponRecord* weapon = ListedWeapon(game, type, id);
        // For partners 10 and 12, id 10 stays because 12 >= 10, and id 12 drops out because 10 is
        // lower. Speed plays no part here, unlike in SummarizeProductType.
        if (weapon && (weapon->transformForm == 0 || weapon->transformForm - 1 >= id))
            ids.push_back(id);
    }
    return ids;
}

std::string WeaponListText(const VRHCGame& game, const ProductionTypeRecord& type)
{
    std::string text;
    for (int id : WeaponListTextIds(game, type)) {
        // Needs no null test, since WeaponListTextIds returns only ids whose record ListedWeapon
        // found.
        const WeaponRecord* weapon = game.GetWeapon(id);
        text += GetWeaponTypeName(weapon->weaponType);
        text += ',';
        text.append(weapon->name, strnlen(weapon->name, sizeof weapon->name));
        text += "\r\n";
    }
    return text;
}

bool WriteWeaponListText(const VRHCGame& game, const ProductionTypeRecord& type, const char* path)
{
    const std::string text = WeaponListText(game, type);
    return WriteFileReplacing(path, text.data(), text.size());
}

namespace {

// Filter values above this one mean no type filter, which is how PRODUCT_ALL_TYPES works in
// PassesFilters.
constexpr int LAST_WEAPON_TYPE = 56;
constexpr int WEAPON_TYPE_WARHEAD = 34;
constexpr int WEAPON_TYPE_HEADQUARTERS = 39;

bool PassesFilters(const WeaponRecord& weapon, int layerMask, int typeFilter)
{
    const int layer = weapon.GetLayer();
    // The shift binds tighter than the &, so the bit of this layer is tested: mask 0x05 lets
    // layers 0 and 2 through. A layer outside 0..5 fails even with PRODUCT_ALL_LAYERS, and testing
    // the range first keeps the shift valid.
    if (layer < 0 || layer >= PRODUCT_LAYERS || !(layerMask >> layer & 1))
        return false;
    return typeFilter > LAST_WEAPON_TYPE || weapon.weaponType == typeFilter;
}

}  // namespace

std::vector<int> ProducibleWeaponIds(const VRHCGame& game, const ProductionTypeRecord& type, int layerMask,
                                     int typeFilter)
{
    std::vector<int> ids;
    for (int id = 0; id < PRODUCTION_TYPE_IDS; ++id) {
        const WeaponRecord* weapon = ListedWeapon(game, type, id);
        if (weapon && PassesFilters(*weapon, layerMask, typeFilter))
            ids.push_back(id);
    }
    return ids;
}

std::vector<int> AvailableWeaponIds(const VRHCGame& game, const ProductionTypeRecord& type, int layerMask,
                                    int typeFilter)
{
    std::vector<int> ids;
    for (int range : {CR_BUILTIN, CR_USER}) {
        // Goes through the catalogue's own order and not by id, unlike ProducibleWeaponIds.
        // Testing HasWeapon the other way round keeps the two lists from sharing an id.
        for (const WeaponRecord& weapon : game.catalogue.weapons[range]) {
            if (weapon.available != 1 || type.HasWeapon(weapon.id) || weapon.weaponType == WEAPON_TYPE_WARHEAD ||
                weapon.weaponType == WEAPON_TYPE_HEADQUARTERS || HasFasterTransformForm(weapon) ||
                !PassesFilters(weapon, layerMask, typeFilter))
                continue;
            ids.push_back(weapon.id);
        }
    }
    return ids;
}

void SortWeaponIds(const VRHCGame& game, std::vector<int>& ids, int key, bool descending)
{
    auto weapon = [&game](int id) { return game.GetWeapon(id); };
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
        const WeaponRecord* left = weapon(a);
        const WeaponRecord* right = weapon(b);
        // Ids without a record sort behind all others, and two of them count as equal, which keeps
        // the ordering consistent for stable_sort.
        if (!left || !right)
            return left != nullptr && right == nullptr;
        if (key == PSK_NAME)
            return lstrcmpA(left->name, right->name) < 0;
        // The product is formed in 64 bits, so a large unit size and price can't overflow and
        // upset the order.
        const int64_t leftKey = key == PSK_PRICE ? int64_t{left->unitSize} * left->price : left->weaponType;
        const int64_t rightKey = key == PSK_PRICE ? int64_t{right->unitSize} * right->price : right->weaponType;
        if (leftKey != rightKey)
            return leftKey < rightKey;
        return left->catalogueNumber < right->catalogueNumber;
    });
    if (descending)
        std::reverse(ids.begin(), ids.end());
}

ProductTypeTotals TotalProductType(const VRHCGame& game, const ProductionTypeRecord& type)
{
    ProductTypeTotals totals{};
    for (int id = 0; id < PRODUCTION_TYPE_IDS; ++id) {
        const WeaponRecord* weapon = ListedWeapon(game, type, id);
        if (!weapon)
            continue;
        const int value = weapon->unitSize * weapon->price;
        // Slot 0 takes every listed weapon, while layer n goes to slot 1 + n. A weapon outside the
        // six layers appears in slot 0 alone.
        ++totals.count[0];
        totals.value[0] += value;
        if (weapon->GetLayer() >= 0 && weapon->GetLayer() < PRODUCT_LAYERS) {
            ++totals.count[1 + weapon->GetLayer()];
            totals.value[1 + weapon->GetLayer()] += value;
        }
    }
    return totals;
}

std::vector<int> FilterWeaponTypes()
{
    std::vector<int> types;
    // Leaves out the same two types that AvailableWeaponIds never offers.
    for (int type = 0; type <= LAST_WEAPON_TYPE; ++type)
        if (type != WEAPON_TYPE_WARHEAD && type != WEAPON_TYPE_HEADQUARTERS && IsWeaponTypeListed(type))
            types.push_back(type);
    return types;
}
