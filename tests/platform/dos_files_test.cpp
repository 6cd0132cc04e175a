// DOS file names in the station directory, the numbered file channels and their error numbers.
#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "platform/temp_folder.h"

namespace velt {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder with the same few files and a DosFiles rooted in it, so a test may
// rename, overwrite or lock files without touching another.
class DosFilesTest : public ::testing::Test {
 protected:
  // The names mix upper and lower case so that lookups in other letters are put to the test. LOGS
  // starts empty: several tests list or read exactly what they wrote there.
  void SetUp() override {
    home.write("MAPS/Ohio.map", "ohio\r\n");
    home.write("MAPLIST.vlt", "list\r\n");
    home.write("HSTS/TK011200.HST", "");
    home.write("HSTS/tk020900.hst", "");
    home.write("HSTS/NOTES.TXT", "");
    home.write("BAKS/BACKUP.BK", "");
    fs::create_directories(home / "LOGS");
  }
  // Turns an action into its error number, with 0 for success, so that one table can hold many
  // failures. Only PlatformError is caught; another exception leaves the helper and fails the
  // test.
  int errorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const PlatformError& error) {
      return error.number();
    }
    return 0;
  }

  // The folder has to be declared before files, which is built from its path. Members are
  // destroyed in reverse order, so files is gone before the folder object is.
  test::TempFolder home;
  DosFiles files{home.path()};
};

TEST_F(DosFilesTest, DosNamesMapIntoTheStationDirectory) {
  const struct {
    const char* legend;
    const char* dosName;
    std::string hostPath;
  } cases[] = {
      {"a plain name", "MAPLIST.vlt", home / "MAPLIST.vlt"},
      {"case does not matter for an existing name", "maplist.VLT", home / "MAPLIST.vlt"},
      {"backslashes are folders", "MAPS\\OHIO.MAP", home / "MAPS/Ohio.map"},
      {"a name in capitals from small letters", "hsts\\tk011200.hst", home / "HSTS/TK011200.HST"},
      {"a name in small letters from mixed ones", "HSTS\\Tk020900.Hst",
       home / "HSTS/tk020900.hst"},
      {"a leading backslash is the station directory", "\\CFIG501.VLT", home / "CFIG501.VLT"},
      {"a drive is the station directory", "C:\\MAPS\\ohio.map", home / "MAPS/Ohio.map"},
      {"a drive without a backslash", "a:MAPLIST.VLT", home / "MAPLIST.vlt"},
      {"a new name is created as written", "LOGS\\Bl011200.Log", home / "LOGS/Bl011200.Log"},
      {"a new name in a missing folder", "NEW\\File.txt", home / "NEW/File.txt"},
      {"dots inside stay inside", "MAPS\\..\\HSTS\\.\\notes.txt", home / "HSTS/NOTES.TXT"},
      {"blanks around the name are dropped", "  MAPLIST.VLT  ", home / "MAPLIST.vlt"},
      {"forward slashes work too", "maps/ohio.map", home / "MAPS/Ohio.map"},
  };
  for (const auto& c : cases) EXPECT_EQ(files.hostPath(c.dosName), c.hostPath) << c.legend;
}

// The names of a folder are kept between looks: a name this program makes, or one another
// program puts there in another case, is matched at the next look all the same.
TEST_F(DosFilesTest, KeptFolderNamesFollowTheFolder) {
  EXPECT_EQ(files.hostPath("LOGS\\BL010000.LOG"), home / "LOGS/BL010000.LOG");
  files.writeFileAtomically("LOGS\\bl010001.log", "x", FileSync::system);
  EXPECT_EQ(files.hostPath("LOGS\\BL010001.LOG"), home / "LOGS/bl010001.log");
  home.write("LOGS/Bl010002.Log", "by another program");
  EXPECT_EQ(files.hostPath("LOGS\\BL010002.LOG"), home / "LOGS/Bl010002.Log");
  fs::remove(home / "LOGS/bl010001.log");
  EXPECT_EQ(files.hostPath("LOGS\\BL010001.LOG"), home / "LOGS/BL010001.LOG");
}

// Files last written more than the age ago go; newer ones, other names, folders and hidden files
// stay.
TEST_F(DosFilesTest, FilesOlderThanAnAgeAreRemoved) {
  const auto daysAgo = [&](const std::string& name, int days) {
    home.write(name, "");
    fs::last_write_time(home / name,
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
  };
  daysAgo("LOGS/BL010000.LOG", 40);
  daysAgo("LOGS/bl020000.log", 31);
  daysAgo("LOGS/BL150000.LOG", 29);
  daysAgo("LOGS/NOTES.TXT", 90);
  daysAgo("LOGS/.BL010000.LOG.abcdef", 90);
  fs::create_directories(home / "LOGS/BL.LOG");
  EXPECT_EQ(files.removeOlderThan("LOGS\\BL*.LOG", 30 * 24 * 3600.0), 2);
  EXPECT_FALSE(fs::exists(home / "LOGS/BL010000.LOG"));
  EXPECT_FALSE(fs::exists(home / "LOGS/bl020000.log"));
  for (const char* kept : {"LOGS/BL150000.LOG", "LOGS/NOTES.TXT", "LOGS/.BL010000.LOG.abcdef",
                           "LOGS/BL.LOG"}) {
    EXPECT_TRUE(fs::exists(home / kept)) << kept;
  }
  EXPECT_EQ(files.removeOlderThan("MISSING\\*.*", 0), 0);
}

// Three kinds of name give error 64: those that climb above the station directory, empty or blank
// ones, and those with characters a DOS name cannot hold. MAPS\..\..\x goes down one level and up
// two, so it ends outside. Wildcards are refused here although match() takes them.
TEST_F(DosFilesTest, NamesThatLeaveTheStationDirectoryOrCannotBeNamesAreRefused) {
  for (const char* name : {"..\\secret", "\\..\\etc\\passwd", "MAPS\\..\\..\\x", "C:..\\x", "",
                           "   ", "bad|name", "a\"b", "a<b", "MAPS\\x:y", "A*.BK", "what?"}) {
    EXPECT_EQ(errorOf([&] { files.hostPath(name); }), 64) << "\"" << name << "\"";
  }
}

TEST_F(DosFilesTest, ChannelErrorsCarryTheirDosNumbers) {
  // Channel 2 is open for output throughout, so reading it fails for its mode, not for being
  // closed. Channel 5 is never opened and serves as the closed one.
  files.open(2, "LOGS\\OUT.TXT", FileMode::output);
  const struct {
    const char* legend;
    std::function<void()> action;
    int number;
  } cases[] = {
      {"reading a missing file", [&] { files.open(3, "NOSUCH.TXT", FileMode::input); }, 53},
      {"reading a folder", [&] { files.open(3, "MAPS", FileMode::input); }, 53},
      {"reading in a missing folder", [&] { files.open(3, "NODIR\\A.TXT", FileMode::input); }, 76},
      {"writing in a missing folder", [&] { files.open(3, "NODIR\\A.TXT", FileMode::output); }, 76},
      {"appending in a missing folder", [&] { files.open(3, "NODIR\\A", FileMode::append); }, 76},
      {"writing over a folder", [&] { files.open(3, "MAPS", FileMode::output); }, 64},
      {"a name outside", [&] { files.open(3, "..\\A.TXT", FileMode::output); }, 64},
      {"channel 0", [&] { files.open(0, "MAPLIST.VLT", FileMode::input); }, 52},
      {"channel 16", [&] { files.open(16, "MAPLIST.VLT", FileMode::input); }, 52},
      {"reading a closed channel", [&] { files.readLine(5); }, 52},
      {"reading an output channel", [&] { files.readLine(2); }, 52},
      {"writing a closed channel", [&] { files.write(5, "x"); }, 52},
      {"end of file of a closed channel", [&] { files.endOfFile(5); }, 52},
  };
  // A missing file in an existing folder is 53, a missing folder is 76. A folder used as a file
  // gives 53 when read and 64 when written. Wrong, closed or unsuitable channels give 52, and the
  // numbers 0 and 16 are already out of range.
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.action), c.number) << c.legend;
}

TEST_F(DosFilesTest, LinesReadWithAnyEndingAndPastTheEndIsError62) {
  // CR LF counts as one ending, and CR or LF alone is one too. The two pairs after "four"
  // therefore enclose one empty line, and "last" is a line although nothing ends it.
  home.write("LINES.TXT", "one\r\ntwo\nthree\rfour\r\n\r\nlast");
  files.open(3, "lines.txt", FileMode::input);
  std::vector<std::string> lines;
  while (!files.endOfFile(3)) lines.push_back(files.readLine(3));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "last"}));
  // Reading at the end is an error, not an empty line, so a caller has to ask endOfFile before
  // each read, as the loop above does.
  EXPECT_EQ(errorOf([&] { files.readLine(3); }), 62);
  files.close(3);
  EXPECT_FALSE(files.isOpen(3));
}

TEST_F(DosFilesTest, CtrlZEndsATextFile) {
  // The hex escape stops at the "g", which is no hex digit, so it is the single byte 26, Ctrl-Z.
  // The text after it must not be readable, even though it has a proper line ending.
  home.write("DOS.TXT", "kept\r\n\x1agarbage\r\n");
  files.open(3, "DOS.TXT", FileMode::input);
  EXPECT_EQ(files.readLine(3), "kept");
  EXPECT_TRUE(files.endOfFile(3));
  EXPECT_EQ(errorOf([&] { files.readLine(3); }), 62);
}

TEST_F(DosFilesTest, EmptyFileIsAtItsEndAtOnce) {
  home.write("EMPTY.TXT", "");
  files.open(4, "EMPTY.TXT", FileMode::input);
  // True before anything has been read, so a loop that tests endOfFile first never enters on an
  // empty file.
  EXPECT_TRUE(files.endOfFile(4));
  EXPECT_EQ(errorOf([&] { files.readItem(4); }), 62);
}

TEST_F(DosFilesTest, ItemsAreReadAsTheNumberInputOfTheDosPcReadsThem) {
  // Blanks around an item are dropped, and a comma inside quotes belongs to the item. A quote left
  // open ends with its line. The line ",,x" gives two empty items and then x, but the comma after
  // "last" gives no empty item: the line end is taken with it, and the blank line that follows is
  // skipped.
  home.write("ITEMS.TXT",
             " 12.5 , -3,\"quoted, with comma\" ,plain text  \r\n"
             "\"unclosed\r\n"
             ",,x\r\n"
             "last,\r\n"
             "\r\n"
             "  after blank lines");
  files.open(5, "ITEMS.TXT", FileMode::input);
  std::vector<std::string> items;
  while (!files.endOfFile(5)) items.push_back(files.readItem(5));
  EXPECT_EQ(items,
            (std::vector<std::string>{"12.5", "-3", "quoted, with comma", "plain text", "unclosed",
                                      "", "", "x", "last", "after blank lines"}));
  EXPECT_EQ(errorOf([&] { files.readItem(5); }), 62);
}

TEST_F(DosFilesTest, WritingEndsLinesWithCrLfAndAppendAddsAtTheEnd) {
  files.open(3, "LOGS\\BL.LOG", FileMode::output);
  files.write(3, "first");
  // The false leaves out the CR LF, so "part " and the "second" written next share one line.
  files.write(3, "part ", false);
  files.write(3, "second");
  files.close(3);
  EXPECT_EQ(home.read("LOGS/BL.LOG"), "first\r\npart second\r\n");
  // The name in small letters must find the existing BL.LOG, otherwise a second file would be
  // started beside it.
  files.open(3, "logs\\bl.log", FileMode::append);
  files.write(3, "third");
  files.closeAll();
  EXPECT_EQ(home.read("LOGS/BL.LOG"), "first\r\npart second\r\nthird\r\n");
  // Opening for output empties the file at once, even if nothing is written before it is closed.
  files.open(3, "LOGS\\BL.LOG", FileMode::output);
  files.close(3);
  EXPECT_EQ(home.read("LOGS/BL.LOG"), "");
  // Append creates the file when it is not there yet, as output does.
  files.open(6, "LOGS\\NEW.LOG", FileMode::append);
  files.write(6, "made by append");
  files.close(6);
  EXPECT_EQ(home.read("LOGS/NEW.LOG"), "made by append\r\n");
}

// The second open reuses channel 3 without a close. The text written before must already be on
// disk at that point, and the channel then reads the new file.
TEST_F(DosFilesTest, ReopeningAChannelClosesItFirst) {
  files.open(3, "LOGS\\A.TXT", FileMode::output);
  files.write(3, "a");
  files.open(3, "MAPLIST.VLT", FileMode::input);
  EXPECT_EQ(home.read("LOGS/A.TXT"), "a\r\n");
  EXPECT_EQ(files.readLine(3), "list");
}

TEST_F(DosFilesTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  files.writeFileAtomically("\\CFIG501.VLT", "new\r\ncontents\r\n");
  EXPECT_EQ(home.read("CFIG501.VLT"), "new\r\ncontents\r\n");
  // The name is given in small letters this time and must replace CFIG501.VLT itself. The listing
  // below checks that exactly one file of that name remains.
  files.writeFileAtomically("cfig501.vlt", "again\r\n");
  EXPECT_EQ(home.read("CFIG501.VLT"), "again\r\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(home.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(std::count(names.begin(), names.end(), "CFIG501.VLT"), 1);
  // A temporary carries the target's name behind a leading dot, so a leftover would show up as
  // ".CFIG...".
  for (const std::string& name : names) EXPECT_EQ(name.find(".CFIG"), std::string::npos) << name;
  EXPECT_EQ(errorOf([&] { files.writeFileAtomically("NODIR\\X.TXT", "x"); }), 76);
}

// The writes handed to the system (track history, beacon log) go through one spare file per
// folder: every write gives the whole new contents, longer or shorter than before, a failed write
// keeps the old file, and nothing of the spare is left once the program ends.
TEST_F(DosFilesTest, WritesHandedToTheSystemReplaceTheWholeFileAndLeaveNoSpareBehind) {
  // The names are sorted because a directory iterator promises no order.
  const auto logNames = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home / "LOGS")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  {
    // A DosFiles of its own, in an inner block, so that it is destroyed before the folder is
    // listed. The spare file may exist until then.
    DosFiles own{home.path()};
    const std::string longer(5000, 'x');
    own.writeFileAtomically("LOGS\\BL221400.LOG", "first\r\n", FileSync::system);
    EXPECT_EQ(home.read("LOGS/BL221400.LOG"), "first\r\n");
    own.writeFileAtomically("LOGS\\BL221400.LOG", longer, FileSync::system);
    EXPECT_EQ(home.read("LOGS/BL221400.LOG"), longer);
    // 5000 bytes are followed by 7. If the longer contents were not cut off, the tail of the old
    // text would remain behind the new.
    own.writeFileAtomically("LOGS\\BL221400.LOG", "short\r\n", FileSync::system);
    EXPECT_EQ(home.read("LOGS/BL221400.LOG"), "short\r\n");
    // Another file in the same folder uses the same spare, and the file written earlier must keep
    // its contents.
    own.writeFileAtomically("LOGS\\BL221401.LOG", "next minute\r\n", FileSync::system);
    EXPECT_EQ(home.read("LOGS/BL221401.LOG"), "next minute\r\n");
    EXPECT_EQ(home.read("LOGS/BL221400.LOG"), "short\r\n");
    // One write is made to fail with a full disk. The caller sees error 57, the old contents stay,
    // and the next write works again.
    own.failNextWrite(ENOSPC);
    EXPECT_EQ(
        errorOf([&] { own.writeFileAtomically("LOGS\\BL221401.LOG", "lost", FileSync::system); }),
        57);
    EXPECT_EQ(home.read("LOGS/BL221401.LOG"), "next minute\r\n");
    own.writeFileAtomically("LOGS\\BL221401.LOG", "again\r\n", FileSync::system);
    EXPECT_EQ(home.read("LOGS/BL221401.LOG"), "again\r\n");
  }
  EXPECT_EQ(logNames(), (std::vector<std::string>{"BL221400.LOG", "BL221401.LOG"}));
}

// The callback is given the size of the file and its last bytes, and returns the text to add. With
// 3 bytes asked for, "one" and its CR LF give size 5 and the tail "e", CR, LF.
TEST_F(DosFilesTest, AnAdditionGoesAtTheEndOfARecentFileAndOneThatFailsLeavesItAsItWas) {
  const std::string name = "LOGS\\BL221400.LOG";
  FileTail seen;
  // Makes a callback that copies the tail it was shown into seen and returns the given text. The
  // text is captured by value, since the callback outlives this parameter; seen is captured by
  // reference so the test can look at it.
  const auto add = [&](std::string text) {
    return [&seen, text](const FileTail& tail) {
      seen = tail;
      return text;
    };
  };
  files.writeFileAtomically(name, "one\r\n", FileSync::system);
  EXPECT_TRUE(files.appendToRecentFile(name, 60, 3, add("two\r\n")));
  EXPECT_EQ(seen.size, 5u);
  EXPECT_EQ(seen.text, "e\r\n");
  EXPECT_EQ(home.read("LOGS/BL221400.LOG"), "one\r\ntwo\r\n");
  // An empty addition still returns true and changes nothing, which lets a caller just look at the
  // end of the file. Asking for 100 bytes of a 10-byte file gives all 10.
  EXPECT_TRUE(files.appendToRecentFile(name, 60, 100, add("")));
  EXPECT_EQ(seen.text, "one\r\ntwo\r\n");
  // A folder renamed meanwhile (to other letters) is found again.
  fs::rename(home / "LOGS", home / "Logs");
  EXPECT_TRUE(files.appendToRecentFile(name, 60, 100, add("")));
  EXPECT_EQ(seen.text, "one\r\ntwo\r\n");
  // The old spelling is put back because the paths further down name LOGS directly, and the host
  // may tell upper and lower case apart.
  fs::rename(home / "Logs", home / "LOGS");

  // An injected failure, and a write the system cuts short (the file-size limit), take back
  // what they wrote.
  files.failNextWrite(ENOSPC);
  EXPECT_EQ(errorOf([&] { files.appendToRecentFile(name, 60, 1, add("lost")); }), 57);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process when a write goes over the file-size limit. Ignored,
  // it lets the write return an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old;
  // The file holds 10 bytes, so only 4 of the 17 to be added fit below the limit of 14. Those 4
  // must be taken away again. Only the soft limit is lowered, so it can be raised back afterwards.
  limit.rlim_cur = 14;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The result is kept and checked only after the limit and the signal handler are restored,
  // because both apply to the whole process, including what the test itself writes.
  const int cutShort =
      errorOf([&] { files.appendToRecentFile(name, 60, 1, add("three, too long\r\n")); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(cutShort, 57);
  EXPECT_EQ(home.read("LOGS/BL221400.LOG"), "one\r\ntwo\r\n");

  // Nothing is added to a file older than asked for, a file that is not there or a folder.
  fs::last_write_time(home / "LOGS/BL221400.LOG",
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  // The file now looks two hours old and the age allowed is 3600 seconds. Too old, missing or a
  // folder is answered with false, not with an error, and the callback's text is not written.
  EXPECT_FALSE(files.appendToRecentFile(name, 3600, 1, add("lost")));
  EXPECT_FALSE(files.appendToRecentFile("LOGS\\NONE.LOG", 3600, 1, add("lost")));
  EXPECT_FALSE(files.appendToRecentFile("LOGS", 3600, 1, add("lost")));
  EXPECT_EQ(home.read("LOGS/BL221400.LOG"), "one\r\ntwo\r\n");
  EXPECT_FALSE(fs::exists(home / "LOGS/NONE.LOG"));
  // A recent file the operator has made read-only is not added to.
  fs::permissions(home / "LOGS/BL221400.LOG", fs::perms::owner_read);
  // Three hours are allowed here, so the two-hour-old file counts as recent and its permissions
  // are what stops the addition. That is an error, 57, unlike the refusals above.
  EXPECT_EQ(errorOf([&] { files.appendToRecentFile(name, 3 * 3600, 1, add("lost")); }), 57);
  EXPECT_EQ(home.read("LOGS/BL221400.LOG"), "one\r\ntwo\r\n");
}

TEST_F(DosFilesTest, TemporariesOfAKilledWriteAreRemovedAndOtherHiddenFilesKept) {
  home.write(".CFIG501.VLT.a1B2c3", "half");
  home.write("LOGS/.BL.LOG.Zz9900", "half");
  // A backup saved under a name typed in lower case leaves a temporary of that name.
  home.write("BAKS/.mysave.BK.x7Yz9Q", "half");
  home.write(".config.backup", "the operator's");
  home.write(".profile", "the operator's");
  home.write(".notes.draft.Ab12Cd", "the operator's");
  home.write("CFIG501.VLT", "whole");
  EXPECT_EQ(files.removeStaleTemporaries(), 3);
  EXPECT_FALSE(fs::exists(home.path() + "/.CFIG501.VLT.a1B2c3"));
  EXPECT_FALSE(fs::exists(home.path() + "/LOGS/.BL.LOG.Zz9900"));
  EXPECT_FALSE(fs::exists(home.path() + "/BAKS/.mysave.BK.x7Yz9Q"));
  EXPECT_EQ(home.read(".notes.draft.Ab12Cd"), "the operator's");
  EXPECT_EQ(home.read(".config.backup"), "the operator's");
  EXPECT_EQ(home.read(".profile"), "the operator's");
  EXPECT_EQ(home.read("CFIG501.VLT"), "whole");
}

// The names come back without their folder, in capitals and in order: tk020900.hst is reported as
// TK020900.HST. A plain * also matches names with an extension, and each of the four ? stands for
// one character of 1200. Folders below are not searched, so \*.map does not find MAPS/Ohio.map.
TEST_F(DosFilesTest, WildcardsMatchLikeDos) {
  const struct {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"HSTS\\*.HST", {"TK011200.HST", "TK020900.HST"}},
      {"hsts\\*.hst", {"TK011200.HST", "TK020900.HST"}},
      {"HSTS\\*.*", {"NOTES.TXT", "TK011200.HST", "TK020900.HST"}},
      {"HSTS\\TK01????.HST", {"TK011200.HST"}},
      {"HSTS\\*", {"NOTES.TXT", "TK011200.HST", "TK020900.HST"}},
      {"BAKS\\*.BK", {"BACKUP.BK"}},
      {"LOGS\\*.LOG", {}},
      {"*.VLT", {"MAPLIST.VLT"}},
      {"\\*.map", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(files.match(c.pattern), c.names) << c.pattern;
  // No match is an empty list, but a folder that does not exist is an error, as is a pattern that
  // leads outside.
  EXPECT_EQ(errorOf([&] { files.match("NODIR\\*.*"); }), 76);
  EXPECT_EQ(errorOf([&] { files.match("..\\*.*"); }), 64);
}

TEST_F(DosFilesTest, ExistsAnswersWithoutThrowing) {
  EXPECT_TRUE(files.exists("maps\\OHIO.MAP"));
  EXPECT_FALSE(files.exists("MAPS\\IOWA.MAP"));
  // A name outside the station directory is simply not there for exists(), while hostPath() gives
  // error 64 for such a name.
  EXPECT_FALSE(files.exists("..\\x"));
}

}  // namespace
}  // namespace velt
