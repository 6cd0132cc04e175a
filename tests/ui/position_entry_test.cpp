// Typed position entry on the prompt row, as INPUT POSNs "I" (an object at a typed position) asks
// it: the position typed shows in the new object's record on row 24.
#include "ui/position_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

constexpr const char* qthHint = "Move cursor to your  QTH with";

// A new station on the area map: its own position not yet given, so the map asks for it.
void showNewStationMap(Rig& rig) {
  rig.store().settings.ownPositionUnset = true;
  showAreaMap(rig);
  ASSERT_EQ(rig.text(3, 51, 29), qthHint);
}

// Types the answers to the position questions of INPUT POSNs "I", names the object "OBJ" and
// leaves its dialog with "n" at the PosCor question; Space then shows the map again. Returns the
// position of the object's record as row 24 shows it at the course question (its columns 25-43,
// from row column 30 after "POS: "). The screen at the name question is the photograph "name".
std::string typedPosition(Rig& rig, const std::string& answers) {
  press(rig, "II" + answers + shot(rig, "name") + "OBJ{Enter}{Enter}" + shot(rig, "course") +
                 "{Enter}{Enter}{Enter}{Enter}n{Enter} ");
  EXPECT_EQ(photo(rig, "name").row(23).substr(1, 36), "Enter callsign or object name to add");
  return photo(rig, "course").row(24).substr(29, 19);
}

TEST(EnterPosition, UpperCasesTheAnswers) {
  Rig rig;
  showNewStationMap(rig);
  EXPECT_EQ(typedPosition(rig, "3859.12n{Enter}07712.34w{Enter}"), "/3859.12N/07712.34W");
  EXPECT_EQ(rig.row(3).find(qthHint), std::string::npos) << "a position was given";
}

TEST(EnterPosition, TwoEmptyAnswersCancel) {
  Rig rig;
  showNewStationMap(rig);
  // No position: the next key is a command again (Space shows the map), no object is named.
  press(rig, "II{Enter}{Enter}" + shot(rig, "after") + " ");
  EXPECT_EQ(photo(rig, "after").row(23), std::string(80, ' '));
  EXPECT_EQ(rig.row(3).find(qthHint), std::string::npos) << "the question was answered";
}

TEST(EnterPosition, WrongLengthAsksAgainAfterRedoFromStart) {
  Rig rig;
  showAreaMap(rig);
  EXPECT_EQ(typedPosition(rig, "3859.1N{Enter}07712.34W{Enter}3859.12N{Enter}07712.34W{Enter}"),
            "/3859.12N/07712.34W");
  EXPECT_EQ(photo(rig, "name").row(22).substr(0, 18), "Redo from start...");
}

TEST(EnterPosition, AsksOnThePromptRow) {
  test::Rig rig({.keys = "{Enter}{Enter}"});
  enterPosition(rig.store());
  // The cancelled entry leaves the cleared prompt row with its light-cyan frame.
  EXPECT_EQ(rig.row(23), std::string(80, ' '));
  // Row 23 begins at y = 14 * 22 = 308, so the frame's upper line lies one pixel above it.
  EXPECT_EQ(rig.pixel(0, 14 * 22 - 1), 11);
}

}  // namespace
}  // namespace velt::test
