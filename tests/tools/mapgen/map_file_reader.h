// A small reader of map files, following the station's map-file format, for checking what
// velt-mapgen writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace mapgen_test {

struct ReadPoint {
  int x = 0;
  int y = 0;  // the colour for a polyline start
};

struct ReadLabel {
  std::string name;
  double lat = 0, lonWest = 0, range = 0;
};

struct ReadMap {
  double refLat = 0, refLonWest = 0, scale = 0;
  double header[4] = {};
  std::vector<ReadPoint> points;  // as the slot stores them: starts (X = 0) and the end line too
  std::vector<ReadLabel> labels;
  bool allLinesCrLf = true;
  std::vector<std::string> faults;  // lines that break the format
};

inline std::vector<std::string> splitItems(const std::string& line) {
  std::vector<std::string> items;
  size_t from = 0;
  while (true) {
    const size_t comma = line.find(',', from);
    items.push_back(line.substr(from, comma == std::string::npos ? comma : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return items;
}

inline bool isNumber(const std::string& text, double* value = nullptr) {
  const char* s = text.c_str();
  while (*s == ' ') ++s;
  if (!*s) return false;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  if (value) *value = v;
  return true;
}

inline bool isInteger(const std::string& text) {
  double v = 0;
  return isNumber(text, &v) && v == static_cast<int>(v) && text.find('.') == std::string::npos;
}

// Reads the file the way the station's loader does and notes every line that breaks the format.
inline ReadMap readMapText(const std::string& text) {
  ReadMap m;
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    const size_t lf = text.find('\n', from);
    std::string line = text.substr(from, lf == std::string::npos ? lf : lf - from);
    if (lf == std::string::npos || line.empty() || line.back() != '\r') m.allLinesCrLf = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (lf == std::string::npos) break;
    from = lf + 1;
  }
  if (lines.size() < 9) {
    m.faults.push_back("fewer than 9 lines");
    return m;
  }
  double values[7] = {};
  for (int i = 0; i < 7; ++i) {
    const auto items = splitItems(lines[i]);
    if (items.size() < 2 || !isNumber(items[0], &values[i]) || items[1].empty()) {
      m.faults.push_back("header line " + std::to_string(i + 1) + ": " + lines[i]);
    }
  }
  m.refLat = values[0];
  m.refLonWest = values[1];
  m.scale = values[2];
  for (int i = 0; i < 4; ++i) m.header[i] = values[3 + i];
  size_t i = 8;
  bool ended = false;
  for (; i < lines.size() && !ended; ++i) {
    const auto items = splitItems(lines[i]);
    if (items.size() < 2 || !isInteger(items[0]) || !isNumber(items[1])) {
      m.faults.push_back("point line: " + lines[i]);
      continue;
    }
    ReadPoint p{std::atoi(items[0].c_str()), std::atoi(items[1].c_str())};
    if (p.x == 0) {
      // "0, Y, colour, text": the colour goes into Y; Y = -1 ends the vectors.
      if (items.size() < 4 || !isInteger(items[2]) || items[3].empty()) {
        m.faults.push_back("polyline start: " + lines[i]);
      }
      ended = p.y == -1;
      p.y = std::atoi(items[2].c_str());
    } else if (items.size() != 2) {
      m.faults.push_back("point line with more than X, Y: " + lines[i]);
    }
    m.points.push_back(p);
  }
  if (!ended) m.faults.push_back("no end-of-vectors line");
  for (; i < lines.size(); ++i) {
    if (lines[i].empty() && i + 1 == lines.size()) break;  // after the last CR LF
    const auto items = splitItems(lines[i]);
    ReadLabel l;
    if (items.size() != 4 || items[0].empty() || items[0].size() > 12 ||
        !isNumber(items[1], &l.lat) || !isNumber(items[2], &l.lonWest) ||
        !isNumber(items[3], &l.range)) {
      m.faults.push_back("label line: " + lines[i]);
      continue;
    }
    l.name = items[0];
    m.labels.push_back(l);
  }
  return m;
}

}  // namespace mapgen_test
