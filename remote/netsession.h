// The program's one network session. So far: the idle session the game object keeps, and the start-up
// question whether a network lobby started the program.
#pragma once

class VRHCNetSession {
public:
    VRHCNetSession() = default;
    VRHCNetSession(const VRHCNetSession&) = delete;
    VRHCNetSession& operator=(const VRHCNetSession&) = delete;

    // Asks DirectPlay whether a lobby launched the program. Any failure (no DirectPlay, no lobby
    // object, an unexpected answer) is answered false: start-up must never end over this question.
    static bool IsLobbyLaunched();
};
