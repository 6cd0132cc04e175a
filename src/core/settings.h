// The station's settings: what the configuration file holds and the SETUP menu changes.
#pragma once

#include <string>

namespace velt {

struct Settings {
  std::string tncPortName = "COM1:";
  std::string tncMode = "TNC";
  bool aeaTnc = false;
  bool tncChannelEnabled = false;  // true after the port questions answer "1" or "2"
  std::string tncBaudText = "9600";
  bool satnav = false;
  float maxPeriod = 750;           // mirrored into TransmitSchedule::maxPeriod
  std::string unprotoPath = "RELAY";
  std::string reservedText;        // line 13
  bool hf = false;
  bool gps = false;
  std::string instrumentPortName = "COM2:";
  bool singlePort = false;         // "spm"
  bool sharedPort = false;         // "hsp"
  std::string instrumentBaudText;
  bool weatherStation = false;
  float directionFinder = 0;       // 0 none, -1 a direction finder, 99 the Doppler Systems type
  float rainGauge = 0;             // 100, 10 or 0
  float instrumentPollSeconds = 30;
  float fixedPositionPeriod = 600;
  float reservedNumber = 0;        // line 25
  float utcOffsetHours = -5;
  bool beepsOff = false;
  // Not stored in the file.
  bool dgps = false;
  bool screenSaver = false;
  bool gpsTimeRequest = false;
  bool ownPositionUnset = false;   // raised by the first-time questions
  std::string configExtension = "VLT";
};

}  // namespace velt
