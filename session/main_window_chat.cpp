// The main window's chat window: made on the first show, hidden by its close box and the network
// dialogs, destroyed when the session stops; the menu command toggles it.
#include "main_window.h"
#include "chat_window.h"
#include "game.h"
#include "resource.h"

namespace {

constexpr UINT UM_MAIN_SHOW_CHAT = 1193;
constexpr UINT UM_MAIN_HIDE_CHAT = 1195;

VRHCChatWindow* ChatOf(HWND window)
{
    return window ? dynamic_cast<VRHCChatWindow*>(qfCWindow::FromHandle(window)) : nullptr;
}

} // namespace

void VRHCMainWindow::ShowChatWindow()
{
    if (VRHCChatWindow* chat = ChatOf(children.Get(CWK_CHAT))) {
        chat->Show(SW_SHOW);
        return;
    }
    auto* chat = new VRHCChatWindow(this, game);
    if (chat->GetHandle())
        children.Set(CWK_CHAT, chat->GetHandle());
}

void VRHCMainWindow::HideChatWindow()
{
    if (VRHCChatWindow* chat = ChatOf(children.Get(CWK_CHAT)))
        if (chat->IsShown())
            chat->Show(SW_HIDE);
}

void VRHCMainWindow::DestroyChatWindow()
{
    HWND window = children.Get(CWK_CHAT);
    if (!window)
        return;
    // Forgotten first: posts still queued for it are freed by the table.
    children.Clear(CWK_CHAT);
    DestroyWindow(window);
}

void VRHCMainWindow::ToggleChatWindow()
{
    VRHCChatWindow* chat = ChatOf(children.Get(CWK_CHAT));
    if (chat && chat->IsShown())
        chat->Show(SW_HIDE);
    else
        ShowChatWindow();
}

void VRHCMainWindow::AddChatHandlers()
{
    SetMessageHandler(UM_MAIN_SHOW_CHAT, [this](WindowMessageRecord&) {
        ShowChatWindow();
        return 1;
    });
    SetMessageHandler(UM_MAIN_HIDE_CHAT, [this](WindowMessageRecord&) {
        HideChatWindow();
        return 1;
    });
    SetMessageHandler(UM_MAIN_DESTROY_CHAT, [this](WindowMessageRecord&) {
        DestroyChatWindow();
        return 1;
    });
    SetCommandHandler(IDM_CHAT, [this](WindowMessageRecord&, int) {
        ToggleChatWindow();
        return 1;
    });
}
