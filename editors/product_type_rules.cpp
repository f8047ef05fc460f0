// Production-type summaries and the weapon-list text.
#include "product_type_rules.h"
#include "atomic_write.h"
#include "catalogue_records.h"
#include "game.h"
#include "names.h"
#include "product_type.h"
#include <cstring>

namespace {

// Only catalogue ids can be listed; the bit set reaches further.
const WeaponRecord* ListedWeapon(const VRHCGame& game, const ProductionTypeRecord& type, int id)
{
    if (!type.HasWeapon(id))
        return nullptr;
    const WeaponRecord* weapon = game.GetWeapon(id);
    return weapon && weapon->available == 1 ? weapon : nullptr;
}

}  // namespace

ProductSlotSummaryRecord SummarizeProductType(const VRHCGame& game, const ProductionTypeRecord& type)
{
    ProductSlotSummaryRecord summary{};
    std::memcpy(summary.name, type.name, sizeof summary.name);
    summary.name[sizeof summary.name - 1] = '\0';
    for (int id = 0; id < PRODUCTION_TYPE_IDS; ++id) {
        const WeaponRecord* weapon = ListedWeapon(game, type, id);
        if (!weapon)
            continue;
        if (weapon->transformForm != 0) {
            const int formId = weapon->transformForm - 1;
            if (const WeaponRecord* form = game.GetWeapon(formId)) {
                const int own = weapon->packs[0].normalMove;
                const int other = form->packs[0].normalMove;
                if (own < other || (own == other && id > formId))
                    continue;
            }
        }
        ++summary.weaponCount;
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
        if (weapon && (weapon->transformForm == 0 || weapon->transformForm - 1 >= id))
            ids.push_back(id);
    }
    return ids;
}

std::string WeaponListText(const VRHCGame& game, const ProductionTypeRecord& type)
{
    std::string text;
    for (int id : WeaponListTextIds(game, type)) {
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
