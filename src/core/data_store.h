// The data store: every table and value of the station, one object per run, made of the records
// that each module owns. Tables have fixed index ranges and are never resized.
#pragma once

#include "app/main_loop.h"
#include "core/error_trap.h"
#include "core/program_values.h"
#include "core/settings.h"
#include "decode/decoder_output.h"
#include "decode/messages.h"
#include "decode/received_line_parser.h"
#include "decode/station_table.h"
#include "files/backups.h"
#include "files/beacon_log.h"
#include "files/file_output.h"
#include "files/track_history.h"
#include "geo/coordinates.h"
#include "instruments/direction_finding.h"
#include "instruments/nmea_gps.h"
#include "instruments/port_sharing.h"
#include "instruments/weather.h"
#include "map/map_files.h"
#include "map/map_view.h"
#include "map/overlays.h"
#include "platform/platform.h"
#include "tnc/serial_ports.h"
#include "tnc/tnc_setup.h"
#include "tnc/transmit_schedule.h"
#include "ui/help_screens.h"
#include "ui/hook_state.h"
#include "ui/key_commands.h"
#include "ui/list_screens.h"
#include "ui/objects.h"

namespace velt {

struct DataStore {
  explicit DataStore(Platform& platformServices) : platform(platformServices) {}
  DataStore(const DataStore&) = delete;
  DataStore& operator=(const DataStore&) = delete;

  Platform& platform;

  // core
  ProgramValues program;
  ErrorTrapState trap;
  LoopTimers timers;
  Settings settings;
  // tnc
  TncLink link;
  TncSetup tnc;
  TransmitSchedule schedule;
  // decode
  StationTable stations;
  HeardList heard;
  StationWork work;
  ParserState parser;
  MessageTables messages;
  DecoderOutput decoderOutput;
  // geo
  GeoState geo;
  // map
  MapView view;
  ScreenGeometry geometry;
  CurrentStamp stamp;
  MapList mapList;
  MapSlots mapSlots;
  MapChoice mapChoice;
  SavedViews savedViews;
  Overlays overlays;
  // instruments
  GpsState gps;
  SatnavState satnav;
  WeatherState weather;
  DirectionFinding directionFinding;
  // files
  TrackMemory track;
  BeaconLog beaconLog;
  BackupState backups;
  SaveNotice saveNotice;
  // ui
  StatusSwitches switches;
  KeyState keys;
  HelpState help;
  StationLists lists;
  HookState hook;
  ObjectEntry objects;

  // The own callsign: the first nine characters of station entry 0.
  std::string myCall() const { return stations.stationRecord[0].columns(1, 9); }
};

}  // namespace velt
