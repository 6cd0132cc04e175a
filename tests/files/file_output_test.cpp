// A save that fails says what failed, on row 23 until a key and on the terminal, and keeps the
// old file: every cause of the system, every kind of station file.
#include "files/file_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/configuration.h"
#include "app/main_loop.h"
#include "core/screen_names.h"
#include "decode/received_line_parser.h"
#include "files/backups.h"
#include "files/beacon_log.h"
#include "files/files_test_support.h"
#include "files/track_history.h"
#include "platform/ega_colours.h"
#include "ui/file_commands.h"

namespace velt::test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class SaveFailureTest : public FilesTest {
 protected:
  // The lines the program wrote on the terminal while run() ran.
  std::vector<std::string> terminalLines(const std::function<void()>& run) {
    CaptureStderr();
    run();
    return textLines(GetCapturedStderr());
  }
  std::string hostPath(const std::string& name) { return rig.home() + "/" + name; }
};

// The lower edge of the frame around row 23 (text rows are 14 pixels high on the EGA screen).
constexpr int row23FrameBottom = 23 * 14;

struct FailureCase {
  const char* name;
  int systemError;
  const char* reason;  // as the notice and the terminal say it
  int number;          // the error number left behind
};

// The control bytes a file holds other than its line ends.
std::string controlBytesIn(const std::string& contents) {
  std::string found;
  for (char c : contents) {
    if ((static_cast<unsigned char>(c) < 0x20 || c == 0x7F) && c != '\r' && c != '\n') {
      found += c;
    }
  }
  return found;
}

TEST_F(FilesTest, ControlBytesHeardOnTheAirReachNoFileAndTheRestOfTheTextDoes) {
  // Escape sequences that a terminal showing the file would run, a bell, DEL and byte 3, in a
  // beacon text, a position comment and a heard object.
  rig.openTnc();
  store().stations.stationRecord[0] = "N0CALL    211230 @211230/3853.00N/07702.00W-Own station";
  for (const char* line : {
           "N0EVL>VELT:\x1b]0;owned\x07\x1b[2J beacon\x7F\x03MYCALL EVIL",
           "N0EVL>VELT:!3853.30N/07703.00W-\x1b[31mred comment",
           "N0EVL>VELT:EVIL\x03    *211230/3854.00N/07704.00W.\x03MYCALL EVIL",
       }) {
    rig.feedTnc(std::string(line) + "\r");
    processReceivedLines(store());
  }
  store().track.forcedSave = true;
  writeBeaconLog(store());
  store().track.forcedSave = true;
  saveTrackHistory(store());
  ASSERT_TRUE(writeBackup(store(), "AIR.BK"));
  // The lines reached the lists: a log line, a track record and the two stations are written.
  ASSERT_TRUE(rig.fileExists("LOGS/BL211230.LOG"));
  ASSERT_TRUE(rig.fileExists("HSTS/TK211230.HST"));
  ASSERT_GE(readBackup(fileLines("BAKS/AIR.BK")).stationCount, 2);
  for (const char* name : {"LOGS/BL211230.LOG", "HSTS/TK211230.HST", "BAKS/AIR.BK"}) {
    SCOPED_TRACE(name);
    const std::string contents = rig.readFile(name);
    EXPECT_EQ(controlBytesIn(contents), "") << contents;
  }
  // Each control byte stands as a dot: the columns stay where they were.
  EXPECT_NE(rig.readFile("LOGS/BL211230.LOG").find(".]0;owned..[2J beacon..MYCALL EVIL"),
            std::string::npos)
      << rig.readFile("LOGS/BL211230.LOG");
  EXPECT_NE(rig.readFile("HSTS/TK211230.HST").find("-.[31mred comment"), std::string::npos)
      << rig.readFile("HSTS/TK211230.HST");
  EXPECT_NE(rig.readFile("BAKS/AIR.BK").find("EVIL.     211230 *211230/3854.00N/07704.00W..MYCALL"),
            std::string::npos)
      << rig.readFile("BAKS/AIR.BK");
}

TEST_F(SaveFailureTest, EachCauseIsSaidOnRow23AndOnTheTerminalAndTheOldFileStays) {
  const FailureCase cases[] = {
      {"full", ENOSPC, "the disk is full", 57},
      {"quota", EDQUOT, "the disk quota is used up", 57},
      {"readOnlyDisk", EROFS, "the disk is read-only", 57},
      {"readOnlyFolder", EACCES, "the folder is read-only", 57},
      {"missingFolder", ENOENT, "the folder is missing", 76},
      {"other", EIO, std::strerror(EIO), 57},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    rig.writeFile("BAKS/OLD.BK", "the old backup\r\n");
    rig.platform().files().failNextWrite(c.systemError);
    bool saved = true;
    const std::vector<std::string> lines =
        terminalLines([&] { saved = writeStationFile(store(), "BAKS\\OLD.BK", "new\r\n"); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(rig.readFile("BAKS/OLD.BK"), "the old backup\r\n");
    EXPECT_EQ(folderNames("BAKS"), std::vector<std::string>{"OLD.BK"});  // no temporary left
    const std::string said = std::string("*** BAKS\\OLD.BK NOT SAVED: ") + c.reason;
    EXPECT_EQ(rig.text(23, 1, static_cast<int>(said.size()) + 15), said + "; old file kept");
    EXPECT_EQ(rig.pixel(320, row23FrameBottom), colour::warningFrame);
    EXPECT_EQ(lines, std::vector<std::string>{"velt: " + hostPath("BAKS/OLD.BK") + " not saved: " +
                                              c.reason + " (the old file is kept)"});
    // The number itself is shown nowhere (its readers only ask whether it is 0).
    EXPECT_EQ(store().trap.lastErrorNumber, c.number);
    // The error trap's own words for a missing folder stay as they were.
    if (c.number == 76) {
      EXPECT_EQ(rig.text(1, 60, 21), "ERROR! Check your VEL");
    }
    dismissSaveNotice(store());
  }
  // Without an old file there is none to keep, and the notice does not claim one.
  rig.platform().files().failNextWrite(ENOSPC);
  EXPECT_FALSE(writeStationFile(store(), "BAKS\\NEW.BK", "new\r\n"));
  EXPECT_EQ(rig.text(23, 1, 44), "*** BAKS\\NEW.BK NOT SAVED: the disk is full ");
  EXPECT_FALSE(rig.fileExists("BAKS/NEW.BK"));
}

TEST_F(SaveFailureTest, AReadOnlyFileIsNotReplaced) {
  rig.writeFile("BAKS/KEEP.BK", "kept\r\n");
  const std::string path = hostPath("BAKS/KEEP.BK");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const std::vector<std::string> lines =
      terminalLines([&] { EXPECT_FALSE(writeStationFile(store(), "BAKS\\KEEP.BK", "new\r\n")); });
  EXPECT_EQ(rig.readFile("BAKS/KEEP.BK"), "kept\r\n");
  EXPECT_EQ(rig.text(23, 1, 64),
            "*** BAKS\\KEEP.BK NOT SAVED: the file is read-only; old file kept");
  EXPECT_EQ(lines, std::vector<std::string>{"velt: " + path +
                                            " not saved: the file is read-only (the old file is "
                                            "kept)"});
}

// Every file the station writes takes the one path: the configuration, the backup, the beacon
// log and the track history.
TEST_F(SaveFailureTest, EveryKindOfStationFileSaysSo) {
  struct Writer {
    const char* file;  // in the station directory, as written
    std::function<void()> save;
  };
  logLine(store(), "a log line");
  store().track.trackCount = 1;
  store().track.trackRecords[1] = "ST01      211230 track record";
  const Writer writers[] = {
      {"\\CFIG501.VLT",
       [&] {
         rig.typeKeys("{Enter}");  // the extension question
         saveConfiguration(store());
       }},
      {"BAKS\\KEEP.BK",
       [&] {
         rig.typeKeys("{Enter}");  // the name question
         saveBackupAs(store(), "KEEP.BK");
       }},
      {"LOGS\\BL211230.LOG",
       [&] {
         store().track.forcedSave = true;
         writeBeaconLog(store());
       }},
      {"HSTS\\TK211230.HST",
       [&] {
         store().track.forcedSave = true;
         saveTrackHistory(store());
       }},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.file);
    dismissSaveNotice(store());
    rig.platform().files().failNextWrite(ENOSPC);
    const std::vector<std::string> lines = terminalLines(writer.save);
    const std::string said = "*** " + std::string(writer.file) + " NOT SAVED: the disk is full";
    EXPECT_EQ(rig.text(23, 1, static_cast<int>(said.size())), said);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" not saved: the disk is full"), std::string::npos) << lines[0];
  }
  // The configuration notice stands in place of " Saving Config to ...": nothing looks saved.
  EXPECT_FALSE(rig.fileExists("CFIG501.VLT"));
}

TEST_F(SaveFailureTest, TheNoticeStaysOnTheMapUntilAKey) {
  store().program.screenName = screen_name::map;
  rig.writeFile("LOGS/BL211230.LOG", "old\r\n");
  rig.platform().files().failNextWrite(ENOSPC);
  std::vector<std::string> lines =
      terminalLines([&] { writeStationFile(store(), "LOGS\\BL211230.LOG", "new\r\n"); });
  EXPECT_EQ(lines.size(), 1u);
  const std::string notice = rig.text(23, 1, 79);
  // A redraw of row 23 does not take it away: the next pass of the main loop draws it again.
  Screen& screen = rig.screen();
  screen.locate(23, 1);
  screen.print(std::string(80, ' '), false);
  rig.pass();
  EXPECT_EQ(rig.text(23, 1, 79), notice);
  // The same failure again while the notice is up is not written on the terminal again.
  rig.platform().files().failNextWrite(ENOSPC);
  lines = terminalLines([&] { writeStationFile(store(), "LOGS\\BL211231.LOG", "new\r\n"); });
  EXPECT_TRUE(lines.empty());
  // A key takes it down, and does nothing else: the heard log it would show stays away, and the
  // rest of the screen stays as it was. The next pass does not draw the notice again.
  const auto otherRows = [&] {
    std::string rows;
    for (int row = 1; row <= 25; ++row) rows += row == 23 ? "\n" : rig.row(row) + "\n";
    return rows;
  };
  const std::string before = otherRows();
  rig.typeKeys("H");
  rig.pass();
  EXPECT_EQ(rig.row(23), std::string(80, ' '));
  EXPECT_EQ(otherRows(), before);
  rig.pass();
  EXPECT_EQ(rig.row(23), std::string(80, ' '));
  // Once taken down, the next failure is said again.
  rig.platform().files().failNextWrite(ENOSPC);
  lines = terminalLines([&] { writeStationFile(store(), "LOGS\\BL211232.LOG", "new\r\n"); });
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SaveFailureTest, FilesFailingInTurnAreEachSaidOnceForEachReason) {
  // A full disk: the beacon log and the track history fail in turn, minute after minute.
  store().program.screenName = screen_name::map;
  const auto failTwice = [&](int minute, int systemError) {
    const std::string stamp = std::to_string(211200 + minute);
    rig.platform().files().failNextWrite(systemError);
    writeStationFile(store(), "LOGS\\BL" + stamp + ".LOG", "log\r\n", FileSync::system);
    rig.platform().files().failNextWrite(systemError);
    writeStationFile(store(), "HSTS\\TK" + stamp + ".HST", "track\r\n", FileSync::system);
  };
  std::vector<std::string> lines = terminalLines([&] {
    for (int minute = 0; minute < 30; ++minute) failTwice(minute, ENOSPC);
  });
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("BL211200.LOG not saved: the disk is full"), std::string::npos);
  EXPECT_NE(lines[1].find("TK211200.HST not saved: the disk is full"), std::string::npos);
  // Another reason is news; so is a failure after a write into that folder went through.
  lines = terminalLines([&] {
    failTwice(30, EIO);
    failTwice(31, EIO);
    EXPECT_TRUE(writeStationFile(store(), "LOGS\\BL211232.LOG", "log\r\n", FileSync::system));
    failTwice(33, EIO);
  });
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("BL211230.LOG not saved: " + std::string(std::strerror(EIO))),
            std::string::npos);
  EXPECT_NE(lines[1].find("TK211230.HST"), std::string::npos);
  EXPECT_NE(lines[2].find("BL211233.LOG"), std::string::npos);
}

}  // namespace
}  // namespace velt::test
