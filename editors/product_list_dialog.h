// VRHCProductListDialog: the 100 user production types (numbers 150..249) with a summary line each. Mode
// 0 edits, deletes, copies and writes a type's weapon list as text; mode 1 reads a .upd file into the
// selected slot; mode 2 writes the selected type to a .upd file. Every change is written at once.
#pragma once
#include "bitmap.h"
#include "control.h"
#include "dialog.h"
#include "product_type_rules.h"
#include <string>

class VRHCGame;

enum ProductListMode {
    PLM_EDIT = 0,
    PLM_READ = 1,
    PLM_WRITE = 2,
};

enum ProductListControl {
    PLC_CLOSE = 1000,
    PLC_ACT = 1001,          // edit / read / write by mode
    PLC_LIST = 1002,
    PLC_DELETE = 1010,
    PLC_COPY = 1026,
    PLC_TEXT_EXPORT = 1027,
    PLC_COPY_LIST = 1028,
};

class VRHCProductListDialog : public qfCModalDialog {
public:
    VRHCProductListDialog(qfCWindow* parent, VRHCGame& game, int mode);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

    void RefreshSlot(int slot);
    const ProductSlotSummaryRecord& GetSummary(int slot) const { return summaries[slot]; }
    int GetSelected() const { return selected; }

    // Opens the editor on the selected slot; editing a free slot makes a new type there.
    void EditSelected();
    void DeleteSelected();
    void CopyIntoSelected();
    void ExportWeaponList();
    void ExportSelected();
    void ImportIntoSelected();

protected:
    // The common file dialog (the seam tests replace): false when cancelled; path gets the chosen file
    // and folderLength how much of it is the folder, up to and including its last backslash.
    virtual bool ChooseFile(bool save, const char* title, const char* filter, const char* extension,
                            const std::string& proposed, const std::string& folder, std::string& path,
                            int& folderLength);
    // The copy-source chooser: the chosen production type number, or -1 when cancelled.
    virtual int ChooseCopySource();

private:
    bool SlotUsed(int slot) const { return summaries[slot].name[0] != '\0'; }
    void SetButtonStates();
    void RepaintList();
    void DrawLine(DRAWITEMSTRUCT* item);
    bool ConfirmOverwrite(const std::string& path);

    VRHCGame& game;
    int mode;
    int selected = 0;
    ProductSlotSummaryRecord summaries[100] = {};
    qfCBitmap background;   // slot_type.bmp
    qfCBitmap buttons;      // edit_btn.bmp
};

// Menu commands 40034..40036: the list in mode 0, 1 or 2 over the owner.
void RunProductList(qfCWindow* owner, VRHCGame& game, int mode);
