// The check every action record passes before it is queued or replayed: records come from peers and
// from mail files, so every slot, id, country, index, hex and path length in them is outside input.
#pragma once
#include "game_blocks.h"
#include "mail_action_log.h"
#include <cstddef>

class VRHCGame;

enum class ActionSource {
    Mail,       // a mail log record: code 34 names two countries
    Network,    // an NM_ACTION: code 34 carries the proposer's player id
};

// Null when the record may be replayed, else why it is refused. Without a game only what needs no
// game is checked (codes, slots, countries, pool positions, path lengths); with one also weapon ids,
// building indices and hexes against the game in play. path holds record.pathPairs pairs (or null when
// they are read later from the log).
const char* CheckActionRecord(const MailActionRecord& record, ActionSource source, const VRHCGame* game,
                              const PathPair* path = nullptr);
bool IsValidRandomStamp(int32_t cell, int32_t orderRow);
// The next round's play order a turn-order record carries (code 36), as the sender packed it.
void UnpackTurnOrder(const MailActionRecord& record, uint8_t (&order)[PLAY_ORDER_LENGTH]);
