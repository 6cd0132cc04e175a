// Reads line and area geometry, and named places, from GeoJSON and CSV text.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "map_geometry.h"

namespace mapgen {

// Thrown for input the generator cannot use; the message names the file and the fault.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every LineString, MultiLineString, Polygon and MultiPolygon of a FeatureCollection, Feature,
// GeometryCollection or bare geometry, as lines (each polygon ring becomes one closed line).
// Points and features without geometry are passed over.
std::vector<GeoLine> linesFromGeoJson(const std::string& text);
std::vector<GeoLine> readGeoJsonLines(const std::string& path);

// A named place that may become a map label.
struct Place {
  std::string name;
  LonLat where;
  double population = 0;
};

// Point and MultiPoint features whose properties carry a name ("name" or "NAME") and a population
// ("population", "pop" or "POP_MAX"; 0 when missing).
std::vector<Place> placesFromGeoJson(const std::string& text);
// Lines "name, lat, lon, population" (lon east positive, as in GeoJSON); a name may be quoted, a
// first line whose latitude is not a number is a heading and skipped.
std::vector<Place> placesFromCsv(const std::string& text);
// Chooses the reader by the first non-blank character ("{" means GeoJSON).
std::vector<Place> readPlaces(const std::string& path);

// The whole file; throws InputError with the system's reason ("No such file or directory") when
// it cannot be read: the caller names the file.
std::string readWholeFile(const std::string& path);

}  // namespace mapgen
