// How an instrument reaches the station: the hand-back of a TNC port shared with a GPS, and the
// satellite-navigation receiver. (The DGPS corrections heard on the air are relayed to the GPS by
// the received-line parser's header check.)
#pragma once

#include <string>

namespace velt {

struct InstrumentStore;

constexpr float handBackSeconds = 0.01f;  // scaled with the TNC's baud factor

// The satellite-navigation receiver's last latitude and longitude texts, kept between its lines.
struct SatnavState {
  std::string latitudeText;   // "/" + 8-character latitude text, empty until a LAT line
  std::string longitudeText;  // "/" + 9-character longitude text, empty until a LON line
};

// After a complete fix, whatever the connection: DTR and RTS high (the TNC connected again), a
// short pause; in shared-port mode the text that came in during the switch-over is then drained
// from the TNC port without being parsed.
void handBack(InstrumentStore& store);

// One line read from the instrument port (up to its carriage return, a line feed left in front),
// or false when no whole line waits: the characters then stay for a later read.
bool readInstrumentLine(InstrumentStore& store, std::string& line);

// One line of the satellite-navigation receiver: LAT and LON lines keep their texts, a SPEED line
// writes the own record from them (course, speed, "/SATNAV Fix") and shows it on row 25.
void readSatnav(InstrumentStore& store, const std::string& line);

}  // namespace velt
