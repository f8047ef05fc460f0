// The mail settings that keep the address book, the address input, the mail server information and the
// automatic send of a finished turn file.
#pragma once
#include "dialog.h"
#include "font.h"
#include "mail_turn_files.h"
#include <string>
#include <vector>

class VRHCGame;

// A control's pixel rectangle in its dialog's client area.
struct MailControlPlace {
    int id, x, y, width, height;
};

// The dialogs' shared opening: the client size at a point of the owner's client area, kept inside the
// work area; every listed control moved to its rectangle and given the font.
void PlaceMailDialog(HWND dialog, int x, int y, int clientWidth, int clientHeight, const MailControlPlace* places,
                     size_t count, HFONT font);
// The window text without trailing blanks.
std::string TrimmedItemText(HWND dialog, int id);

// A small form: OK closes with 1 when Accept takes the texts; cancel, the close box and a right click
// close it with 0.
class VRHCMailFormDialog : public qfCModalDialog {
public:
    using qfCModalDialog::qfCModalDialog;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

protected:
    // Checks the texts (showing why one is refused) and takes them.
    virtual bool Accept() = 0;
    qfCFont font;
};

class VRHCMailAddressInputDialog : public VRHCMailFormDialog {
public:
    VRHCMailAddressInputDialog(qfCWindow* parent, const std::string& name, const std::string& address);
    int OnInitDialog() override;

    std::string name, address;

private:
    bool Accept() override;
};

class VRHCMailServerDialog : public VRHCMailFormDialog {
public:
    VRHCMailServerDialog(qfCWindow* parent, const std::string& popServer, const std::string& smtpServer,
                         const std::string& account, const std::string& password);
    int OnInitDialog() override;

    std::string texts[4];   // POP3 server, SMTP server, account, password

private:
    bool Accept() override;
};

// Saves the address book when it closes, however it is closed.
class VRHCMailAddressDialog : public qfCModalDialog {
public:
    VRHCMailAddressDialog(qfCWindow* parent, VRHCGame& game);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnNotify(WindowMessageRecord& message, WPARAM wParam, NMHDR* header) override;
    int OnMessage(WindowMessageRecord& message) override;

private:
    void UpdateButtons();
    void EditRow(int row);
    void AddRow(const std::string& name, const std::string& address);
    std::string RowText(int row, int column);
    void SaveAndClose();

    VRHCGame& game;
    std::string server[4];   // POP3 server, SMTP server, account, password
    qfCFont font;
};

class VRHCMailSendDialog : public qfCModalDialog {
public:
    VRHCMailSendDialog(qfCWindow* parent, VRHCGame& game, const char* attachment, const char* recipient);
    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    // The servers' ports instead of the services' own (0: the default).
    int popPort = 0, smtpPort = 0;
    bool sent = false;

private:
    void FillRecipients(const std::string& text, bool selectGiven);
    void Send();
    void EnableControls(bool enable);

    VRHCGame& game;
    std::string attachment, recipient;
    std::vector<MailAddressEntry> book;
    qfCFont font;
};
