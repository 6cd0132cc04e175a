// Typed position entry on the prompt row.
#include "ui/position_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "support/rig.h"

namespace velt {
namespace {

TEST(EnterPosition, UpperCasesTheAnswers) {
  test::Rig rig({.keys = "3859.12n{Enter}07712.34w{Enter}"});
  rig.store().settings.ownPositionUnset = true;
  enterPosition(rig.store());
  EXPECT_EQ(rig.store().geo.cursorPosition, "/3859.12N/07712.34W");
  EXPECT_FALSE(rig.store().settings.ownPositionUnset);
}

TEST(EnterPosition, TwoEmptyAnswersCancel) {
  test::Rig rig({.keys = "{Enter}{Enter}"});
  rig.store().settings.ownPositionUnset = true;
  enterPosition(rig.store());
  EXPECT_EQ(rig.store().geo.cursorPosition, "//");
  EXPECT_FALSE(rig.store().settings.ownPositionUnset);
}

TEST(EnterPosition, WrongLengthAsksAgainAfterRedoFromStart) {
  test::Rig rig({.keys = "3859.1N{Enter}07712.34W{Enter}3859.12N{Enter}07712.34W{Enter}"});
  enterPosition(rig.store());
  EXPECT_EQ(rig.store().geo.cursorPosition, "/3859.12N/07712.34W");
  EXPECT_EQ(rig.text(22, 1, 18), "Redo from start...");
}

TEST(EnterPosition, AsksOnThePromptRow) {
  test::Rig rig({.keys = "{Enter}{Enter}"});
  enterPosition(rig.store());
  // The cancelled entry leaves the cleared prompt row with its light-cyan frame.
  EXPECT_EQ(rig.row(23), std::string(80, ' '));
  EXPECT_EQ(rig.pixel(0, 14 * 22 - 1), 11);
}

}  // namespace
}  // namespace velt
