// Shared pieces of the map tests: a station on the headless rig with a fixture map, station
// records, and golden pictures compared by pixels.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/data_store.h"
#include "map/map_files.h"
#include "map/projection.h"
#include "platform/png_image.h"
#include "support/rig.h"

namespace velt::test {

// An 80-column station record: name, last-heard stamp, report type and stamp, position text,
// symbol and the rest (course/speed/comment).
inline std::string stationRecordText(const std::string& name, const std::string& heard, char type,
                                     const std::string& stamp, const std::string& position,
                                     char symbol, const std::string& rest = "") {
  std::string padded = name;
  padded.resize(9, ' ');
  return padded + " " + heard + " " + std::string(1, type) + stamp + "/" + position +
         std::string(1, symbol) + rest;
}

// The view without a redraw: centre, range, the cosine factor and the scale.
inline void setView(DataStore& store, float latitude, float longitude, float range) {
  store.view.centreLatitude = latitude;
  store.view.centreLongitude = longitude;
  store.view.cursorLatitude = latitude;
  store.view.cursorLongitude = longitude;
  store.view.rangeMiles = range;
  store.view.C = std::cos(latitude / 57.296f);
  recomputeScale(store);
}

// A map list entry (1-based) with its file copied from tests/data/maps into MAPS.
inline void addListedMap(Rig& rig, int index, const std::string& file, float latitude,
                         float longitude, float coverage) {
  MapList& list = rig.store().mapList;
  list.name[index] = file;
  list.latitude[index] = latitude;
  list.longitude[index] = longitude;
  list.coverage[index] = coverage;
  if (list.count < index) list.count = index;
  rig.copyFixture("maps/" + file, "MAPS/" + file);
}

// Puts a record at a station-table index and extends the count to it.
inline void putStation(DataStore& store, int index, const std::string& record) {
  store.stations.stationRecord[index] = record;
  if (store.stations.stationCount < index) store.stations.stationCount = index;
}

// Compares a framebuffer with tests/data/golden/map/NAME.png by decoded pixels. A missing reference
// is written and the test fails, so that it is looked at; a mismatch writes NAME-ACTUAL.png.
inline void expectGolden(const Framebuffer& pixels, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(VELT_TEST_DATA) / "golden" / "map";
  const std::string reference = (dir / (name + ".png")).string();
  Framebuffer expected(1, 1, pixels.twoColour());
  if (!readPng(reference, expected)) {
    fs::create_directories(dir);
    writePng(pixels, reference);
    FAIL() << "no reference picture; wrote " << reference;
  }
  if (expected.width() != pixels.width() || expected.height() != pixels.height() ||
      expected.data() != pixels.data()) {
    const std::string actual = (dir / (name + "-ACTUAL.png")).string();
    writePng(pixels, actual);
    FAIL() << "picture differs from " << reference << "; see " << actual;
  }
}

// Counts the pixels of a colour in a rectangle (corners included).
inline int countColour(const Rig& rig, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += rig.pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

// Counts the non-black pixels in a rectangle.
inline int countLit(const Rig& rig, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += rig.pixel(x, y) != 0 ? 1 : 0;
  }
  return count;
}

}  // namespace velt::test
