// The operator's dialogs of the TNC set-up: the unproto path entry, the CONTROLS band change, the
// WIDE alias and the quit that hands the TNC back.
#include "ui/tnc_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error_trap.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::press;
using test::Rig;
using test::showAreaMap;

// A TNC that keeps an unproto path, reports it to "UN" and takes a new one from "UNPROTO".
struct PathTnc {
  // The callback keeps pointers to this object and the rig, so a PathTnc must stay where it was
  // built for as long as the program writes to the TNC.
  explicit PathTnc(Rig& rig, std::string first) : path(std::move(first)) {
    rig.tnc().onWrite([this, &rig](std::string_view bytes) {
      const std::string text(bytes);
      // The comparison is with the whole write, so the query has to arrive in one piece.
      if (text == "UN \r") rig.tnc().send("UNPROTO  VELT VIA " + path + "\r\ncmd:");
      const std::string set = "UNPROTO VELT VIA ";
      // Takes what lies between the 17-character command and the closing return: for "UNPROTO VELT
      // VIA RELAY,WIDE\r" that is 28 - 17 - 1 = 10 characters.
      if (text.rfind(set, 0) == 0) path = text.substr(set.size(), text.size() - set.size() - 1);
    });
  }
  std::string path;
};

// The TNC's alias as the settings line shows it after Tab: the text after "MYAlias=" to the blank.
std::string aliasShown(Rig& rig) {
  press(rig, "{Tab}");
  const std::string row = rig.row(23);
  const std::string label = "| MYAlias=";
  const std::size_t start = row.find(label);
  if (start == std::string::npos) return "no alias on row 23: " + row;
  const std::size_t from = start + label.size();
  return row.substr(from, row.find(' ', from) - from);
}

TEST(UnprotoPath, ShowsWhatTheTncReportsAndKeepsWhatItAccepted) {
  Rig rig;
  showAreaMap(rig);
  rig.openTnc();
  PathTnc tnc(rig, "RELAY");
  rig.store().settings.unprotoPath = "WIDE";  // the TNC knows better
  rig.typeKeys(test::shot(rig, "asked") + "RELAY,WIDE{Enter}");
  enterUnprotoPath(rig.store());
  const std::string asked = rig.readFile("asked.txt");
  EXPECT_NE(asked.find("Current path is via RELAY.  Enter new path (or CR)? "), std::string::npos)
      << asked;
  EXPECT_EQ(tnc.path, "RELAY,WIDE");
  EXPECT_EQ(test::unprotoPathShown(rig), "RELAY,WIDE");
  const std::string sent = rig.sentToTnc();
  EXPECT_EQ(sent.substr(0, 5), "\x03UN \r");
  EXPECT_EQ(sent.substr(sent.size() - 5), "conv\r");
  EXPECT_NE(sent.find("UNPROTO VELT VIA RELAY,WIDE\rUN \r"), std::string::npos);

  // An empty answer leaves the path alone.
  rig.takeSentToTnc();
  rig.typeKeys("{Enter}");
  enterUnprotoPath(rig.store());
  EXPECT_EQ(rig.takeSentToTnc(), "\x03UN \rconv\r");
  EXPECT_EQ(test::unprotoPathShown(rig), "RELAY,WIDE");
}

TEST(UnprotoPath, TheBandChangeSendsTheWholeSetUpWithTheOtherPath) {
  Rig rig;
  showAreaMap(rig);
  rig.openTnc();
  press(rig, "CH");
  EXPECT_EQ(test::unprotoPathShown(rig), "NONE");
  std::string sent = rig.takeSentToTnc();
  EXPECT_NE(sent.find("UN VELT via NONE\rMAX 1\rAX25 off\rTXD 50\rMYA echo\rconv\r"),
            std::string::npos)
      << sent;
  press(rig, "CV");
  EXPECT_EQ(test::unprotoPathShown(rig), "RELAY");
  sent = rig.takeSentToTnc();
  EXPECT_NE(sent.find("UN VELT via RELAY\rMYA RELAY\rconv\r"), std::string::npos) << sent;
  EXPECT_EQ(aliasShown(rig), "RELAY");
}

TEST(WideAlias, YesMakesTheTncAWideDigipeaterAndAnythingElseNot) {
  Rig rig;
  rig.openTnc();
  rig.store().stations.stationRecord[0] = "K1ABC     211530 @211530/4903.50N/07201.75W-Home";
  rig.typeKeys("n");
  setWideAlias(rig.store());
  EXPECT_EQ(rig.sentToTnc(), "");
  EXPECT_NE(rig.row(18).find("PROCEED (Y/N) WITH SETTING THIS STATION TO ALIAS OF WIDE? (N)"),
            std::string::npos);
  rig.typeKeys("y");
  setWideAlias(rig.store());
  EXPECT_EQ(rig.sentToTnc(), "\x03MYA WIDE\rconv\r");
  EXPECT_EQ(rig.text(20, 2, 18), "YOU ARE NOW WIDE! ");
  EXPECT_EQ(rig.pixel(0, 5), colour::yellow);
  EXPECT_EQ(aliasShown(rig), "WIDE");
  // The own record's comment, as the position list shows it.
  press(rig, "P");
  EXPECT_EQ(rig.text(6, 45, 35), "WIDE area VELT digi (manually set) ");
}

// Runs the quit with the keys given; returns the exit status, or -1 when the program went on.
int quit(Rig& rig, const std::string& keys) {
  // quitWithRestore ends the program by throwing ProgramExit. Catching it here lets the test go on
  // and look at the files and the screen; -1 cannot be mistaken for the normal status 0.
  rig.typeKeys(keys);
  try {
    quitWithRestore(rig.store());
  } catch (const ProgramExit& exit) {
    return exit.exitCode;
  }
  return -1;
}

TEST(Quit, QThenQRestoresTheTncSavesTheBackupAndEnds) {
  Rig rig;
  rig.openTnc();
  rig.writeFile("BAKS/README", "");
  rig.writeFile("RESTORE.TNC", "; the operator's own TNC settings\r\nECHO ON\r\nMON ON\r\n");
  rig.store().settings.unprotoPath = "RELAY,GATE";
  // A small q serves as well as a capital. The shots are taken while the first key and then the
  // beacon answer are awaited; the empty beacon answer accepts the 20 minutes offered.
  EXPECT_EQ(
      quit(rig, test::shot(rig, "asked") + "q" + test::shot(rig, "beacon") + "{Enter}{Enter}"), 0);
  const std::string asked = rig.readFile("asked.txt");
  EXPECT_NE(asked.find(" Hit RETURN to go back to program.  Hit Q to quit.."), std::string::npos);
  EXPECT_NE(asked.find("BACKUP.BK"), std::string::npos);
  const std::string beacon = rig.readFile("beacon.txt");
  EXPECT_NE(beacon.find("VELT has enabled your TNC BEACON (with your position) every 20 mins"),
            std::string::npos);
  // B E counts in units of 10 seconds, so 120 is 20 minutes. Of the path RELAY,GATE only RELAY is
  // sent. The lines of RESTORE.TNC follow without the comment line, and the line feed setting
  // comes last. The literal is split after \x03 because B is a hexadecimal digit and would
  // otherwise be read as part of the escape.
  EXPECT_EQ(rig.sentToTnc(),
            "\x03"
            "B E 120\rUN VELT VIA RELAY\rECHO ON\rMON ON\rAUTOLF ON\r\n");
  EXPECT_TRUE(rig.fileExists("BAKS/BACKUP.BK"));
  EXPECT_NE(rig.screenText().find(" VELT  has modified the following TNC parameters:"),
            std::string::npos);
}

// Resuming must leave the TNC as it is, so not one byte may have been sent.
TEST(Quit, AnyOtherKeyResumesProcessing) {
  Rig rig;
  rig.openTnc();
  EXPECT_EQ(quit(rig, "x"), -1);
  EXPECT_EQ(rig.sentToTnc(), "");
  EXPECT_EQ(rig.text(1, 1, 30), "VELT HAS RESUMED PROCESSING...");
  EXPECT_EQ(rig.text(23, 1, 26), "Enter next VELT command...");
}

// None of the three files stops the quit: the beacon command, the line feed command and the backup
// come in each case. A file with only a comment sends nothing of its own, and the test expects no
// particular message for it. The answer 0 gives B E 0, and aeaTnc changes AUTOLF to ALFD.
TEST(Quit, AMissingOrEmptyRestoreFileIsSaidAndTheQuitCompletes) {
  // Legend: the restore file (none when null), and the message on row 21.
  const struct {
    const char* contents;
    const char* message;
  } cases[] = {{nullptr, "File RESTORE.TNC not found!..."},
               {"", "File RESTORE.TNC is empty!..."},
               {"; only the comment\r\n", nullptr}};
  for (const auto& c : cases) {
    Rig rig;
    rig.openTnc();
    rig.store().settings.aeaTnc = true;
    rig.writeFile("BAKS/README", "");
    if (c.contents != nullptr) rig.writeFile("RESTORE.TNC", c.contents);
    EXPECT_EQ(quit(rig, "Q0{Enter}{Enter}"), 0);
    EXPECT_EQ(rig.sentToTnc(),
              "\x03"
              "B E 0\rALFD ON\r\n");
    if (c.message != nullptr) {
      // Cut to the length of the message, since the shorter one leaves a further character of the
      // row in the 30 read.
      EXPECT_EQ(rig.text(21, 2, 30).substr(0, std::string(c.message).size()), c.message);
    }
    EXPECT_TRUE(rig.fileExists("BAKS/BACKUP.BK"));
  }
}

}  // namespace
}  // namespace velt
