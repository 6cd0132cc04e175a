// The hooks through which a lower layer reaches a higher one.
#include "app/hooks.h"

#include "app/key_dispatch.h"
#include "core/data_store.h"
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
  decoders.plotStation = [](DataStore& s, int index) { plotStation(s, index); };
  decoders.fullRedraw = [](DataStore& s) { fullRedraw(s); };
  decoders.addTrackRecord = [](DataStore& s, std::string_view record) {
    addTrackRecord(s, record);
  };
  decoders.logLine = [](DataStore& s, std::string_view text) { logLine(s, text); };
  decoders.ownGpsLine = [](DataStore& s) { handleTncNmeaLine(s); };
  decoders.relayedSentence = [](DataStore& s) { handleRelayedSentence(s); };
  decoders.secondLineCourse = [](DataStore& s) { handleSecondLineCourse(s); };
  decoders.sendCw = [](DataStore& s, std::string_view text) { sendCw(s.platform, text, cwSpeed); };
  decoders.showListLine = [](DataStore& s, std::string_view record, std::string_view kind) {
    showListLine(s, record, kind, kind == "Bcn" ? s.lists.heardTop : s.lists.positionTop);
  };
  decoders.weatherText = [](DataStore& s, std::string_view line, float resolution) {
    return decodeStationLine(s, line, resolution);
  };
  decoders.stationWeatherChanged = [](DataStore& s, int index) {
    if (index >= 0 && index == s.hook.weatherShownStation) showWeather(s, index);
  };
  decoders.refreshStation = [](DataStore& s, int index) {
    loadStationScratch(s, s.stations.stationRecord[index], s.stations.markFlag[index] != 0);
  };
  decoders.refreshStamp = [](DataStore& s) { refreshStamp(s); };
  decoders.drawStatusRow = [](DataStore& s) { drawStatusRow(s); };
  store.help.keyTable = keyTable();
}

}  // namespace velt
