// Ordering the two lists by time, with everything that belongs to each entry.
#include "files/list_order.h"

#include <string>
#include <utility>

#include "files/file_store.h"

namespace velt {

namespace {

constexpr std::size_t stampFirst = 11, stampLast = 16;

void swapHeard(HeardList& heard, int a, int b) {
  std::swap(heard.heardRecord[a], heard.heardRecord[b]);
  std::swap(heard.heardHeader[a], heard.heardHeader[b]);
  for (int slot = 0; slot <= heard.hourSlot; ++slot) {
    std::swap(heard.hourlyCount[slot][a], heard.hourlyCount[slot][b]);
  }
}

// A marker index (tracked, alarm) follows its entry through a swap of a and b.
void follow(int& marker, int a, int b) {
  if (marker == a) {
    marker = b;
  } else if (marker == b) {
    marker = a;
  }
}

void swapStations(FileStore& store, int a, int b) {
  StationTable& stations = store.stations;
  std::swap(stations.stationRecord[a], stations.stationRecord[b]);
  std::swap(stations.markFlag[a], stations.markFlag[b]);
  std::swap(store.schedule.nextTransmitTime[a], store.schedule.nextTransmitTime[b]);
  std::swap(store.schedule.transmitPeriod[a], store.schedule.transmitPeriod[b]);
  follow(store.work.trackedStation, a, b);
  follow(store.work.alarmStation, a, b);
}

// The exchange sort: entry j goes before entry i when its stamp is lower.
template <typename Records, typename Swap>
void exchangeSort(const Records& records, int count, Swap swapEntries) {
  for (int i = 1; i <= count; ++i) {
    for (int j = i + 1; j <= count; ++j) {
      if (records[j].columns(stampFirst, stampLast) < records[i].columns(stampFirst, stampLast)) {
        swapEntries(i, j);
      }
    }
  }
}

}  // namespace

void orderLists(FileStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  screen.print("Ordering LATEST list with latest last.", true);
  HeardList& heard = store.heard;
  exchangeSort(heard.heardRecord, std::min(heard.heardCount, heardCapacity),
               [&](int a, int b) { swapHeard(heard, a, b); });
  screen.print("Now ordering POSITS list with latest last.", true);
  StationTable& stations = store.stations;
  exchangeSort(stations.stationRecord, std::min(stations.stationCount, stationCapacity),
               [&](int a, int b) { swapStations(store, a, b); });
}

}  // namespace velt
