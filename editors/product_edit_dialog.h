// VRHCProductEditDialog: one user production type's name and weapons. The weapons outside the type are
// listed on the left, those inside on the right, both under a layer and a weapon-type filter and sorted
// by a column; the changes stay in a working copy until saved into the game and productutype.dat.
#pragma once
#include "bitmap.h"
#include "dialog.h"
#include "product_type.h"
#include "product_type_rules.h"
#include <vector>

class VRHCGame;

enum ProductEditControl {
    PEC_RIGHT_LIST = 1002,
    PEC_NAME = 1008,
    PEC_ADD = 1009,
    PEC_REMOVE = 1010,
    PEC_FIRST_LAYER = 1011,   // ..1016
    PEC_LEFT_LIST = 1017,
    PEC_SAVE = 1018,
    PEC_CLOSE = 1019,
    PEC_DETAILS = 1020,
    PEC_RIGHT_BY_TYPE = 1021,
    PEC_RIGHT_BY_NAME = 1022,
    PEC_LEFT_BY_TYPE = 1023,
    PEC_LEFT_BY_NAME = 1024,
    PEC_LEFT_BY_PRICE = 1025,
    PEC_TYPE_FILTER = 1029,
};

class VRHCProductEditDialog : public qfCModalDialog {
public:
    VRHCProductEditDialog(qfCWindow* parent, VRHCGame& game, int slot);
    ~VRHCProductEditDialog() override;
    int OnInitDialog() override;
    int UpdateData(bool save) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

    const ProductionTypeRecord& GetWorkingCopy() const { return working; }
    bool HasChanges() const { return changed; }
    // The weapon ids of a list's lines, top to bottom.
    std::vector<int> ListIds(int listId) const;

private:
    void RebuildLists();
    void SortList(int listId);
    void MoveSelected(bool add);
    void SetButtonStates();
    void PaintSummary();
    void PressSortButton(int listId, int key);
    void DrawLine(int listId, DRAWITEMSTRUCT* item);
    int TypeFilter() const;

    VRHCGame& game;
    int slot;
    ProductionTypeRecord working{};
    int layerMask = PRODUCT_ALL_LAYERS;
    int rightKey = PSK_TYPE;
    bool rightDescending = false;
    int leftKey = PSK_TYPE;
    bool leftDescending = false;
    int activeList = -1;   // 0 right, 1 left
    bool changed = false;
    bool loading = false;
    qfCBitmap background;   // edit_bg.bmp; the summary is painted into it
    HBITMAP panel = nullptr;   // the clean summary panel, copied from the background at load
    qfCBitmap buttons;      // edit_btn.bmp
    qfCBitmap icons;        // category.bmp
};

// Edits user production type slot over the owner: true when closed with the close button.
bool RunProductEdit(qfCWindow* owner, VRHCGame& game, int slot);
