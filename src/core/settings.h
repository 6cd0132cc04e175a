// The station's settings: what the configuration file holds and the SETUP menu changes.
#pragma once

#include <string>

namespace velt {

// The forms of the station's own packets on the air: the classic forms of its records, or today's
// forms (decode/air_forms.h).
enum class AirForms { classic, today };

struct Settings {
  // The own record (station entry 0), the map view (MapView) and the saved views 3, 5, 7 and 9
  // (SavedViews) are kept by their owners; the configuration file holds them too.
  std::string tncPortName = "COM1:";  // "COM1:", "COM2:" or "NONE"
  std::string tncMode = "TNC";        // the TNC attachment text; "TNC" in normal operation
  bool aeaTnc = false;                // the TNC is of the AEA type
  bool tncChannelEnabled = false;     // true after the port questions answer "1" or "2"
  std::string tncBaudText = "9600";
  bool satnav = false;                // a SATNAV receiver is on the instrument port
  float maxPeriod = 750;              // mirrored into TransmitSchedule::maxPeriod
  std::string unprotoPath = "RELAY";  // "RELAY" on VHF, "NONE" on HF; commas allowed
  std::string reservedText;           // line 13, read and not used
  bool hf = false;                    // HF band
  bool gps = false;                   // a GPS or LORAN receiver is on the instrument port
  std::string instrumentPortName = "COM2:";
  bool singlePort = false;  // "spm": GPS data arrive through the TNC port
  bool sharedPort = false;  // "hsp": one port shared by TNC and GPS, switched by DTR
  std::string instrumentBaudText;
  bool weatherStation = false;
  float directionFinder = 0;         // 0 none, -1 a direction finder, 99 the Doppler Systems type
  float rainGauge = 0;               // 100, 10 or 0: the gauge's resolution
  float instrumentPollSeconds = 30;  // first number of "POSrate"
  float fixedPositionPeriod = 600;   // second number of "POSrate"; mirrored into TransmitSchedule
  float reservedNumber = 0;          // line 25, read and not used
  float utcOffsetHours = -5;         // 0: the PC clock runs on UTC
  bool beepsOff = false;
  AirForms airForms = AirForms::classic;  // line 33; a file without it is classic
  // Not stored in the file.
  bool dgps = false;
  bool screenSaver = false;
  bool gpsTimeRequest = false;
  bool ownPositionUnset = false;  // raised by the first-time questions
  std::string configExtension = "VLT";
};

}  // namespace velt
