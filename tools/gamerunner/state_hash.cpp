// The state hash: the save stream is what peers, replays and resumed games must agree on, so it is
// hashed whole (the history side file is not part of it).
#include "state_hash.h"
#include "file.h"
#include "game.h"

namespace {

// Hashes every byte written to it instead of storing it.
class HashingFile : public qfCFile {
public:
    unsigned Write(const void* buffer, unsigned count) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
        for (unsigned index = 0; index < count; ++index) {
            hash ^= bytes[index];
            hash *= 0x100000001B3ull;
        }
        return count;
    }

    uint64_t hash = 0xCBF29CE484222325ull;
};

} // namespace

uint64_t HashGameState(VRHCGame& game)
{
    HashingFile file;
    game.WriteGame(file, false);
    return file.hash;
}
