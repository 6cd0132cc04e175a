// The decode part of the data store: the TNC part, the station tables, the parser, the messages,
// the beacon log's lines, the TNC set-up and the transmit schedule, and the hooks through which
// the decoders reach the layers above.
#pragma once

#include <string>

#include "decode/beacon_log_lines.h"
#include "decode/decoder_output.h"
#include "decode/messages.h"
#include "decode/received_line_parser.h"
#include "decode/station_table.h"
#include "decode/tnc_setup.h"
#include "decode/transmit_schedule.h"
#include "tnc/tnc_store.h"

namespace velt {

struct DecodeStore : TncStore {
  using TncStore::TncStore;

  TncSetup tnc;
  TransmitSchedule schedule;
  StationTable stations;
  HeardList heard;
  StationWork work;
  ParserState parser;
  MessageTables messages;
  BeaconLog beaconLog;
  DecoderOutput decoderOutput;

  // The own callsign: the first nine characters of station entry 0.
  std::string myCall() const { return stations.stationRecord[0].columns(nameColumns); }
};

}  // namespace velt
