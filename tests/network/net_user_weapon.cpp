// Gives a program folder a user weapon and a user production type that names it, written by the
// program's own writers into uweapon.dat and productutype.dat as the editors leave them: the weapon
// is a copy, under a name of its own, of a built-in weapon the first built-in type makes, and the
// type is that built-in type with the user weapon added.
//   netuserweapon <program folder>
// Prints "USER-WEAPON <user id> <copied built-in id> <weapon name>", the name in the program's code page.
#include "data_path.h"
#include "error.h"
#include "fixture_game.h"
#include "game.h"
#include "text.h"
#include <cstdio>
#include <string>

namespace {

const char* const WEAPON_NAME = "試製持込砲";
const char* const TYPE_NAME = "持込生産型";

int Run(const std::string& folder)
{
    OverrideProgramFolder(folder.back() == '\\' ? folder : folder + '\\');
    FixtureGame fx;
    VRHCGame& game = fx.game;
    LoadDataSetMasterData(game);
    game.LoadArmaments(true);
    game.LoadWeapons(true);
    game.LoadUserProductionTypes();
    int slot = 0;
    while (slot < USER_PRODUCTION_TYPE_SLOTS && game.GetProductionType(USER_PRODUCTION_TYPE_FIRST + slot)->name[0])
        ++slot;
    const int userId = game.FindFreeUserWeaponId();
    if (slot == USER_PRODUCTION_TYPE_SLOTS || userId < 0)
        return 2;
    for (int number = 0; number < USER_PRODUCTION_TYPE_FIRST; ++number) {
        const ProductionTypeRecord* base = game.GetProductionType(number);
        if (!base || !base->name[0])
            continue;
        for (int id = 1; id < WEAPON_CARRIED_FIRST; ++id) {
            const WeaponRecord* weapon = base->HasWeapon(id) ? game.GetWeapon(id) : nullptr;
            if (!weapon || !weapon->available)
                continue;
            WeaponRecord user = *weapon;
            user.id = static_cast<uint16_t>(userId);
            user.catalogueNumber = static_cast<uint16_t>(userId);
            CopyTextField(user.name, sizeof user.name, WEAPON_NAME);
            fx.AddWeapon(user);
            ProductionTypeRecord type = *base;
            type.SetWeapon(userId, true);
            CopyTextField(type.name, sizeof type.name, TYPE_NAME);
            game.SetUserProductionType(slot, type);
            std::string path;
            VRHCGame::BuildDataPath(path, "uweapon.dat", DF_ROOT);
            if (!game.SaveUserWeapons(path.c_str(), 0) || !game.SaveUserProductionTypes())
                return 3;
            printf("USER-WEAPON %d %d %s\n", userId, id, WEAPON_NAME);
            return 0;
        }
    }
    return 4;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !argv[1][0]) {
        fprintf(stderr, "usage: netuserweapon <program folder>\n");
        return 1;
    }
    try {
        return Run(argv[1]);
    } catch (qfCError* error) {
        delete error;
        return 5;
    }
}
