// GeoJSON and CSV readers for the map generator's layers and places.
#include "geojson_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace mapgen {

using nlohmann::json;

namespace {

// A member of an object; null when j is no object or has no such member. (Input of the wrong
// shape, such as a number where an object belongs, is then passed over or refused, never
// thrown at as a type fault of the JSON library.)
const json& member(const json& j, const char* key) {
  // Static, because the function returns a reference: it must outlive the call. A found member is
  // instead a reference into j and is valid only as long as j is.
  static const json none;
  if (!j.is_object()) return none;
  const auto found = j.find(key);
  return found == j.end() ? none : *found;
}

// The "type" member of an object when it is a text; empty otherwise.
std::string typeOf(const json& j) {
  const json& type = member(j, "type");
  return type.is_string() ? type.get<std::string>() : "";
}

// The members of an array; none when j is no array.
const json& elementsOf(const json& j) {
  static const json none = json::array();
  return j.is_array() ? j : none;
}

// Values after the first two, such as a height, are ignored. The order is longitude first, the
// reverse of the CSV columns.
LonLat positionOf(const json& pos) {
  if (!pos.is_array() || pos.size() < 2 || !pos[0].is_number() || !pos[1].is_number()) {
    throw InputError("a GeoJSON position is not [longitude, latitude]");
  }
  return LonLat{pos[0].get<double>(), pos[1].get<double>()};
}

// Hands its argument back so that it can stand directly in a loop. Unlike elementsOf, which treats
// a wrong shape as empty, it refuses the input.
const json& arrayOf(const json& j) {
  if (!j.is_array()) throw InputError("GeoJSON coordinates are not an array");
  return j;
}

GeoLine lineOf(const json& positions) {
  GeoLine line;
  // arrayOf checks the shape before the loop runs; iterating over a JSON object would otherwise
  // visit its values as if they were positions.
  line.reserve(arrayOf(positions).size());
  for (const json& pos : positions) line.push_back(positionOf(pos));
  return line;
}

// Works through collections by recursion and appends to out. A missing "coordinates" member or a
// type not listed here adds nothing, while a listed type with malformed coordinates throws and so
// ends the whole read.
void addGeometry(const json& g, std::vector<GeoLine>& out) {
  if (!g.is_object()) return;
  const std::string type = typeOf(g);
  if (type == "GeometryCollection") {
    for (const json& part : elementsOf(member(g, "geometries"))) addGeometry(part, out);
    return;
  }
  if (!g.contains("coordinates")) return;
  const json& c = member(g, "coordinates");
  if (type == "LineString") {
    out.push_back(lineOf(c));
  } else if (type == "MultiLineString" || type == "Polygon") {
    for (const json& part : arrayOf(c)) out.push_back(lineOf(part));
  } else if (type == "MultiPolygon") {
    for (const json& polygon : arrayOf(c)) {
      // Outer rings and holes are treated alike: each becomes a line of its own, with no record of
      // which polygon it came from.
      for (const json& ring : arrayOf(polygon)) out.push_back(lineOf(ring));
    }
  }
}

// Anything that is neither a collection of features nor a feature is tried as a bare geometry. A
// feature whose geometry is null or missing ends at the object test in addGeometry.
void addObject(const json& j, std::vector<GeoLine>& out) {
  const std::string type = typeOf(j);
  if (type == "FeatureCollection") {
    for (const json& f : elementsOf(member(j, "features"))) addObject(f, out);
  } else if (type == "Feature") {
    addGeometry(member(j, "geometry"), out);
  } else {
    addGeometry(j, out);
  }
}

json parseJson(const std::string& text) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // Turned into InputError because the path-taking readers catch only that type when they put
    // the path before the message.
    throw InputError(std::string("not valid JSON: ") + e.what());
  }
}

// The first key that holds a text wins, in the order given. An empty text also ends the search,
// while a value of another type is passed over.
std::string textProperty(const json& props, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    const json& v = member(props, k);
    if (v.is_string()) return v.get<std::string>();
  }
  return "";
}

double numberProperty(const json& props, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    const json& v = member(props, k);
    if (v.is_number()) return v.get<double>();
    // Some files write the number as text. atof gives 0 for text that does not start with a
    // number, and that 0 is the result; later keys are not tried.
    if (v.is_string()) return std::atof(v.get<std::string>().c_str());
  }
  return 0;
}

void addPlaceFeature(const json& f, std::vector<Place>& out) {
  const json& g = member(f, "geometry");
  if (!g.is_object()) return;
  const json& props = member(f, "properties");
  const std::string name = textProperty(props, {"name", "NAME", "Name"});
  // Nameless features leave before their coordinates are looked at, so a malformed position in one
  // of them does not stop the read.
  if (name.empty()) return;
  const double population = numberProperty(props, {"population", "pop", "POP_MAX"});
  const std::string type = typeOf(g);
  if (type == "Point") {
    out.push_back(Place{name, positionOf(member(g, "coordinates")), population});
  } else if (type == "MultiPoint") {
    // Each position becomes a place of its own with the same name and population.
    for (const json& pos : arrayOf(member(g, "coordinates")))
      out.push_back(Place{name, positionOf(pos), population});
  }
}

// Splits one CSV line into fields; a field may be enclosed in double quotes ("" is a quote).
std::vector<std::string> csvFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Must be tested before the single quote below, or a doubled quote would close the field.
      // The extra step of i passes over the second quote.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no comma after it, so it is added here; "a," therefore gives two fields,
  // the second empty.
  fields.push_back(field);
  // Trimming also removes the CR that getline leaves at the end of a CR LF line. Blanks at the
  // ends of a quoted field go too.
  for (std::string& f : fields) {
    const size_t a = f.find_first_not_of(" \t\r");
    const size_t b = f.find_last_not_of(" \t\r");
    f = a == std::string::npos ? "" : f.substr(a, b - a + 1);
  }
  return fields;
}

// The whole text must be a number: "12x" is refused. The value may have been overwritten even when
// the result is false, so callers use it only on success.
bool readNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

}  // namespace

std::vector<GeoLine> linesFromGeoJson(const std::string& text) {
  std::vector<GeoLine> out;
  addObject(parseJson(text), out);
  return out;
}

std::vector<GeoLine> readGeoJsonLines(const std::string& path) {
  try {
    return linesFromGeoJson(readWholeFile(path));
  } catch (const InputError& e) {
    throw InputError(path + ": " + e.what());
  }
}

std::vector<Place> placesFromGeoJson(const std::string& text) {
  std::vector<Place> out;
  const json j = parseJson(text);
  // Text without a FeatureCollection is taken as one feature; if it has no geometry object or no
  // name, the list stays empty.
  if (typeOf(j) == "FeatureCollection") {
    for (const json& f : elementsOf(member(j, "features"))) addPlaceFeature(f, out);
  } else {
    addPlaceFeature(j, out);
  }
  return out;
}

std::vector<Place> placesFromCsv(const std::string& text) {
  std::vector<Place> out;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::vector<std::string> f = csvFields(line);
    double lat = 0, lon = 0, population = 0;
    // The size test comes first and guards the indexing of f[1] and f[2]. Latitude is the second
    // column and longitude the third.
    const bool numbers = f.size() >= 3 && readNumber(f[1], lat) && readNumber(f[2], lon);
    if (!numbers) {
      // Only the very first line may be a heading, so a blank line before it makes the heading an
      // error.
      if (out.empty() && lineNumber == 1) continue;  // a heading line
      throw InputError("places line " + std::to_string(lineNumber) +
                       " is not \"name, lat, lon, population\"");
    }
    // A missing or empty fourth field leaves the population at 0; a filled one must be a number.
    if (f.size() >= 4 && !f[3].empty() && !readNumber(f[3], population)) {
      throw InputError("places line " + std::to_string(lineNumber) + " has a bad population");
    }
    // Comes after the number checks, so a row without a name is dropped only if its numbers can be
    // read.
    if (f[0].empty()) continue;
    out.push_back(Place{f[0], LonLat{lon, lat}, population});
  }
  return out;
}

std::vector<Place> readPlaces(const std::string& path) {
  try {
    const std::string text = readWholeFile(path);
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{') return placesFromGeoJson(text);
    return placesFromCsv(text);
  } catch (const InputError& e) {
    throw InputError(path + ": " + e.what());
  }
}

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace mapgen
