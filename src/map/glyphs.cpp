// Symbol glyphs: three ordered rule lists of fixed strokes at pixel offsets from the station.
#include "map/glyphs.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "map/map_store.h"
#include "platform/ega_colours.h"

namespace velt {

namespace {

enum class Shape { line, box, filled, circle, arc, point };

// One stroke, relative to the station pixel. Lines and boxes use (a, b)-(c, d); circles and arcs
// are centred at (a, b) with radius c, arcs run from angle d to e (radians, counter-clockwise).
// Colour -1 is the plot colour. A stroke with an `only` list is drawn only for those symbols.
struct Stroke {
  Shape shape;
  // Offsets are screen pixels with y growing downward, so a negative b lies above the station.
  float a, b, c = 0, d = 0, e = 0;
  int colour = -1;
  // A view, not a copy: the text must outlive the stroke, as the string literals of the rule lists
  // do.
  std::string_view only = {};
};

// symbols is a set of single characters, not a word to match whole. The strokes are drawn in list
// order, so a later one covers an earlier one where they cross.
struct GlyphRule {
  std::string_view symbols;
  std::vector<Stroke> strokes;
};

constexpr int plotColour = -1;

// The helpers fill Stroke by position. The extra 0 stands for e, which a line does not use, so
// that the colour lands in its own member; reordering Stroke's members means changing every
// helper.
Stroke L(float x1, float y1, float x2, float y2, int colour = plotColour) {
  return {Shape::line, x1, y1, x2, y2, 0, colour};
}
Stroke B(float x1, float y1, float x2, float y2) {
  return {Shape::box, x1, y1, x2, y2};
}
Stroke F(float x1, float y1, float x2, float y2, int colour = plotColour) {
  return {Shape::filled, x1, y1, x2, y2, 0, colour};
}
Stroke C(float dx, float dy, float r, int colour = plotColour) {
  return {Shape::circle, dx, dy, r, 0, 0, colour};
}
// Where from is larger than to, the arc passes through angle 0: 3.2 to 0 is the lower half of a
// circle, 0 to 3.2 the upper half.
Stroke A(float dx, float dy, float r, float from, float to, int colour = plotColour) {
  return {Shape::arc, dx, dy, r, from, to, colour};
}
Stroke P(float dx, float dy, int colour = plotColour) {
  return {Shape::point, dx, dy, 0, 0, 0, colour};
}
// Lets symbols share a rule but differ in some strokes: in the "=>b" rule the two small circles
// are drawn for all three, the bar for "=" and ">", and the lines for "b".
Stroke only(Stroke stroke, std::string_view symbols) {
  stroke.only = symbols;
  return stroke;
}

// One snowflake of the snow and sleet glyphs, centred at (fx, 0).
#define FLAKE(fx) \
  L(fx - 5, -5, fx + 5, 5), L(fx - 5, 5, fx + 5, -5), L(fx - 7, 0, fx + 7, 0), L(fx, -6, fx, 6)

// Stage 1, the body: the first rule whose list holds the symbol is drawn.
const std::array<GlyphRule, 27>& bodyRules() {
  // The array size must follow the list: one rule too many does not compile, while a size too
  // large leaves an empty rule that matches no symbol.
  static const std::array<GlyphRule, 27> rules = {{
      {"[]", {B(-6, -6, 6, 6)}},
      {"&}x", {L(0, -6, 8, 0), L(0, -6, -8, 0), L(0, 6, 8, 0), L(0, 6, -8, 0)}},
      {";", {L(0, -10, -5, 0), L(0, -10, 5, 0), L(0, -9, -4, 0), L(0, -9, 4, 0)}},
      {"#",
       {L(0, -6, 6, 6), L(0, -6, -6, 6), L(-6, 6, 8, -1), L(6, 6, -8, -1), L(-8, -1, 8, -1),
        P(0, 0)}},
      {"=>b",
       {only(L(-5, 4, -3, 0), "b"), only(L(-3, 0, 4, 0), "b"), only(L(5, 4, 5, -3), "b"),
        only(L(5, -3, 2, -3), "b"), only(F(-9, -1, 9, 2), "=>"), C(-5, 4, 3), C(5, 4, 3)}},
      {"'",
       {L(0, -2, -8, 2), L(0, -2, 8, 2), L(-8, 2, 8, 2), P(0, 0), L(0, -8, -2, 8), L(0, -8, 2, 8),
        L(-2, 8, 2, 8)}},
      {"B", {C(0, -10, 10), F(-4, 0, 4, 4), P(0, -5)}},
      {"Ys", {F(-8, 3, 8, 5), L(8, 5, 12, 3), L(8, 3, 12, 3)}},
      {"o", {C(0, 0, 8)}},
      {")", {A(0, 0, 8, 0, 3.2f)}},
      {"u", {A(0, 0, 8, 3.2f, 0)}},
      {"!", {F(-7, -5, -5, 5), F(-2, -5, 2, 5), F(5, -5, 7, 5)}},
      {",", {F(-7, 1, 7, 5), F(1, -5, 7, 5)}},
      {"+", {F(-3, -5, 3, 5), F(-7, -2, 7, 2)}},
      {"-", {L(0, -8, -7, -1), L(0, -8, 7, -1), B(-5, -2, 5, 4)}},
      {"@H", {A(-7, 0, 18, 0, 2.1f), A(5, -4, 18, 4.2f, 6.2f), A(5, 4, 18, 2.1f, 4.2f)}},
      {"`pT(",
       {A(3, -3, 14, 0, 3.1f), A(26, 0, 16, 0, 2.5f), A(-21, 0, 13, 0, 3.3f),
        A(8, -16, 18, 0, 2.7f), A(-12, -12, 10, 0.4f, 3.4f), L(-35, 2, 17, 2), L(-12, 0, 41, 0)}},
      {":",
       {F(-16, -3, 16, 0, colour::lightRed), F(-2, -22, 4, 0, colour::brown),
        C(-9, -8, 6, colour::brown), P(-9, -8, colour::brown), C(9, -6, 5, colour::brown),
        P(9, -6, colour::brown), C(0, -6, 6, colour::red), P(0, -6, colour::red),
        A(-20, -20, 30, 5.5f, 1, colour::yellow), A(20, -20, 26, 2.2f, 4, colour::yellow),
        A(-22, -14, 20, 5.5f, 1, colour::yellow), A(7, -16, 22, 2.2f, 4, colour::yellow),
        A(21, -14, 15, 2.2f, 4, colour::yellow), A(-3, -14, 17, 5.5f, 1, colour::yellow)}},
      {"\\", {L(0, -5, -7, 5), L(0, -5, 7, 5), L(-7, 5, 7, 5)}},
      {"%", {C(0, -3, 4), C(-4, 3, 4), C(4, 3, 4)}},
      {"z", {F(-7, -5, 7, -4), F(-7, -1, 7, 1), F(-7, 4, 7, 5)}},
      {"w",
       {A(0, 0, 10, 3.1f, 0), A(-20, 0, 10, 3.1f, 0), A(20, 0, 10, 3.1f, 0),
        A(-10, 10, 10, 3.1f, 0), A(-30, 10, 10, 3.1f, 0), A(10, 10, 10, 3.1f, 0),
        A(30, 10, 10, 3.1f, 0)}},
      {"$",
       {C(0, 0, 20, colour::yellow), L(-25, -20, -20, -15, colour::yellow),
        L(25, -20, 20, -15, colour::yellow), L(0, -27, 0, -20, colour::yellow)}},
      {"ag",
       {L(-10, -20, 10, 20, colour::lightRed), L(-10, -20, 10, -20, colour::lightRed),
        L(10, -20, -4, -10, colour::lightRed), P(-5, -15, colour::lightRed)}},
      {"*e", {FLAKE(0), FLAKE(25), FLAKE(-22)}},
      {"O", {B(-25, 10, 50, -20)}},
      {"Q", {C(0, 0, 4), C(0, 0, 8), C(0, 0, 16), C(0, 0, 32), C(0, 0, 64)}},
  }};
  return rules;
}

// Stage 2, decorations: every rule whose list holds the symbol is drawn, in this order.
const std::array<GlyphRule, 11>& decorationRules() {
  // A symbol may stand in several of these lists and in a body list as well. "Y" takes its body
  // strokes, then the first rule here, then the point of the "[&\Y" rule.
  static const std::array<GlyphRule, 11> rules = {{
      {"Y", {L(5, -8, 5, 3), L(5, -8, -6, 3)}},
      {"s", {F(-2, -1, 6, 3), L(8, 3, 2, -5)}},
      {"g",
       {L(-4, -10, 16, -10, colour::lightRed), L(16, -10, 0, 0, colour::lightRed),
        P(5, -5, colour::lightRed)}},
      {"$p",
       {A(0, 0, 20, 3.1f, 0, colour::yellow), L(-38, 0, -30, 0, colour::yellow),
        L(30, 0, 38, 0, colour::yellow), L(-25, 20, -20, 15, colour::yellow),
        L(25, 20, 20, 15, colour::yellow), L(0, 27, 0, 20, colour::yellow)}},
      {"\"eT",
       {L(-30, 8, -35, 15), L(-16, 8, -21, 15), L(-2, 8, -7, 15), L(12, 8, 7, 15), L(26, 8, 21, 15),
        L(40, 8, 35, 15)}},
      {"/@", {C(0, 0, 4), P(0, 0)}},
      {".]", {L(-5, -5, 5, 5), L(-5, 5, 5, -5)}},
      {"}", {L(-7, 0, 7, 0), L(0, -6, 0, 6)}},
      {"[&\\Y", {P(0, 0)}},
      {">", {C(0, -2, 4)}},
      {"_W", {C(0, 0, 8), P(0, 0)}},
  }};
  return rules;
}

#undef FLAKE

// Upper and lower case are different symbols: "B" and "b" have separate body rules, and "G" takes
// none of the strokes of "g".
bool lists(std::string_view symbols, char symbol) {
  return symbols.find(symbol) != std::string_view::npos;
}

void drawStroke(Screen& screen, const Stroke& s, char symbol, float x, float y, int plot) {
  if (!s.only.empty() && !lists(s.only, symbol)) return;
  // A stroke with a fixed colour ignores the caller's colour, so one glyph can mix both kinds.
  const int colour = s.colour == plotColour ? plot : s.colour;
  switch (s.shape) {
    case Shape::line:
      screen.line(x + s.a, y + s.b, x + s.c, y + s.d, colour);
      break;
    case Shape::box:
      screen.box(x + s.a, y + s.b, x + s.c, y + s.d, colour);
      break;
    case Shape::filled:
      screen.filledBox(x + s.a, y + s.b, x + s.c, y + s.d, colour);
      break;
    case Shape::circle:
      screen.circle(x + s.a, y + s.b, s.c, colour);
      break;
    case Shape::arc:
      // The screen takes the colour before the two angles, unlike the order of Stroke's members.
      screen.arc(x + s.a, y + s.b, s.c, colour, s.d, s.e);
      break;
    case Shape::point:
      screen.point(x + s.a, y + s.b, colour);
      break;
  }
}

void drawRule(Screen& screen, const GlyphRule& rule, char symbol, float x, float y, int colour) {
  for (const Stroke& stroke : rule.strokes) drawStroke(screen, stroke, symbol, x, y, colour);
}

// Stage 3: the grid-square circle of "G", the approximate-position circle of "?", else a dot.
void drawPositionMark(MapStore& store, char symbol, float x, float y) {
  Screen& screen = store.platform.screen();
  const int dotColour = screen.foreground() == colour::white ? colour::white : colour::red;
  const float range = store.view.rangeMiles;
  if (symbol == 'G') {
    if (range > 64) {
      const float r = 8192 / range;
      screen.circle(x + 0.6f * r, y - 0.2f * r, 1.5f * r, dotColour);
    }
  } else if (symbol == '?') {
    if (range > 4) {
      const float r = 512 / range;
      screen.circle(x + 0.7f * r, y - 0.05f * r, r, dotColour);
    }
  } else {
    screen.circle(x, y, 1, dotColour);
  }
}

// The rules a symbol takes, looked up once for every character: the first body rule that lists
// it (-1: none) and the decoration rules that list it (bit k: rule k).
struct GlyphChoice {
  int body = -1;
  std::uint32_t decorations = 0;
};

// Built on the first call and kept, so drawing a glyph needs no search through the lists. It
// stores rule positions, which stay valid because the rule arrays are constant.
const std::array<GlyphChoice, 256>& glyphChoices() {
  static const std::array<GlyphChoice, 256> choices = [] {
    std::array<GlyphChoice, 256> table{};
    // Each decoration rule needs its own bit in the 32-bit mask; a 33rd rule stops the build here
    // until the mask is widened.
    static_assert(std::tuple_size_v<std::decay_t<decltype(decorationRules())>> <= 32);
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int code = 0; code < 256; ++code) {
      const char symbol = static_cast<char>(code);
      GlyphChoice& choice = table[static_cast<std::size_t>(code)];
      const auto& body = bodyRules();
      for (std::size_t k = 0; k < body.size(); ++k) {
        if (lists(body[k].symbols, symbol)) {
          choice.body = static_cast<int>(k);
          // Stopping at the first match gives an earlier rule priority should a symbol ever be
          // listed twice.
          break;
        }
      }
      const auto& decorations = decorationRules();
      for (std::size_t k = 0; k < decorations.size(); ++k) {
        // No break here, since all matches count: "Y" is in rules 0 and 8, which gives 1 + 256 =
        // 257.
        if (lists(decorations[k].symbols, symbol)) choice.decorations |= 1u << k;
      }
    }
    return table;
  }();
  return choices;
}

}  // namespace

void drawGlyph(MapStore& store, char symbol, float x, float y, int colour) {
  Screen& screen = store.platform.screen();
  const GlyphChoice& choice = glyphChoices()[static_cast<unsigned char>(symbol)];
  if (choice.body >= 0) {
    drawRule(screen, bodyRules()[static_cast<std::size_t>(choice.body)], symbol, x, y, colour);
  }
  const auto& decorations = decorationRules();
  for (std::size_t k = 0; k < decorations.size(); ++k) {
    if (choice.decorations & (1u << k)) drawRule(screen, decorations[k], symbol, x, y, colour);
  }
  drawPositionMark(store, symbol, x, y);
}

// Letters of either case are looked up by their distance from "@": "c" becomes "C", 67 - 64 = 3,
// which gives "o". Any other character comes back unchanged.
char selectSymbol(char objectType) {
  // Must hold exactly 27 characters, one for each code from "@" to "Z"; the escaped backslash
  // counts as one. A shorter text would be read past its end.
  static constexpr std::string_view symbolByLetter = "@'[o#!:&)},+.]x/;-=s\\(>W%Yz";
  char key = objectType;
  if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  if (key >= '@' && key <= 'Z') return symbolByLetter[static_cast<std::size_t>(key - 64)];
  return objectType;
}

// The result's case matters, because the rule lists tell cases apart: key "K" gives "b", while key
// "B" falls through to the default and gives "B".
char weatherSymbol(char key) {
  char upper = key;
  if (upper >= 'a' && upper <= 'z') upper = static_cast<char>(upper - 'a' + 'A');
  switch (upper) {
    case 'A':
      return 'a';
    case 'C':
      return '(';
    case 'E':
      return 'e';
    case 'F':
      return 'w';
    case 'G':
      return 'g';
    case 'K':
      return 'b';
    case 'P':
      return 'p';
    case 'R':
      return '"';
    case 'S':
      return '*';
    case 'W':
      return '_';
    default:
      // Unlike selectSymbol, an unlisted letter comes back in upper case, so "q" gives "Q";
      // characters that are not letters pass through as they are.
      return upper;
  }
}

}  // namespace velt
