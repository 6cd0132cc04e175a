// velt-mapgen: turns longitude/latitude GeoJSON layers and a places file into a station map file
// and prints its map-list line.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/command_options.h"
#include "map_build.h"
#include "map_preview.h"

namespace {

// Turns the command line into one MapRequest, has the map built from it and writes the results.
// Layer and place files are read while the options are walked, and repeated ones add up, whereas a
// later value of another option replaces the earlier one. The range checks on names and limits are
// left to buildMap. An InputError from reading, building or writing ends in the same message and
// exit status as a bad option value.
const velt::CommandOption mapgenOptions[] = {
    {"name", 0, "NAME", "map-list name, at most 12 characters (e.g. DCAREA.MAP)"},
    {"out", 0, "FILE", "where to write the map file (default: NAME)"},
    {"layer", 0, "KIND=FILE",
     "a GeoJSON layer; KIND is boundary, coast, lake, river,\n"
     "road-major, road-minor or road-local (repeatable)"},
    {"places", 0, "FILE", "places for labels: GeoJSON points or CSV name,lat,lon,population"},
    {"bbox", 0, "W,S,E,N", "cut the data to this longitude/latitude box (east positive)"},
    {"title", 0, "TEXT", "free text for the map list and the file"},
    {"max-points", 0, "N", "point lines allowed (default and most 1500)"},
    {"max-labels", 0, "N", "labels allowed (default and most 99)"},
    {"coverage", 0, "MILES", "the map-list coverage instead of the one the box gives"},
    {"min-label-range", 0, "MILES", "drop labels that would only show below this range"},
    {"preview", 0, "FILE.png", "also draw the map as the map screen shows it"},
    {"preview-range", 0, "MILES", "range of the preview (default: the whole map)"},
};

const velt::CommandDescription mapgenCommand{
    "velt-mapgen", "velt-mapgen --name NAME [--out FILE] --layer KIND=FILE.geojson ... [options]",
    "", mapgenOptions,
    "The map-list line is printed on standard output, a summary on standard error.\n"
    "\n"
    "To use the map, put the file in the station's MAPS folder and add the printed line to\n"
    "MAPLIST.vlt after the \"* BEGIN *\" line: below the maps larger than it, above the smaller\n"
    "ones inside it. For each view the station draws the last map of the list that covers the\n"
    "whole view (the view's centre and range inside the map's coverage), so the new map shows\n"
    "once the view is zoomed in far enough (PgDn), not at the 1024-mile first view.\n"
    "\n"
    "GeoJSON in longitude/latitude (EPSG:4326): Natural Earth (naturalearthdata.com) for\n"
    "coasts, borders, lakes and rivers, the US Census Bureau's cartographic boundary files for\n"
    "states and counties, OpenStreetMap extracts for roads; shapefiles become GeoJSON with\n"
    "ogr2ogr -f GeoJSON -t_srs EPSG:4326 out.geojson in.shp (Debian: gdal-bin).\n"};

// Leaves through std::exit rather than an exception, so the handler in main never sees it and the
// callers need no path for a return.
[[noreturn]] void fail(const std::string& message) {
  std::cerr << "velt-mapgen: " << message << "\n";
  std::exit(2);
}

double numberArg(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text must be used up: "12x" stops at the x and is refused, while "1e3" gives 1000.
  // Empty text needs its own test because strtod then leaves `end` on the terminator, as after a
  // good number.
  if (text.empty() || *end != '\0') fail(option + " wants a number, not \"" + text + "\"");
  return v;
}

mapgen::GeoBox boxArg(const std::string& text) {
  double v[4];
  size_t from = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = text.find(',', from);
    // The first three numbers must be followed by a comma and the fourth must not, so "1,2,3"
    // fails at i = 2 and "1,2,3,4,5" at i = 3.
    if ((i < 3) != (comma != std::string::npos)) fail("--bbox wants W,S,E,N");
    v[i] =
        numberArg("--bbox", text.substr(from, comma == std::string::npos ? comma : comma - from));
    // After the fourth number `comma` is npos and this wraps to 0, which is harmless because the
    // loop ends there.
    from = comma + 1;
  }
  // GeoBox declares its members in the order of the option: west, south, east, north.
  mapgen::GeoBox box{v[0], v[1], v[2], v[3]};
  // A box across the 180 degree meridian, such as 170,-20,-170,-10, is refused here too, since its
  // west is not below its east.
  if (!box.valid()) fail("--bbox wants west < east and south < north");
  return box;
}

}  // namespace

int main(int argc, char** argv) {
  const velt::GivenArguments given = velt::readArguments(mapgenCommand, argc, argv);
  // A status that is set ends the program here, before any input file is opened.
  if (auto status = velt::answerHelpVersionOrFault(mapgenCommand, given)) return *status;
  if (!given.operands.empty()) {
    return velt::refuseCommandLine(mapgenCommand.program,
                                   "unexpected argument \"" + given.operands.front() + "\"");
  }
  mapgen::MapRequest request;
  std::string out, previewPath;
  double previewRange = 0;
  try {
    for (const velt::GivenOption& option : given.options) {
      const std::string arg = "--" + std::string(option.name);
      const std::string& value = option.value;
      if (arg == "--name") {
        request.name = value;
      } else if (arg == "--out") {
        out = value;
      } else if (arg == "--layer") {
        const size_t eq = value.find('=');
        const auto kind = mapgen::parseLayerKind(value.substr(0, eq));
        // Without "=" the whole value was taken as the kind, so a bare "coast" parses well and
        // only the test of `eq` refuses it.
        if (eq == std::string::npos || !kind)
          fail("--layer wants KIND=FILE, not \"" + value + "\"");
        // Only the first "=" splits the value, so the file name may hold others.
        request.layers.push_back(
            mapgen::Layer{*kind, mapgen::readGeoJsonLines(value.substr(eq + 1))});
      } else if (arg == "--places") {
        const auto places = mapgen::readPlaces(value);
        request.places.insert(request.places.end(), places.begin(), places.end());
      } else if (arg == "--bbox") {
        request.box = boxArg(value);
      } else if (arg == "--title") {
        request.title = value;
      } else if (arg == "--max-points") {
        // The cast drops a fraction, so 1200.9 becomes 1200; buildMap then checks the range.
        request.pointLimit = static_cast<int>(numberArg(arg, value));
      } else if (arg == "--max-labels") {
        request.labelLimit = static_cast<int>(numberArg(arg, value));
      } else if (arg == "--coverage") {
        request.coverage = numberArg(arg, value);
      } else if (arg == "--min-label-range") {
        // Setting the optional is what overrides the default: a given 0 is used as 0, not replaced
        // by the share of the coverage.
        request.minLabelRange = numberArg(arg, value);
      } else if (arg == "--preview") {
        previewPath = value;
      } else if (arg == "--preview-range") {
        previewRange = numberArg(arg, value);
      }
    }
    // Can be tested only after the loop, as the options may come in any order.
    if (request.name.empty()) {
      return velt::refuseCommandLine(mapgenCommand.program, "--name is required");
    }
    if (out.empty()) out = request.name;
    const mapgen::MapFile map = mapgen::buildMap(request);
    // Written before the preview is drawn, so a preview that fails still leaves the map file
    // behind.
    mapgen::writeMapFile(map, out);
    if (!previewPath.empty()) {
      // Zero, the starting value, stands for the whole map, and a negative range is treated alike.
      const double range = previewRange > 0 ? previewRange : mapgen::rangeShowingWhole(map);
      mapgen::writePreviewPng(mapgen::renderPreview(map, range), previewPath);
    }
    std::cout << mapgen::mapListLine(map.name, map.frame.box, map.coverage,
                                     map.title.empty() ? map.name : map.title)
              << "\n";
    // The count includes the start line of each polyline and the closing line, so it compares
    // directly with --max-points: one polyline of 3 points counts as 5.
    std::cerr << map.name << ": " << mapgen::storedPointCount(map.lines) << " point lines, "
              << map.lines.size() << " polylines, " << map.labels.size() << " labels, scale "
              << map.frame.scale << ", error bound " << map.tolerance << " units\n";
  } catch (const mapgen::InputError& e) {
    fail(e.what());
  }
  return 0;
}
