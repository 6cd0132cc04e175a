// The unproto path entry, the WIDE alias and the quit that restores the TNC.
#include "ui/tnc_dialogs.h"

#include <string>

#include "core/error_trap.h"
#include "decode/tnc_setup.h"
#include "files/backups.h"
#include "platform/ega_colours.h"
#include "platform/platform_error.h"
#include "platform/screen_geometry.h"
#include "tnc/serial_ports.h"
#include "ui/file_commands.h"
#include "ui/prompts.h"
#include "ui/status_line.h"
#include "ui/ui_store.h"

namespace velt {

namespace {
constexpr int restoreChannel = 6;
// The value counts tens of seconds: 120 x 10 s = 1200 s, the 20 minutes named in the notice.
constexpr const char* defaultBeaconTens = "120";

// These 13 lines are printed from the top of the cleared screen and must end above the question on
// row 18.
constexpr const char* wideExplanation[] = {
    "",
    "  The WIDE alias makes this station a wide-area digipeater for a while.",
    "",
    "  A station with a good location (a hill top, a tall mast) can serve a net that has",
    "  lost its usual wide-area digipeater, or cover an event.  Packets sent VIA WIDE are",
    "  then repeated by this station's TNC, besides the RELAY digipeaters nearby.",
    "",
    "  The TNC keeps the alias WIDE after VELT ends, until it is initialized again",
    "  (ctrl-I, or SETUP InitTNC) or MYA is set back by hand.",
    "",
    "  Too many WIDE stations harm the network: every WIDE digipeater that hears a packet",
    "  repeats it, so the channel carries it many times over.  Set WIDE only when the net",
    "  asks for it, and only for as long as it is needed.",
};

// Eight lines from the top of the screen; the question stands on row 10, so only one more line
// would fit.
constexpr const char* quitExplanation[] = {
    " The current situation will be saved in  BACKUP.BK  for re-Load using alt-L.  To",
    " keep this situation for later as well, save it under its own name with FILE Save",
    " before quitting.  Named backups, beacon logs and track histories carry the day,",
    " hour and minute they were written, in the BAKS, LOGS and HSTS folders:",
    "",
    "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST",
    "",
    " BACKUP.BK is written at every quit and holds only the lists of the last session.",
};

// Four lines for rows 17 to 20; row 21 below them belongs to the restore file's problem text.
constexpr const char* restoreNotice[] = {
    " VELT  has modified the following TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW ",
    " HEADERLINE, LFADD, SCRN, and  AUTOLF.   It will restore these to your settings ",
    " as set in the  RESTORE.TNC file.   Use an EDITOR  to modify them  as you like. ",
    " If you have an AEA TNC,  use the N command to see what AEA commands were used. ",
};

void command(UiStore& store, std::string_view text) {
  sendTncLine(store, text);
  tncWait(store, float{commandWaitSeconds});
}

// Waits for one key, however long it takes.
std::string anyKey(UiStore& store) {
  Platform& platform = store.platform;
  for (;;) {
    const std::string key = platform.readKey();
    if (!key.empty()) return upperKeyText(key);
    platform.idle(1);
  }
}

void resumeProcessing(UiStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  screen.print("VELT HAS RESUMED PROCESSING...", false);
  store.platform.screen().printAt(23, 1, "Enter next VELT command...");
}

// The restore file, opened at the start of the quit. What is wrong with it is said on row 21.
class RestoreFile {
 public:
  explicit RestoreFile(UiStore& store) : store_(store) {
    DosFiles& files = store.platform.files();
    if (!files.exists(restoreFileName)) {
      problem_ = "File RESTORE.TNC not found!...";
      return;
    }
    try {
      files.open(restoreChannel, restoreFileName, FileMode::input);
      open_ = true;
      if (files.endOfFile(restoreChannel)) problem_ = "File RESTORE.TNC is empty!...";
    } catch (const PlatformError&) {
      problem_ = "File RESTORE.TNC cannot be read!...";
    }
  }
  ~RestoreFile() { close(); }
  RestoreFile(const RestoreFile&) = delete;
  RestoreFile& operator=(const RestoreFile&) = delete;

  void showProblem() {
    if (!problem_.empty()) store_.platform.screen().printAt(21, 2, problem_);
  }

  // Every line after the first, each sent as one TNC command. Nothing of it is run here.
  void sendCommands() {
    // Without an open file nothing is sent and the quit carries on with its next step.
    if (!open_) return;
    DosFiles& files = store_.platform.files();
    try {
      // The first line is read and dropped; the test keeps an empty file from being read past its
      // end.
      if (!files.endOfFile(restoreChannel)) files.readLine(restoreChannel);
      while (!files.endOfFile(restoreChannel)) command(store_, files.readLine(restoreChannel));
    } catch (const PlatformError&) {
      // Lines read before the failure have already been sent. The text is shown at once because
      // the quit's own call to showProblem is long past.
      problem_ = "File RESTORE.TNC cannot be read!...";
      showProblem();
    }
  }

  // May be called twice: the flag makes the second call, usually the destructor's, do nothing.
  void close() {
    if (open_) store_.platform.files().close(restoreChannel);
    open_ = false;
  }

 private:
  UiStore& store_;
  bool open_ = false;
  std::string problem_;
};

// The TNC's own beacon (the position left in BT by the transmit schedule) while the
// program is not running.
void enableTncBeacon(UiStore& store) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  const float F = store.geometry.F;
  sendTncText(store, "\x03");
  platform.bell();
  screen.filledBox(0, 140 * F, screenRightPx, 198 * F, colour::yellow);
  store.platform.screen().printAt(
      12, 3, "VELT has enabled your TNC BEACON (with your position) every 20 mins (B E 120)");
  store.platform.screen().printAt(
      13, 3, "To SILENCE your BEACON, enter 0.  Or enter a new value (if not 120)          ");
  screen.locate(13, 74);
  std::string answer = platform.lineEntry("");
  if (answer.empty()) answer = defaultBeaconTens;
  command(store, "B E " + answer);
}

}  // namespace

void enterUnprotoPath(UiStore& store) {
  // The TNC's path, read from it in command mode.
  sendTncText(store, "\x03");
  showStatusLine(store);
  readUnprotoPath(store);
  // The new path is asked on the prompt row.
  clearPromptRow(store);
  const std::string answer = store.platform.lineEntry(
      "Current path is via " + store.settings.unprotoPath + ".  Enter new path (or CR)? ");
  closePromptRow(store);
  // An answer becomes the TNC's path; an empty one keeps it.
  if (!answer.empty()) sendUnprotoPath(store, answer);
  // Back to conversation mode.
  tncWait(store, float{commandWaitSeconds});
  sendTncLine(store, "conv");
  showStatusLine(store);
}

void setWideAlias(UiStore& store) {
  Screen& screen = store.platform.screen();
  const float h = store.geometry.h;
  // What a WIDE alias means, in a cyan frame.
  screen.clear();
  for (const char* line : wideExplanation) screen.print(line, true);
  screen.box(0, 0, screenRightPx, 21 * h, colour::lightCyan);
  store.platform.screen().printAt(18, 2,
                                  "PROCEED (Y/N) WITH SETTING THIS STATION TO ALIAS OF WIDE? (N)");
  // Only "Y" makes the station WIDE.
  if (waitKey(store) == "Y") {
    store.platform.screen().printAt(18, 64, "Y");
    store.platform.screen().printAt(
        20, 2, "YOU ARE NOW WIDE!  To change back from WIDE, please TALK to TNC using Ctrl-T");
    store.platform.screen().printAt(21, 2,
                                    "and set MYA RELAY, or hit ctrl-I to re-initialize your TNC.");
    sendWideAlias(store);
    // The own station is drawn in the WIDE colour from now on.
    if (store.decoderOutput.plotStation) store.decoderOutput.plotStation(0);
  }
  // The frame turns yellow when done.
  screen.box(0, 0, screenRightPx, 21 * h, colour::yellow);
}

void quitWithRestore(UiStore& store) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  const float F = store.geometry.F;
  // The restore file of the station's TNC settings.
  store.trap.currentFileText = restoreFileName;
  RestoreFile restore(store);
  // What quitting does, and the choice.
  screen.clear();
  for (const char* line : quitExplanation) screen.print(line, true);
  store.platform.screen().printAt(10, 1, " Hit RETURN to go back to program.  Hit Q to quit..");
  screen.box(0, 0, screenRightPx, 117 * F, colour::lightGreen);
  // The clear above would wipe a notice written before it.
  restore.showProblem();
  // Any key but "Q" goes back to the program.
  if (anyKey(store) != "Q") {
    resumeProcessing(store);
    return;
  }
  // The TNC's beacon is switched on for the time the program is not running.
  store.platform.screen().printAt(10, 1, std::string(textColumns, ' '));
  enableTncBeacon(store);
  // A gateway path is not left in the TNC for its own beacon.
  if (store.settings.unprotoPath.find("GATE") != std::string::npos) {
    command(store, "UN VELT VIA RELAY");
  }
  // The notice of the restore, from row 17.
  int row = 17;
  for (const char* line : restoreNotice) store.platform.screen().printAt(row++, 1, line);
  // The station's own TNC settings, from the restore file.
  restore.sendCommands();
  // Line feeds back on for a terminal.
  sendTncText(store, store.settings.aeaTnc ? "ALFD ON\r\n" : "AUTOLF ON\r\n");
  screen.box(0, 214 * F, screenRightPx, 294 * F, colour::lightRed);
  restore.close();
  // The backup of the quit, saved before the program ends.
  store.trap.currentFileText = quitBackupName;
  if (!saveBackupAs(store, quitBackupName)) {
    // The program ends all the same, but not as a success: the notice stays in view first.
    platform.holdClosingScreen();
    throw ProgramExit{1};
  }
  throw ProgramExit{0};
}

}  // namespace velt
