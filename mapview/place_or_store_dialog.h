// VRHCPlaceOrStoreDialog: the question whether a pool troop placed on a building's hex stands on the
// map or is housed in the building. It cannot be closed without an answer.
#pragma once
#include "dialog.h"

inline constexpr int PLACE_OR_STORE_PLACE = 6;
inline constexpr int PLACE_OR_STORE_STORE = 7;

class VRHCPlaceOrStoreDialog : public qfCModalDialog {
public:
    explicit VRHCPlaceOrStoreDialog(qfCWindow* parent);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
};

// True to place the troop on the map, false to house it.
bool AskPlaceOrStore(qfCWindow* parent);
