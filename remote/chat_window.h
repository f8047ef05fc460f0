// VRHCChatWindow: the small floating window of a network session. It shows the session's notices and
// chat lines, lets the player type lines to the participants it checks, rings for lines that arrive
// while it is hidden or inactive, and writes every line it shows to the session log. The main window
// owns it; every other thread reaches it through posted messages.
#pragma once
#include "chat_lines.h"
#include "window.h"
#include <cstdint>

class VRHCGame;

inline constexpr const char* CHAT_WINDOW_CLASS = "CHAT_WIN";

enum ChatWindowMessage : UINT {
    UM_CHAT_LINE = 1129,              // wParam speaker, lParam a ChatPostRecord the window frees
    UM_CHAT_REFRESH_CONTROLS = 1130,
    UM_CHAT_PLAYER_GONE = 1131,       // wParam the recipient index
    UM_CHAT_REPAINT_LIST = 1132,
    UM_CHAT_REPAINT_MARKS = 1133,
    UM_CHAT_SETUP = 1134,
    UM_CHAT_REFRESH_PLAYERS = 1135,
};

enum ChatWindowControl {
    CHAT_LIST = 1000,
    CHAT_EDIT = 1001,
    CHAT_SEND = 1002,
    CHAT_RECIPIENT = 1003,   // + recipient index 0..7
    CHAT_CHIME = 1011,
    CHAT_MARK = 1012,        // + recipient index 0..7
};

class VRHCChatWindow : public qfCWindow {
public:
    VRHCChatWindow(qfCWindow* mainWindow, VRHCGame& game);

    bool Create() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    void Show(int command);
    bool IsShown() const { return shown; }
    void AddPlayerText(int32_t player, const char* text);
    void AddLine(int32_t speaker, const char* text, uint8_t flags);
    // What the send button does with the edit's text.
    void SendTypedLine();
    uint16_t GetRecipientMask() const { return recipientMask; }
    const ChatLineList& Lines() const { return lines; }

private:
    int RecipientIndex(int slot) const;
    int SlotBehind(int index) const;
    void RebuildRecipients(bool setup);
    void RefreshRecipients();
    void ToggleRecipient(int index, bool fromMark);
    void DrawLine(const DRAWITEMSTRUCT& item);
    ChatColouring Colouring(const ChatLineRecord& line) const;

    VRHCGame& game;
    ChatLineList lines;
    uint16_t recipientMask = 0;
    bool shown = false;
    bool ignoreEditChange = false;
    bool plainColours = true;
};
