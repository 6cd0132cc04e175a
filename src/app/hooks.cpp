// The hooks through which a lower layer reaches a higher one (the decoders' output and the TNC
// link's set-up), each bound to the whole store, and the key table's help texts for the help page.
#include "app/hooks.h"

#include "app/data_store.h"
#include "app/key_dispatch.h"
#include "decode/tnc_setup.h"
#include "files/beacon_log.h"
#include "files/track_history.h"
#include "instruments/nmea_gps.h"
#include "instruments/weather.h"
#include "map/plotting.h"
#include "map/status_row.h"
#include "ui/cw_sender.h"
#include "ui/list_screens.h"

namespace velt {

void connectHooks(DataStore& store) {
  DecoderOutput& decoders = store.decoderOutput;
  DataStore& s = store;
  decoders.plotStation = [&s](int index) { plotStation(s, index); };
  decoders.fullRedraw = [&s] { fullRedraw(s); };
  decoders.addTrackRecord = [&s](std::string_view record) { addTrackRecord(s, record); };
  decoders.logLine = [&s](std::string_view text) { logLine(s, text); };
  decoders.ownGpsLine = [&s] { handleTncNmeaLine(s); };
  decoders.relayedSentence = [&s] { handleRelayedSentence(s); };
  decoders.secondLineCourse = [&s] { handleSecondLineCourse(s); };
  decoders.sendCw = [&s](std::string_view text) { sendCw(s.platform, text, cwSpeed); };
  decoders.showListLine = [&s](std::string_view record, std::string_view kind) {
    showListLine(s, record, kind, kind == "Bcn" ? s.lists.heardTop : s.lists.positionTop);
  };
  decoders.weatherText = [&s](std::string_view line, float resolution) {
    return decodeStationLine(s, line, resolution);
  };
  decoders.stationWeatherChanged = [&s](int index) {
    if (index >= 0 && index == s.hook.weatherShownStation) showWeather(s, index);
  };
  decoders.refreshStation = [&s](int index) {
    loadStationScratch(s, s.stations.stationRecord[index], s.stations.markFlag[index] != 0);
  };
  decoders.refreshStamp = [&s] { refreshStamp(s); };
  decoders.drawStatusRow = [&s] { drawStatusRow(s); };
  store.link.setUpTnc = [&s] { initTnc(s); };
  store.help.keys.clear();
  for (const KeyBinding& binding : keyTable()) store.help.keys.push_back(binding.help);
}

}  // namespace velt
