// The one way the program shows a message box; unattended runs script the answers instead of blocking.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Shows MessageBoxA, or in scripted mode records the box and returns the next scripted answer.
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style);

// The box of a failed allocation, shown without allocating or waiting on a lock: in scripted mode it
// answers the script's default answer and is only counted.
int ShowOutOfMemoryBox(const char* text, UINT style);

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT style = 0;
    int answer = 0;
};

// Scripted mode: every box is recorded; answers come from the queue, then the default answer.
namespace MessageBoxScript {
void Begin(int defaultAnswer = IDOK);
void PushAnswer(int answer);
void End();
bool IsActive();
std::vector<MessageBoxRecord> Taken();   // the boxes recorded since Begin, oldest first
void ClearTaken();
int OutOfMemoryBoxes();   // out-of-memory boxes answered since Begin
} // namespace MessageBoxScript
