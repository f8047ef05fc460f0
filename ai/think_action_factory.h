// The class behind each think action code: the engine creates one action object per code and troop.
#pragma once
#include <memory>

class VRHCGame;
class VRHCThinkAction;

inline constexpr int THINK_ACTION_CODES = 52;   // codes 1..51; 36 has no class

// The action of the code for the troop, or null for a code without a class.
std::unique_ptr<VRHCThinkAction> CreateThinkAction(VRHCGame& game, int code, int country, int slot, int stance);
