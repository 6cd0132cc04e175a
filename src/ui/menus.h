// The one-line menus of the keyboard: FILE, OPERATIONS (with its communicate choice), CONTROLS
// and WX.
#pragma once

#include <string>

namespace velt {

struct UiStore;

constexpr const char* fileMenuPrompt =
    "FILE CMDs: Append, DOS, Load, OrderLists, ReplayFile, Save, ZeroMem";
constexpr const char* operationsMenuPrompt =
    "OPERATIONS:  BeamHdng, COMM, Ping, Query, ReplayTracks, UnprotoVIA";
constexpr const char* controlsMenuPrompt =
    "CONTROLS:   CW, DR, Filter, HF, loG, OtherPkts, Uplinks, VHF, XmtON/off";
constexpr const char* weatherMenuPrompt =
    "WX commands:  EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites";
// The communicate choice of the OPERATIONS menu: G or W talks to the instrument port, any other
// letter to the TNC.
constexpr const char* communicateMenuPrompt = "COMM WITH:  DopplerDF, GPS, TNC, WX";

// Each menu shows its prompt on row 25, acts on the letter answered (any other answer, Enter or
// 15 seconds without a key do nothing) and then clears the key text and the last command key.

// Key F.
void fileMenu(UiStore& store);
// Key O. Row 25 is blanked afterwards.
void operationsMenu(UiStore& store);
// The COMM choice: the instrument terminal for G or W, the TNC terminal for any other letter.
void communicateMenu(UiStore& store);
// Key C: redraws the status line first and again after the switch it changed.
void controlsMenu(UiStore& store);
// Key W.
void weatherMenu(UiStore& store);

}  // namespace velt
