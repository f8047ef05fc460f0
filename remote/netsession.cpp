// VRHCNetSession: the lobby question.
#include "netsession.h"
#include <windows.h>
#include <dplobby.h>

bool VRHCNetSession::IsLobbyLaunched()
{
    HRESULT initialised = CoInitialize(nullptr);
    bool launched = false;
    IDirectPlayLobby3A* lobby = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_DirectPlayLobby, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlayLobby3A,
                                   reinterpret_cast<void**>(&lobby))) &&
        lobby) {
        // The size query alone tells: a lobby launch has settings (and asks for a buffer), any other
        // program start answers DPERR_NOTLOBBIED.
        DWORD size = 0;
        HRESULT result = lobby->GetConnectionSettings(0, nullptr, &size);
        launched = result == DPERR_BUFFERTOOSMALL || (SUCCEEDED(result) && size > 0);
        lobby->Release();
    }
    if (SUCCEEDED(initialised))
        CoUninitialize();
    return launched;
}
