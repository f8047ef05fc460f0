// The history window's rows without a window: which records a viewer may see on a page of ten turns,
// the page list, the laid-out elements of the event and result cells, and the text export.
#pragma once
#include "history.h"
#include <cstdint>
#include <string>
#include <vector>

class VRHCGame;

// 1 << viewpoint, or every country when there is no viewing country (8 or more).
uint8_t HistoryViewerMask(int viewpoint);

struct HistoryTurnRange {
    int first;
    int last;
};
// Page p covers turns 10p .. 10p + 9 (page 0 from turn 1), never past the current turn.
HistoryTurnRange HistoryPageTurns(int page, int currentTurn);
// "%03d-%03dターン" for every page up to the current turn's.
std::vector<std::string> HistoryPageLabels(int currentTurn);

// A record is listed when its turn is in range, it involves a country of the mask and its kind's bit of
// the display option is set.
bool IsHistoryRowShown(const HistoryRecord& record, HistoryTurnRange range, uint8_t viewerMask, uint32_t option);
// The same without the turn range: what the export writes.
bool IsHistoryRecordExported(const HistoryRecord& record, uint8_t viewerMask, uint32_t option);
// A party is known when a viewer of the mask saw it or is its country.
bool IsHistoryPartyKnown(const HistoryRecord& record, int party, uint8_t viewerMask);

// One element of a cell, at x (the cell's own coordinates are the caller's).
struct HistoryCellElement {
    enum Kind { TEXT, PARTY, PARTY_ICON, UNKNOWN_PARTY, UNKNOWN_ICON, TILE } kind;
    int x;
    std::string text;   // TEXT: the text; PARTY: the name
    int party = 0;      // PARTY, PARTY_ICON: 0 or 1
    int terrain = 0;    // TILE
    int ownerRow = 0;   // TILE: owner + 1
};

// The "出来事" and "結果" cells of a record from the cell's left x0.
std::vector<HistoryCellElement> LayoutHistoryEvent(const HistoryRecord& record, uint8_t viewerMask, int x0);
std::vector<HistoryCellElement> LayoutHistoryResult(const HistoryRecord& record, uint8_t viewerMask, int x0);

// Writes one line per exported record (FormatHistoryLine, CR LF) to a temporary file beside path and
// replaces path only when every byte was written; false with a message naming the path otherwise.
bool ExportHistoryText(const VRHCGame& game, const std::string& path, uint8_t viewerMask, uint32_t option,
                       std::string& error);
