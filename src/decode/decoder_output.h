// What the decoders, the transmit schedule, the instruments and the files ask of the screen. They sit below the map and the menus, so
// they reach them only through these hooks, which the program's top connects at start-up
// (app/hooks.cpp), each bound to the store it belongs to.
// A decoder that must show a label or sound a tone adds its hook here; a hook left empty does
// nothing, so a decoder still works without a screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velt {

struct DecoderOutput {
  // Draws station entry `index` on the map (its symbol, label and course).
  std::function<void(int index)> plotStation;
  // Clears the map and draws it again around the view's new centre.
  std::function<void()> fullRedraw;
  // Adds a moved station's updated record to the track memory (which is saved when it fills).
  std::function<void(std::string_view record)> addTrackRecord;
  // Adds a line to the beacon log (which is written to its file when it fills).
  std::function<void(std::string_view text)> logLine;
  // The NMEA reader of the instruments, for the three kinds of sentence the parser meets: a line
  // of the own GPS sharing the TNC port (rxLine), a sentence relayed in a packet (rxLine from
  // headerEnd + 1, for senderName), and a "$GPVTG" second line for the previous packet's sender.
  std::function<void()> ownGpsLine;
  std::function<void()> relayedSentence;
  std::function<void()> secondLineCourse;
  // Sends a text in Morse at the station's CW speed and returns once it has sounded.
  std::function<void(std::string_view text)> sendCw;
  // A record changed while a list may be shown (kind "Bcn": the heard record of currentHeard,
  // "Pos": the station record of currentStation): its list line, or the row-24 notice.
  std::function<void(std::string_view record, std::string_view kind)> showListLine;
  // The weather text of a weather-station line (the short weather report of a packet), with the
  // rain gauge's resolution; "" when no weather decoder is connected.
  std::function<std::string(std::string_view line, float resolution)> weatherText;
  // A station's record was stored: the top-row weather readout is refreshed when it shows it.
  std::function<void(int index)> stationWeatherChanged;
  // Reads station entry `index` into the map's station scratch again (its fields, the speed among
  // them), without drawing it.
  std::function<void(int index)> refreshStation;
  // Rebuilds the day-hour-minute stamp from the clock.
  std::function<void()> refreshStamp;
  // The top status row with the transmit countdowns.
  std::function<void()> drawStatusRow;
};

}  // namespace velt
