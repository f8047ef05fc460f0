// The captioned message: its width follows the text, its buttons are made in code.
#include "captioned_message_dialog.h"
#include "dialog_helpers.h"
#include "resource.h"
#include <algorithm>

namespace {

// Builds a message box in code, at a width that follows its text. The constructor keeps copies of
// the caption and text; OnInitDialog sizes the window through TextWidth, adds the buttons and the
// text line, centres the result and then starts the polling. OnCommand turns the two button ids
// into the dialog's result.
constexpr int CHAR_WIDTH = 6;
constexpr int MESSAGE_TEXT = 1000;
constexpr int BUTTON_WIDTH = 80;
constexpr int BUTTON_HEIGHT = 24;
constexpr int BUTTON_TOP = 40;
// Comes to 76: the buttons end at 40 + 24 = 64, which leaves 12 pixels below them.
constexpr int CLIENT_HEIGHT = 2 * CHAR_WIDTH + 64;

} // namespace

// Counts bytes, so a double-byte character takes 12 pixels. A message of 20 bytes needs 120 and is
// raised to 128 with OK or 184 with Yes/No.
int VRHCCaptionedMessageDialog::TextWidth(size_t messageBytes, bool yesNo)
{
    const size_t minimum = yesNo ? 184 : 128;
    // Bounded so that an overlong message cannot overflow the window arithmetic.
    const size_t width = std::min<size_t>(messageBytes, 4096) * CHAR_WIDTH;
    return static_cast<int>(std::max(width, minimum));
}

VRHCCaptionedMessageDialog::VRHCCaptionedMessageDialog(qfCWindow* owner, VRHCGame& game, const char* caption,
                                                       const char* message, bool yesNo)
    : VRHCPeerAwarePrompt(IDD_CAPTIONED_MESSAGE, owner, game, 0, 0), caption(caption ? caption : ""),
      text(message ? message : ""), yesNo(yesNo)
{
}

int VRHCCaptionedMessageDialog::OnInitDialog()
{
    SetWindowTextA(handle, caption.c_str());
    // The 16 pixels are a margin of 8 on each side; the text line starts at x 8.
    const int clientWidth = TextWidth(text.size(), yesNo) + 16;
    SetClientSize(handle, clientWidth, CLIENT_HEIGHT);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(handle, WM_GETFONT, 0, 0));
    if (yesNo) {
        // At the smallest client width, 200, the buttons span 12 to 92 and 108 to 188, so the
        // minimum in TextWidth keeps both inside.
        MakeControl(handle, "BUTTON", "はい", WS_TABSTOP | BS_DEFPUSHBUTTON, clientWidth / 2 - 88, BUTTON_TOP,
                    BUTTON_WIDTH, BUTTON_HEIGHT, IDOK, font);
        MakeControl(handle, "BUTTON", "いいえ", WS_TABSTOP, clientWidth / 2 + 8, BUTTON_TOP, BUTTON_WIDTH,
                    BUTTON_HEIGHT, IDCANCEL, font);
    } else {
        MakeControl(handle, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, (clientWidth - BUTTON_WIDTH) / 2,
                    BUTTON_TOP, BUTTON_WIDTH, BUTTON_HEIGHT, IDOK, font);
    }
    MakeControl(handle, "STATIC", text.c_str(), 0, 8, 12, static_cast<int>(text.size()) * CHAR_WIDTH, 12,
                MESSAGE_TEXT, font);
    // Centring reads the window's current size, so it has to follow SetClientSize.
    CenterOnOwner(handle, OwnerHandle(parent));
    StartPolling();
    return 0;
}

int VRHCCaptionedMessageDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id == IDOK || id == IDCANCEL) {
        End(id == IDOK ? 1 : 0);
        return 1;
    }
    return 0;
}
