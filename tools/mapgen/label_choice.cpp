// Label choice by population and on-screen spacing.
#include "label_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/screen_geometry.h"

namespace mapgen {

namespace {

constexpr double pixelsPerDegreeAtOneMile = 10000;  // K = 10000 / range
constexpr double horizontalFactor = 1.3714286;      // H without its cosine
constexpr double rowHeightPx = velt::egaRowHeightPx;
constexpr double charWidthPx = velt::cellWidthPx;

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

// The usual short forms of the words of place names, tried in this order on a name too long for
// its 12 characters.
struct ShortForm {
  std::string_view word, shortForm;
};
constexpr std::array<ShortForm, 34> shortForms{{
    {"Fort", "Ft"},      {"Saint", "St"},     {"Sainte", "Ste"},   {"Mount", "Mt"},
    {"Mountain", "Mtn"}, {"Point", "Pt"},     {"Port", "Pt"},      {"North", "N"},
    {"South", "S"},      {"East", "E"},       {"West", "W"},       {"Northeast", "NE"},
    {"Northwest", "NW"}, {"Southeast", "SE"}, {"Southwest", "SW"}, {"Heights", "Hts"},
    {"Springs", "Spgs"}, {"Spring", "Spg"},   {"Beach", "Bch"},    {"Junction", "Jct"},
    {"Village", "Vlg"},  {"Center", "Ctr"},   {"Centre", "Ctr"},   {"Park", "Pk"},
    {"Falls", "Fls"},    {"Harbor", "Hbr"},   {"Harbour", "Hbr"},  {"Island", "Is"},
    {"Valley", "Vly"},   {"Station", "Sta"},  {"Township", "Twp"}, {"Lake", "Lk"},
    {"Hills", "Hls"},    {"Creek", "Crk"},
}};

bool isShortForm(std::string_view word) {
  for (const ShortForm& f : shortForms) {
    if (word == f.shortForm) return true;
  }
  return false;
}

// The words of a name; a hyphen ends a word and stays with it ("Saint-" "Etienne").
std::vector<std::string> nameWords(const std::string& name) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : name) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
      if (c == '-') {
        words.push_back(word);
        word.clear();
      }
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string joinWords(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty() && out.back() != '-') out += ' ';
    out += w;
  }
  while (!out.empty() && (out.back() == '-' || out.back() == ' ')) out.pop_back();
  return out;
}

// Replaces `word` (or `word-`) by its short form; true when something changed.
bool shortenWord(std::string& w) {
  const bool hyphen = !w.empty() && w.back() == '-';
  const std::string_view bare(w.data(), w.size() - (hyphen ? 1 : 0));
  for (const ShortForm& f : shortForms) {
    if (bare == f.word) {
      w = std::string(f.shortForm) + (hyphen ? "-" : "");
      return true;
    }
  }
  return false;
}

// A name too long for the screen made to fit without cutting a word: a closing "City" goes
// ("New York City" gives "New York"), then the usual short forms ("Silver Spring" gives
// "Silver Spg"), then whole words from the end when the name starts with a word of its own
// ("Fort Washington" would leave "Ft" and gives ""). Nothing fits: "".
std::string fitName(const std::string& name) {
  std::vector<std::string> words = nameWords(name);
  auto fits = [&] { return joinWords(words).size() <= labelNameWidth; };
  if (fits()) return joinWords(words);
  if (words.size() > 1 && words.back() == "City") words.pop_back();
  for (size_t i = 0; i < words.size() && !fits(); ++i) shortenWord(words[i]);
  if (fits()) return joinWords(words);
  // Words are dropped only behind a leading word of the name itself: "N Little" or "Ft" would
  // not be the place's name.
  const std::string& first = words.front();
  if (isShortForm(first.back() == '-' ? first.substr(0, first.size() - 1) : first)) return "";
  while (!fits() && words.size() > 1) words.pop_back();
  // "Rio de" is no name: a kept end never hangs on a lower-case particle.
  while (words.size() > 1 && std::islower(static_cast<unsigned char>(words.back()[0]))) {
    words.pop_back();
  }
  return fits() ? joinWords(words) : "";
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
  return fitName(out.substr(first));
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
  const double cosLat = std::cos((box.south + box.north) / 2 / degreesPerRadianExact);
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
