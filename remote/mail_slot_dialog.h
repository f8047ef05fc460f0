// The mail-match slots' dialogs: the list of the 20 slots (a new match, a match to load, a match to
// delete, a free slot for a converted match) and the password set and check dialog.
#pragma once
#include "bitmap.h"
#include "control.h"
#include "dialog.h"
#include "font.h"
#include "mail_slots.h"
#include <string>

class VRHCGame;

enum MailSlotDialogMode { MSD_NEW = 0, MSD_LOAD = 1, MSD_DELETE = 2, MSD_CONVERT = 3 };

class VRHCMailSlotDialog;

// One row: an owner-drawn 656 x 20 button.
class VRHCMailSlotRow : public qfCControl {
public:
    VRHCMailSlotRow(VRHCMailSlotDialog* dialog, int slot);
    void OnDrawItem(DRAWITEMSTRUCT* item) override;

private:
    VRHCMailSlotDialog* dialog;
    int slot;
};

class VRHCMailSlotDialog : public qfCModalDialog {
public:
    VRHCMailSlotDialog(qfCWindow* parent, VRHCGame& game, int mode, bool network);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

    int GetSelected() const { return selected; }
    const MailSlotRecord& GetRecord(int slot) const { return records[slot]; }
    // The row's status text: whether the slot's turn file in the mail folder waits for its side.
    bool IsAwaiting(int slot) const;

    VRHCGame& game;
    int mode;
    bool network;
    int selected = -1;
    qfCBitmap background;   // slot_mail.bmp
    qfCBitmap buttons;      // edit_btn.bmp

private:
    void Act();
    bool Choosable(int slot) const;

    MailSlotRecord records[MAIL_SLOT_COUNT] = {};
    VRHCMailSlotRow* rows[MAIL_SLOT_COUNT] = {};
};

enum MailPasswordMode { MPD_SET = 0, MPD_CHECK = 1 };

// Mode 1 checks the number against the local side's check value of the running match and keeps or
// forgets it for the slot as the box says.
class VRHCMailPasswordDialog : public qfCModalDialog {
public:
    VRHCMailPasswordDialog(qfCWindow* parent, VRHCGame& game, int mode, int slot);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    int32_t password = 0;
    bool keepPassword = false;

private:
    VRHCGame& game;
    int mode;
    int slot;
    qfCFont font;
};

// The turn text of a slot row and of the delete question.
std::string MailSlotTurnText(const MailSlotRecord& record);
