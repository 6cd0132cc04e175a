// Label choice by population and on-screen spacing.
#include "label_choice.h"

#include <algorithm>
#include <cmath>

namespace mapgen {

namespace {

constexpr double pixelsPerDegreeAtOneMile = 10000;  // K = 10000 / range
constexpr double horizontalFactor = 1.3714286;      // H without its cosine
constexpr double rowHeightPx = 14;
constexpr double charWidthPx = 8;
constexpr double degreesPerRadian = 57.29578;

// Base letters of U+00C0 ... U+017F; '\0' drops the character.
constexpr char foldTable[] =
    "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYTsaaaaaaaceeeeiiiidnooooo\0ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRr"
    "SsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Decodes one UTF-8 character at i (advancing i); malformed bytes give 0xFFFD.
char32_t nextCodePoint(const std::string& s, size_t& i) {
  const unsigned char c = s[i++];
  if (c < 0x80) return c;
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> more);
  for (; more > 0; --more) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

std::string labelText(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    const char32_t cp = nextCodePoint(name, i);
    if (cp == ',') break;
    if (cp >= 0x20 && cp < 0x7F && cp != '"') {
      out += static_cast<char>(cp);
    } else if (cp >= 0xC0 && cp <= 0x17F && foldTable[cp - 0xC0] != '\0') {
      out += foldTable[cp - 0xC0];
    }
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  out = out.substr(first, labelNameWidth);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

double populationRange(double population) {
  return std::clamp(std::sqrt(std::max(population, 0.0)), 1.0, widestRangeMiles);
}

double collisionRange(const Label& a, const Label& b, double cosLat) {
  // Offsets of b from a in pixels at range 1; at range r they are r times smaller.
  const double dx = (a.lonWest - b.lonWest) * pixelsPerDegreeAtOneMile * horizontalFactor * cosLat;
  const double dy = (a.lat - b.lat) * pixelsPerDegreeAtOneMile;
  const double widthA = charWidthPx * (a.name.size() + 1);
  const double widthB = charWidthPx * (b.name.size() + 1);
  const double vertical = std::fabs(dy) / rowHeightPx;
  const double horizontal = dx > 0 ? dx / widthB : -dx / widthA;
  return std::max(vertical, horizontal);
}

std::vector<Label> chooseLabels(const std::vector<Place>& places, const GeoBox& box,
                                double minRange, int maxLabels) {
  std::vector<const Place*> order;
  for (const Place& p : places) {
    if (box.contains(p.where)) order.push_back(&p);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Place* a, const Place* b) { return a->population > b->population; });
  const double cosLat = std::cos((box.south + box.north) / 2 / degreesPerRadian);
  std::vector<Label> chosen;
  for (const Place* p : order) {
    if (static_cast<int>(chosen.size()) >= maxLabels) break;
    Label l{labelText(p->name), p->where.lat, -p->where.lon, populationRange(p->population)};
    if (l.name.empty()) continue;
    for (const Label& q : chosen) {
      const double overlapAbove = collisionRange(l, q, cosLat);
      if (overlapAbove < std::min(l.rangeLimit, q.rangeLimit)) l.rangeLimit = overlapAbove;
    }
    // Written with few decimals, rounded down so the written limit still keeps clear.
    const double step = l.rangeLimit >= 10 ? 1 : 0.01;
    l.rangeLimit = std::floor(l.rangeLimit / step) * step;
    if (l.rangeLimit < minRange || l.rangeLimit <= 0) continue;
    chosen.push_back(l);
  }
  return chosen;
}

}  // namespace mapgen
