// The TNC set-up: the initialization of both TNC families on both bands, the unproto path and
// the WIDE alias.
#include "decode/tnc_setup.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "decode/decode_store.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "tnc/serial_ports.h"

namespace velt {

namespace {
constexpr float aeaWakeSeconds = 1.2f;        // unscaled
constexpr float unprotoSettleSeconds = 0.2f;  // unscaled
constexpr float secondsPerPathCharacter = 0.003f;
constexpr int pathNoticeColumn = 17;
constexpr const char* initializingText = " * Initializing TNC *";
constexpr const char* noPathNotice = " *TNC reported no VIA path* ";
constexpr const char* wideComment = "WIDE area VELT digi (manually set) ";

constexpr const char* aeaCommands[] = {"ALFP off", "ACRD 0", "ALFD off", "MON 1"};
constexpr const char* taprCommands[] = {"SCR 0", "LFadd off", "AUTOLF off", "MCOM off", "MON ON"};
constexpr const char* commonCommands[] = {"Echo off", "FLow off", "PACLen 128", "MSTamp off",
                                          "MRPT ON",  "HEA off",  "DIGi on",    "B E 0"};
constexpr const char* hfCommands[] = {"MAX 1", "AX25 off", "TXD 50"};

void command(DecodeStore& store, std::string_view text) {
  sendTncLine(store, text);
  tncWait(store, float{commandWaitSeconds});
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void statusBox(DecodeStore& store) {
  store.platform.screen().box(statusBoxLeftPx, 0, screenRightPx, store.geometry.h, colour::yellow);
}

// A WIDE comment no longer holds once the alias is reset.
void dropWideComment(DecodeStore& store) {
  StationRecord& own = store.stations.stationRecord[0];
  if (upper(own.columns(45, 48)) == "WIDE") own.setColumns(commentColumns.first, "....");
}

}  // namespace

bool newFormatForDate(std::string_view dateText) {
  const std::string month(dateText.substr(0, 2));
  const std::string lastDigit = dateText.empty() ? std::string() : std::string(1, dateText.back());
  return month > "07" || lastDigit > "4";
}

void initTnc(DecodeStore& store) {
  Settings& settings = store.settings;
  // The newer report forms, by the PC date.
  store.tnc.newFormat = newFormatForDate(store.platform.dateText());
  // Row 1 says the TNC is being set up.
  store.platform.screen().printAt(1, statusTextColumn, initializingText);
  statusBox(store);
  // A Ctrl-C brings the TNC to command mode. The station's call comes first: a TNC fresh from
  // its power-up is NOCALL, and nothing the station sends (the first "?VELT?" query goes out
  // before the first status) may go out so.
  sendTncText(store, "\x03");
  tncWait(store, float{commandWaitSeconds});
  if (!store.program.tncCallText.empty()) command(store, "MYCALL " + store.program.tncCallText);
  // The commands of the TNC's kind, then those of every TNC and the unproto path.
  if (settings.aeaTnc) {
    sendTncText(store, "\x03\x03");
    pause(store, aeaWakeSeconds);
    for (const char* text : aeaCommands) command(store, text);
  } else {
    for (const char* text : taprCommands) command(store, text);
  }
  for (const char* text : commonCommands) command(store, text);
  command(store, "UN VELT via " + settings.unprotoPath);
  // The HF or VHF settings and the TNC's alias.
  if (settings.hf) {
    for (const char* text : hfCommands) command(store, text);
    command(store, "MYA echo");
    store.tnc.tncAlias = "ECHO";
  } else {
    command(store, "MYA RELAY");
    store.tnc.tncAlias = "RELAY";
  }
  // Back to conversation mode.
  command(store, "conv");
  // The status readout of row 1 is cleared.
  store.platform.screen().printAt(1, statusTextColumn, std::string(statusTextWidth, ' '));
  statusBox(store);
  dropWideComment(store);
}

void readUnprotoPath(DecodeStore& store) {
  flushTncInput(store);
  sendTncLine(store, "UN ");
  const std::string line = readTncLine(store);
  const std::size_t via = line.size() > 8 ? upper(line).find("VIA", 8) : std::string::npos;
  // "VIA" may end the line (cut short, or line noise): then no path follows it.
  std::string path =
      via != std::string::npos && via + 4 <= line.size() ? line.substr(via + 4) : std::string();
  while (!path.empty() && path.back() == ' ') path.pop_back();
  // Without "VIA" the TNC has not answered with a path (an error, line noise, no answer at all):
  // the path the station knows stays. Control characters are line noise too: a path is
  // callsigns and commas, and it is kept on one line of the configuration file.
  const bool noise = std::any_of(path.begin(), path.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || c == 127;
  });
  if (path.empty() || noise) {
    store.platform.screen().printAt(1, pathNoticeColumn, noPathNotice);
    return;
  }
  store.settings.unprotoPath = path;
}

void sendUnprotoPath(DecodeStore& store, std::string_view path) {
  sendTncLine(store, "UNPROTO VELT VIA " + std::string(path));
  tncWait(store, float{unprotoSettleSeconds});
  tncWait(store, secondsPerPathCharacter * static_cast<float>(path.size()));
  readUnprotoPath(store);
}

void sendWideAlias(DecodeStore& store) {
  sendTncText(store, "\x03");
  tncWait(store, float{commandWaitSeconds});
  command(store, "MYA WIDE");
  command(store, "conv");
  store.platform.screen().printAt(1, statusTextColumn, std::string(statusTextWidth, ' '));
  store.stations.stationRecord[0].setColumns(commentColumns.first, wideComment);
  store.tnc.tncAlias = "WIDE";
}

}  // namespace velt
