// The TNC set-up as the TNC receives it: both families, both bands, the date's report forms, the
// WIDE comment, and the unproto path read back from the TNC.
#include "decode/tnc_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "support/rig.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::press;
using test::Rig;
using test::RigOptions;

// The alias on the settings line that Tab shows on row 23: the word after "MYAlias=".
std::string aliasShown(Rig& rig) {
  press(rig, "{Tab}");
  const std::string row = rig.row(23);
  const std::size_t from = row.find("MYAlias=");
  if (from == std::string::npos) return "no alias on row 23: " + row;
  return row.substr(from + 8, row.find(' ', from + 8) - from - 8);
}

constexpr const char* commonPart =
    "Echo off\rFLow off\rPACLen 128\rMSTamp off\rMRPT ON\rHEA off\rDIGi on\rB E 0\r";

// Legend: TNC family, band, path, and the bytes the TNC receives.
struct SetupCase {
  const char* name;
  bool aea;
  bool hf;
  const char* path;
  std::string bytes;
  const char* alias;
};

class Setups : public ::testing::TestWithParam<SetupCase> {};

TEST_P(Setups, SendTheSequenceOfTheirFamilyAndBand) {
  const SetupCase& c = GetParam();
  Rig rig;
  rig.openTnc();
  rig.store().settings.aeaTnc = c.aea;
  rig.store().settings.hf = c.hf;
  rig.store().settings.unprotoPath = c.path;
  const double start = rig.runSeconds();
  initTnc(rig.store());
  EXPECT_EQ(rig.sentToTnc(), c.bytes);
  if (c.aea) {
    EXPECT_GE(rig.runSeconds() - start, 1.2) << "the AEA TNC is given time to wake";
  }
  EXPECT_EQ(rig.text(1, 60, 21), std::string(21, ' '));
  EXPECT_EQ(aliasShown(rig), c.alias);
}

INSTANTIATE_TEST_SUITE_P(
    TncSetup, Setups,
    ::testing::Values(
        SetupCase{"taprVhf", false, false, "RELAY",
                  std::string("\x03SCR 0\rLFadd off\rAUTOLF off\rMCOM off\rMON ON\r") + commonPart +
                      "UN VELT via RELAY\rMYA RELAY\rconv\r",
                  "RELAY"},
        SetupCase{"aeaVhf", true, false, "RELAY,WIDE",
                  std::string("\x03\x03\x03"
                              "ALFP off\rACRD 0\rALFD off\rMON 1\r") +
                      commonPart + "UN VELT via RELAY,WIDE\rMYA RELAY\rconv\r",
                  "RELAY"},
        SetupCase{"taprHf", false, true, "NONE",
                  std::string("\x03SCR 0\rLFadd off\rAUTOLF off\rMCOM off\rMON ON\r") + commonPart +
                      "UN VELT via NONE\rMAX 1\rAX25 off\rTXD 50\rMYA echo\rconv\r",
                  "ECHO"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TncSetup, TheDateChoosesTheReportForms) {
  // Legend: the PC date (month-day-year) and whether the newer forms are used.
  const struct {
    const char* date;
    bool newFormat;
  } cases[] = {{"07-31-2024", false}, {"08-01-2024", true}, {"12-25-2020", true},
               {"01-01-2025", true},  {"06-15-2029", true}, {"03-21-2024", false}};
  for (const auto& c : cases) EXPECT_EQ(newFormatForDate(c.date), c.newFormat) << c.date;
  // After a set-up on such a date, the beacon text left for the TNC by a changed position takes
  // the newer form: "BT /" and the report without its type character.
  RigOptions options;
  options.clockStart = "2024-09-02 12:00:00";
  options.ownTransmissions = true;
  Rig rig(options);
  rig.openTnc();
  rig.store().stations.stationRecord[0] = "K1ABC     021200 @021200/4903.50N/07201.75W-Home QTH";
  initTnc(rig.store());
  rig.runFor(6);
  rig.takeSentToTnc();
  rig.store().schedule.nextStatusTime = rig.clock();
  rig.runFor(12);
  const std::string sent = rig.takeSentToTnc();
  EXPECT_NE(sent.find("\rBT /021200/4903.50N/07201.75W-Home QTH\r"), std::string::npos) << sent;
}

TEST(TncSetup, AWideCommentNoLongerHoldsAfterTheSetUp) {
  Rig rig;
  rig.store().stations.stationRecord[0] =
      "K1ABC     211530 @211530/4903.50N/07201.75W-wide area VELT digi";
  initTnc(rig.store());
  EXPECT_EQ(rig.store().stations.stationRecord[0].columns(45, 60), ".... area VELT d");
  rig.store().stations.stationRecord[0].setColumns(45, "Home QTH");
  initTnc(rig.store());
  EXPECT_EQ(rig.store().stations.stationRecord[0].columns(45, 52), "Home QTH");
}

TEST(TncSetup, ThePathIsWhatTheTncReportsAfterVia) {
  // Legend: what the TNC answers to "UN", and the path the station then keeps.
  const struct {
    const char* answer;
    const char* path;
  } cases[] = {
      {"UNPROTO  VELT VIA RELAY,WIDE\r\ncmd:", "RELAY,WIDE"},
      {"cmd:UNPROTO  VELT via N2GH-3\r\ncmd:", "N2GH-3"},
      {"?EH\r\ncmd:", "RELAY"},            // an error: the path stays
      {"UNPROTO  VELT\r\ncmd:", "RELAY"},  // no digipeaters reported: the path stays
      {"", "RELAY"},                       // no answer within the second
      // A line feed or another control character in the path never reaches the configuration
      // file: kept, a line feed split the path's line at the next save, and every line after it
      // was read one line late. From a TNC not yet heard ending a line with CR, a line feed ends
      // the line, as CR does; a control character is line noise and the path stays.
      {"UNPROTO  VELT VIA REL\nWIDE\r\ncmd:", "REL"},
      {"UNPROTO  VELT VIA RELAY,\x1bWIDE\r\ncmd:", "RELAY"},
      // An answer cut short after "VIA" threw out of the reader and ended the program.
      {"UNPROTO  VELT VIA", "RELAY"},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.openTnc();
    rig.tnc().onWrite([&](std::string_view bytes) {
      if (bytes == "UN \r") rig.tnc().send(c.answer);
    });
    readUnprotoPath(rig.store());
    const bool kept = std::string(c.path) == "RELAY";  // the path the station had
    EXPECT_EQ(rig.text(1, 17, 28) == " *TNC reported no VIA path* ", kept) << c.answer;
    // The path the station keeps, on the status line that Tab shows.
    press(rig, "{Tab}");
    EXPECT_EQ(test::unprotoPathShown(rig), c.path) << c.answer;
  }
}

}  // namespace
}  // namespace velt
