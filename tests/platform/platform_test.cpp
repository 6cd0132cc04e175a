// The platform as the program sees it on the headless adapter: keys and the --keys script, waiting
// on the virtual clock, screen photographs, tones, the display's refusals and file listings.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/png_image.h"
#include "platform/sound.h"
#include "platform/temp_folder.h"

namespace velt {
namespace {

using namespace std::string_literals;

// Gives the tests a clock that starts at noon exactly, so that times can be compared as fixed
// numbers. A test that checks the time of day, such as WaitHoldsTheNextKeyBackForProgramTime,
// relies on this start.
PlatformOptions virtualOptions(const std::string& keys = "") {
  PlatformOptions options;
  options.virtualClockStart = "2024-03-09 12:00:00";
  options.keys = keys;
  options.com1Device = "none";
  options.com2Device = "none";
  return options;
}

TEST(Keys, ReadKeyReturnsEmptyAtOnceWhenNothingWaits) {
  HeadlessPlatform platform(virtualOptions());
  EXPECT_EQ(platform.readKey(), "");
  EXPECT_FALSE(platform.keyWaiting());
  EXPECT_EQ(platform.runSeconds(), 0);  // reading the keyboard takes no time
  PlatformOptions real;
  HeadlessPlatform realClock(real);
  EXPECT_EQ(realClock.readKey(), "");
}

TEST(Keys, ScriptKeysComeFirstThenTheKeyboard) {
  HeadlessPlatform platform(virtualOptions("a{Alt-S}{Enter}"));
  // The s suffix matters: these keys begin with a NUL character, and a plain character pointer
  // would end there and give an empty string. The key is pushed before anything is read, yet it
  // must come out after the whole script.
  platform.pushKey("\0\x48"s);
  EXPECT_TRUE(platform.keyWaiting());
  EXPECT_EQ(platform.readKey(), "a");
  EXPECT_EQ(platform.readKey(), "\0\x1f"s);
  EXPECT_EQ(platform.readKey(), "\r");
  EXPECT_EQ(platform.readKey(), "\0\x48"s);
  EXPECT_EQ(platform.readKey(), "");
  platform.appendKeys("{F1}");
  EXPECT_EQ(platform.readKey(), "\0\x3b"s);
}

TEST(Keys, WaitHoldsTheNextKeyBackForProgramTime) {
  HeadlessPlatform platform(virtualOptions("x{wait 2.5}y"));
  EXPECT_EQ(platform.readKey(), "x");
  // This empty read is what begins the wait. The clock then goes to 1 with the first idle, and the
  // second, which could have taken it to 11, stops at 2.5 because y becomes due there.
  EXPECT_EQ(platform.readKey(), "");
  platform.idle(1);
  EXPECT_EQ(platform.readKey(), "");
  platform.idle(10);  // the clock stops where the wait ends
  EXPECT_DOUBLE_EQ(platform.runSeconds(), 2.5);
  EXPECT_EQ(platform.readKey(), "y");
  // The time of the last key counts from midnight, not from the start of the run: noon is 43200,
  // so the key read at 2.5 gives 43202.5.
  EXPECT_FLOAT_EQ(platform.lastKeySeconds(), 12 * 3600 + 2.5f);
}

TEST(Keys, DroppedKeysTakeTheRestOfTheScriptAndItsWaitWithThem) {
  // When the keys are dropped, one wait is running and the other is still unread in the script.
  // Either of them, if left behind, would hold back the z that is appended later.
  HeadlessPlatform platform(virtualOptions("x{wait 1e9}{wait 1e9}y"));
  EXPECT_EQ(platform.readKey(), "x");
  EXPECT_EQ(platform.readKey(), "");  // the first wait has begun
  platform.pushKey("k");
  EXPECT_TRUE(platform.keyWaiting());  // the keyboard's key, read ahead
  platform.dropKeys();
  EXPECT_FALSE(platform.keyWaiting());
  platform.appendKeys("z");
  EXPECT_EQ(platform.readKey(), "z");  // no wait holds it back
  EXPECT_EQ(platform.runSeconds(), 0);
}

TEST(Keys, ShotPhotographsTheScreenWhereTheKeyboardIsNextRead) {
  test::TempFolder folder;
  // The path carries no extension because one shot writes two files, menu.txt and menu.png.
  // Nothing is photographed at construction: the screen is drawn afterwards, and the readKey that
  // returns q takes the picture on its way.
  HeadlessPlatform platform(virtualOptions("{shot " + (folder / "menu") + "}q"));
  platform.selectGraphicsMode(ScreenMode::ega);
  platform.screen().locate(25, 1);
  platform.screen().print(" FILE CMDs ? _", false);
  platform.screen().filledBox(0, 0, 9, 9, 14);
  EXPECT_EQ(platform.readKey(), "q");
  const std::string text = folder.read("menu.txt");
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  // Each row is 80 characters and a newline, so the last 81 characters are row 25: 14 of text and
  // 66 blanks.
  EXPECT_EQ(text.substr(text.size() - 81), (" FILE CMDs ? _" + std::string(66, ' ') + "\n"));
  Framebuffer picture;
  ASSERT_TRUE(readPng(folder / "menu.png", picture));
  EXPECT_EQ(picture.height(), 350);
  EXPECT_EQ(picture.get(5, 5), 14);
  EXPECT_EQ(picture.get(20, 20), 0);
}

TEST(Keys, LineEntryEchoesErasesAndReturnsOnEnter) {
  // The entry grows to N0CALX, loses the X to the backspace and goes on to N0CALL-9. The Up key
  // must add nothing to it.
  HeadlessPlatform platform(virtualOptions("N0CALX{Bksp}L-9{Up}{Enter}"));
  platform.selectGraphicsMode(ScreenMode::ega);
  platform.screen().locate(23, 1);
  EXPECT_EQ(platform.lineEntry("Your callsign? "), "N0CALL-9");
  // The prompt takes 15 columns and the callsign 8, so column 24 must still be blank; an echo of
  // the Up key would show there.
  EXPECT_EQ(platform.screen().textRow(23).substr(0, 24), "Your callsign? N0CALL-9 ");
  EXPECT_EQ(platform.screen().cursorRow(), 24);
}

TEST(Keys, LineEntryWaitsOnTheVirtualClockForSlowKeys) {
  // Esc throws away the ok typed so far, and the entry carries on until Enter. The sixth column
  // checked below is blank only if nothing stays behind the new text.
  HeadlessPlatform platform(virtualOptions("{wait 30}ok{Esc}yes{Enter}"));
  platform.selectGraphicsMode(ScreenMode::ega);
  EXPECT_EQ(platform.lineEntry("> "), "yes");
  EXPECT_GE(platform.runSeconds(), 30);
  EXPECT_EQ(platform.screen().textRow(1).substr(0, 6), "> yes ");
}

TEST(Waiting, WaitPassesProgramTimeAndStopsEarlyForAKeyWhenAsked) {
  HeadlessPlatform platform(virtualOptions("{wait 4}k"));
  // No key has been read yet, so the scripted wait has not begun and this one runs its full 1.5
  // seconds.
  platform.wait(1.5f);
  EXPECT_DOUBLE_EQ(platform.runSeconds(), 1.5);
  EXPECT_EQ(platform.readKey(), "");  // starts the scripted wait at 1.5
  // The scripted wait began at 1.5 and lasts 4 seconds, so the key is due at 5.5. The call has to
  // return there instead of at 61.5.
  platform.wait(60, true);
  EXPECT_DOUBLE_EQ(platform.runSeconds(), 5.5);
  EXPECT_EQ(platform.readKey(), "k");
}

TEST(Waiting, TheRunEndsWhenItsTimeIsUp) {
  PlatformOptions options = virtualOptions();
  options.runForSeconds = 20;
  HeadlessPlatform platform(options);
  platform.idle(15);
  // The second idle would reach 30, but the clock stops at the limit of 20 before the exception
  // leaves.
  EXPECT_THROW(platform.idle(15), RunEnd);
  EXPECT_DOUBLE_EQ(platform.runSeconds(), 20);
  // The end is not reported just once: a later idle throws again, so a caller that swallowed the
  // first RunEnd cannot keep running.
  EXPECT_THROW(platform.idle(1), RunEnd);
}

TEST(Waiting, TheVirtualClockAlwaysMovesSoWaitLoopsEnd) {
  HeadlessPlatform platform(virtualOptions());
  const float start = platform.seconds();
  int loops = 0;
  // The cap turns a clock that stands still into a failed check instead of a test that hangs.
  while (platform.seconds() - start < 0.01f && loops < 1000) {
    platform.idle(0);
    ++loops;
  }
  EXPECT_LT(loops, 1000);
}

TEST(Screen, TheDisplayRefusesModesItCannotShow) {
  const struct {
    const char* video;
    bool ega, cga, mono;
  } cases[] = {{"ega", true, true, true}, {"cga", false, true, true}, {"mono", false, false, true}};
  for (const auto& c : cases) {
    PlatformOptions options = virtualOptions();
    options.video = c.video;
    HeadlessPlatform platform(options);
    // The three modes are tried in turn on one platform, so a refusal must also leave it able to
    // accept the next mode: the cga display refuses ega and then has to take cga.
    const std::pair<ScreenMode, bool> modes[] = {
        {ScreenMode::ega, c.ega}, {ScreenMode::cga, c.cga}, {ScreenMode::mono, c.mono}};
    for (const auto& [mode, accepted] : modes) {
      // Both outcomes are checked. A mode wrongly accepted fails the check after the call, and one
      // wrongly refused fails the check in the handler.
      try {
        platform.selectGraphicsMode(mode);
        EXPECT_TRUE(accepted) << c.video << " accepted mode " << static_cast<int>(mode);
        EXPECT_EQ(platform.screen().mode(), mode);
      } catch (const PlatformError& error) {
        EXPECT_FALSE(accepted) << c.video << " refused mode " << static_cast<int>(mode);
        EXPECT_EQ(error.number(), 5);
      }
    }
  }
}

TEST(Screen, EndOfRunFilesAreWrittenWhereAsked) {
  test::TempFolder folder;
  PlatformOptions options = virtualOptions();
  options.screenshotPath = folder / "end.png";
  options.textDumpPath = folder / "end.txt";
  HeadlessPlatform platform(options);
  platform.selectGraphicsMode(ScreenMode::cga);
  platform.screen().locate(1, 1);
  platform.screen().print("\xdb\xb0 72\xf8", false);
  platform.writeEndOfRunFiles();
  // The screen's single-byte characters come out as UTF-8: 3 bytes for each of the two blocks, 3
  // for the blank and the digits, and 2 for the degree sign, which makes the 11 compared.
  EXPECT_EQ(folder.read("end.txt").substr(0, 11), "\u2588\u2591 72\u00b0");
  Framebuffer picture;
  ASSERT_TRUE(readPng(folder / "end.png", picture));
  EXPECT_EQ(picture.height(), 200);
}

TEST(Sound, TonesAndBellsAreRecordedWithTheirProgramTime) {
  test::TempFolder folder;
  PlatformOptions options = virtualOptions();
  options.soundLogPath = folder / "sound.log";
  HeadlessPlatform platform(options);
  platform.tone(800, 3);
  platform.tone(400, 3);
  platform.idle(2.25f);
  platform.tone(20000, 18.2f);
  // A bell goes into the same log as a tone of 0 hertz and length 0, hence four entries. Tones do
  // not move the clock, so the first two share the time 0.000.
  platform.bell();
  ASSERT_EQ(platform.toneLog().size(), 4u);
  EXPECT_EQ(platform.toneLog()[1].hertz, 400);
  EXPECT_EQ(platform.toneLog()[2].atSeconds, 2.25f);
  EXPECT_EQ(folder.read("sound.log"),
            "0.000 800 3\n"
            "0.000 400 3\n"
            "2.250 20000 18.2\n"
            "2.250 0 0\n");
}

// A port log or sound log on a disk that fills up ends with one line on the terminal; the port
// and the tones go on without it.
TEST(Sound, LogsOnAFullDiskEndWithOneLineEach) {
  PlatformOptions options = virtualOptions();
  // Linux provides /dev/full as a device that opens normally but fails writes with "No space left
  // on device", so the failure comes while logging and not at the start.
  options.com1LogPath = "/dev/full";
  options.soundLogPath = "/dev/full";
  HeadlessPlatform platform(options);
  auto tnc = std::make_shared<MemoryPeer>();
  platform.attachMemoryPeer(1, tnc);
  platform.openChannel(1, "COM1:9600,N,8,1,CS0,DS0,CD0", 2048);
  ::testing::internal::CaptureStderr();
  // Three rounds are needed to see that a log is given up after its first failure; a log tried
  // again each time would print its line three times.
  for (int i = 0; i < 3; ++i) {
    platform.channel(1).write("conv\r");
    platform.tone(800, 3);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: COM1: its log cannot be written (No space left on device); it ends here\n"
            "velt: the sound log /dev/full cannot be written (No space left on device); it ends "
            "here\n");
  EXPECT_EQ(tnc->takeWritten(), "conv\rconv\rconv\r");
  EXPECT_EQ(platform.toneLog().size(), 3u);
}

TEST(Sound, AWeeksLongRunKeepsOnlyTheLatestTonesUnlessItsWavIsWritten) {
  test::TempFolder folder;
  const int tones = 3 * static_cast<int>(Platform::keptTones);
  PlatformOptions options = virtualOptions();
  HeadlessPlatform bounded(options);
  for (int i = 0; i < tones; ++i) bounded.tone(static_cast<float>(100 + i), 1);
  // The log may be cut back in larger steps, so its size is only held between half the limit and
  // the limit. The last entry must still be the newest tone.
  EXPECT_LE(bounded.toneLog().size(), Platform::keptTones);
  EXPECT_GE(bounded.toneLog().size(), Platform::keptTones / 2);
  EXPECT_EQ(bounded.toneLog().back().hertz, static_cast<float>(100 + tones - 1));
  options.soundWavPath = folder / "run.wav";
  HeadlessPlatform recording(options);
  for (int i = 0; i < tones; ++i) recording.tone(static_cast<float>(100 + i), 1);
  EXPECT_EQ(recording.toneLog().size(), static_cast<std::size_t>(tones));
}

TEST(Sound, TheToneQueuePlaysSquareWavesInOrderWithTimedSilence) {
  // 8000 samples a second: 1000 Hz is four samples up and four down; a tick is 1/18.2 second.
  SquareWaveQueue queue(8000, 100);
  // Lengths are in ticks, so 18.2 * n / 8000 ticks last n / 8000 seconds, which is n samples.
  queue.push(1000, 18.2f * 16 / 8000);  // 16 samples: two whole waves
  queue.push(20000, 18.2f * 4 / 8000);  // 4 samples of silence
  queue.push(500, 18.2f * 16 / 8000);   // 16 samples: one whole wave
  EXPECT_TRUE(queue.busy());
  // The buffer starts out full of 7, a value that is not among the expected samples, so a sample
  // the queue failed to write would show. The tones fill 36 of the 40 samples, and the last 4 must
  // be set to silence.
  std::vector<std::int16_t> samples(40, 7);
  queue.fill(samples.data(), 40);
  const std::vector<std::int16_t> heard = {
      100,  100,  100,  100,  -100, -100, -100, -100, 100, 100, 100, 100, -100, -100,
      -100, -100, 0,    0,    0,    0,    100,  100,  100, 100, 100, 100, 100,  100,
      -100, -100, -100, -100, -100, -100, -100, -100, 0,   0,   0,   0};
  EXPECT_EQ(samples, heard);
  EXPECT_FALSE(queue.busy());
}

TEST(Files, ListingWritesTheMatchingNamesInColumns) {
  test::TempFolder home;
  // The names are created out of order and listed sorted, with 20M before 2M because 0 sorts
  // before M. x.txt is there to be left out by the pattern.
  for (const char* name : {"BAKS/BACKUP.BK", "BAKS/BK011200.BK", "BAKS/2M.BK", "BAKS/20M.BK",
                           "BAKS/x.txt", "BAKS/LONGERNAME.BK"}) {
    home.write(name, "");
  }
  PlatformOptions options = virtualOptions();
  options.homeDirectory = home.path();
  HeadlessPlatform platform(options);
  platform.selectGraphicsMode(ScreenMode::ega);
  platform.screen().locate(3, 1);
  platform.listFiles("BAKS\\*.BK");
  // Columns of 18 characters, four to the row; the rest of the row stays blank.
  EXPECT_EQ(platform.screen().textRow(3),
            "20M     .BK       2M      .BK       BACKUP  .BK       "
            "BK011200.BK       " +
                std::string(8, ' '));
  // A name longer than 8 characters is neither cut nor padded before its dot: 13 characters, then
  // 67 blanks.
  EXPECT_EQ(platform.screen().textRow(4), "LONGERNAME.BK" + std::string(67, ' '));
  EXPECT_EQ(platform.screen().cursorRow(), 5);
  EXPECT_EQ(platform.screen().cursorColumn(), 1);
  try {
    platform.listFiles("BAKS\\*.XYZ");
    // Reached only when nothing was thrown; without it, a listing that simply returned would pass
    // the test.
    ADD_FAILURE() << "an empty listing must be error 53";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.number(), 53);
  }
  try {
    platform.listFiles("NODIR\\*.BK");
    ADD_FAILURE() << "a missing folder must be error 76";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.number(), 76);
  }
}

TEST(Memory, FreeMemoryFiguresStayWithinWhatTheStatusDisplayShows) {
  HeadlessPlatform platform(virtualOptions());
  EXPECT_GT(platform.freeMemoryBytes(), 0);
  EXPECT_LE(platform.freeMemoryBytes(), 655360);
  EXPECT_GT(platform.freeStringSpaceBytes(), 0);
  EXPECT_LE(platform.freeStringSpaceBytes(), 65535);
}

TEST(Options, MalformedScriptsAndClocksAreRefusedAtTheStart) {
  // The constructor itself must throw, before any key is read, so a bad script cannot surface
  // halfway through a run.
  EXPECT_THROW(HeadlessPlatform{virtualOptions("{Nope}")}, std::invalid_argument);
  PlatformOptions options;
  options.virtualClockStart = "yesterday";
  EXPECT_THROW(HeadlessPlatform{options}, std::invalid_argument);
}

TEST(CommandInterpreter, HeadlessRunsNothingAndReturns) {
  HeadlessPlatform platform(virtualOptions());
  platform.runCommandInterpreter();
  EXPECT_EQ(platform.commandInterpreterRuns(), 1);
}

}  // namespace
}  // namespace velt
