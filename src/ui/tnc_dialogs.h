// The operator's dialogs with the TNC set-up: the unproto path (U, OPERATIONS UnprotoVIA), the
// WIDE alias (SETUP setWIDE) and the quit that hands the TNC back (Q).
#pragma once

namespace velt {

struct UiStore;

// Shows the path the TNC reports, asks for a new one and sends it; the status line then shows
// what the TNC accepted. An empty answer changes nothing.
void enterUnprotoPath(UiStore& store);

// Explains the WIDE alias and, on "Y", makes the TNC a wide-area digipeater.
void setWideAlias(UiStore& store);

// Q: asks for confirmation; on Q the TNC's own beacon, the operator's settings from RESTORE.TNC
// and AUTOLF (ALFD on an AEA TNC) are sent, BACKUP.BK is saved and the program ends with exit
// status 0 (throws ProgramExit). Any other key resumes processing.
void quitWithRestore(UiStore& store);

}  // namespace velt
