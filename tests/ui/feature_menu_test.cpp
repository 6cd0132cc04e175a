// Tests of the feature selection menu of MAP CMDS, as the operator uses it.
#include "ui/feature_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/data_store.h"
#include "platform/ega_colours.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

TEST(FeatureMenu, AllSwitchesTheLayersOnTogetherAndOffWithoutTheMarks) {
  Rig rig;
  showAreaMap(rig);
  DataStore& store = rig.store();
  DisplayToggles& t = store.toggles;
  // Boundaries and calls off one by one, and dim on.
  press(rig, "MFB");
  press(rig, "MFC");
  press(rig, "MFD");
  EXPECT_FALSE(t.boundaries);
  EXPECT_FALSE(t.calls);
  EXPECT_TRUE(t.dim);
  EXPECT_EQ(rig.text(1, 18, 20), " Features OFF = B C ");

  press(rig, "MFA");  // the vectors go off, and labels, roads and water with them
  EXPECT_FALSE(t.mapVectors);
  EXPECT_FALSE(t.labels || t.roads || t.water);
  EXPECT_FALSE(t.boundaries || t.calls);
  EXPECT_TRUE(t.headingDf);
  EXPECT_EQ(rig.text(1, 18, 28), " Features OFF = A B C L R W ");

  press(rig, "MFA");  // on again: every layer and mark on, dim off
  EXPECT_TRUE(t.mapVectors && t.boundaries && t.calls && t.headingDf && t.labels && t.roads &&
              t.water);
  EXPECT_FALSE(t.dim);
  EXPECT_EQ(rig.text(1, 18, 16), std::string(16, ' '));
}

TEST(FeatureMenu, EachLetterSwitchesItsToggle) {
  // legend: letter, the toggle it switches
  const struct {
    char letter;
    bool DisplayToggles::*toggle;
  } cases[] = {{'B', &DisplayToggles::boundaries}, {'C', &DisplayToggles::calls},
               {'D', &DisplayToggles::dim},        {'H', &DisplayToggles::headingDf},
               {'L', &DisplayToggles::labels},     {'R', &DisplayToggles::roads},
               {'W', &DisplayToggles::water}};
  for (const auto& c : cases) {
    Rig rig;
    showAreaMap(rig);
    DisplayToggles& t = rig.store().toggles;
    const bool before = t.*c.toggle;
    press(rig, std::string("MF") + c.letter);
    EXPECT_NE(t.*c.toggle, before) << c.letter;
    press(rig, std::string("MF") + c.letter);
    EXPECT_EQ(t.*c.toggle, before) << c.letter;
  }
}

// The colours in the cell of a text row and column.
std::set<int> coloursOfCell(const Rig& rig, int row, int column) {
  std::set<int> colours;
  for (int y = (row - 1) * 14; y < row * 14; ++y) {
    for (int x = (column - 1) * 8; x < column * 8; ++x) colours.insert(rig.pixel(x, y));
  }
  return colours;
}

TEST(FeatureMenu, TintWritesTextDarkGreyOnWhite) {
  Rig rig;
  showAreaMap(rig);
  press(rig, "MFT");
  // The map drawn again writes its place names dark grey on white.
  EXPECT_EQ(rig.text(4, 31, 9), "Northtown");
  EXPECT_EQ(coloursOfCell(rig, 4, 31), (std::set<int>{colour::darkGrey, colour::white}));
  EXPECT_EQ(coloursOfCell(rig, 12, 29), (std::set<int>{colour::darkGrey, colour::white}));
  EXPECT_EQ(rig.screen().foreground(), colour::darkGrey);
  EXPECT_EQ(rig.screen().background(), colour::white);
  press(rig, "MFT");
  EXPECT_EQ(coloursOfCell(rig, 4, 31), (std::set<int>{colour::black, colour::white}));
  EXPECT_EQ(rig.screen().foreground(), colour::white);
  EXPECT_EQ(rig.screen().background(), colour::black);
}

TEST(FeatureMenu, ThePromptWaitsOnRow25AndNoAnswerChangesNothing) {
  Rig rig;
  showAreaMap(rig);
  const DisplayToggles before = rig.store().toggles;
  press(rig, "MF" + shot(rig, "menu") + "{Enter}");
  const Photo menu = photo(rig, "menu");
  EXPECT_NE(menu.row(25).find(featureMenuPrompt), std::string::npos) << menu.row(25);
  const DisplayToggles& after = rig.store().toggles;
  EXPECT_EQ(after.mapVectors, before.mapVectors);
  EXPECT_EQ(after.boundaries, before.boundaries);
  EXPECT_EQ(rig.row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace velt::test
