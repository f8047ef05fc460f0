// VRHCMergeDialog: how many members change sides in a merge ("合流") or a split ("分散"). Both troops
// stand side by side with their members as icons; ← and → move one member. The dialog only decides the
// number; MemberTransfer does the arithmetic on copies.
#pragma once
#include "map_modal_dialog.h"
#include "bitmap.h"
#include "member_transfer.h"
#include <memory>

class VRHCGame;

inline constexpr int MERGE_OK = 1000;
inline constexpr int MERGE_CANCEL = 1001;
inline constexpr int MERGE_TO_A = 1002;
inline constexpr int MERGE_TO_B = 1003;

class VRHCMergeDialog : public VRHCMapModalDialog {
public:
    VRHCMergeDialog(qfCWindow* parent, VRHCGame& game, std::unique_ptr<MemberTransfer> transfer, bool split);
    ~VRHCMergeDialog() override;

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    const MemberTransfer& Transfer() const { return *transfer; }

private:
    void UpdateButtons();
    void Paint(HDC dc);

    std::unique_ptr<MemberTransfer> transfer;
    bool split;
    qfCBitmap background;   // merge.bmp; without it the dialog fills its own background
    bool hasBackground = false;
};

// The merge dialog for the acting troop and its partner; true accepted with the partner's members after it.
bool RunMergeDialog(qfCWindow* parent, VRHCGame& game, int country, int actingSlot, int partnerSlot,
                    HexPoint commandHex, int& members);
// The split dialog; true accepted with the new troop's members.
bool RunSplitDialog(qfCWindow* parent, VRHCGame& game, int country, int actingSlot, HexPoint commandHex,
                    HexPoint splitHex, int& members);
