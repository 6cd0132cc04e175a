// The modes of velt-instrument: what each makes of its input file, and how the player paces it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instrument/modes.h"
#include "instrument/player.h"
#include "platform/serial_replay.h"

namespace veltinst {
namespace {

constexpr const char* shortLog =
    "# Name: a test receiver\n"
    "$GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\n"
    "$GPGSV,1,1,00*79\r\n"
    "\n"
    "$GPGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n"
    "$GPVTG,084.4,T,081.3,M,022.4,N,041.5,K*40\n"
    "$GPGLL,4807.038,N,01131.000,E,120004,A*2C\n"
    "$GPRMC,115950,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\n";

TEST(NmeaLogMode, SendsEachSecondsSentencesTogetherWithCrLfAtTheLogsPace) {
  const Playlist playlist = nmeaLogPlaylist(shortLog, {});
  ASSERT_EQ(playlist.size(), 4u);
  // Legend: the header and the empty line are skipped; the GSV without a time joins its second;
  // the GLL's time moves three seconds on; a time that goes back costs one second.
  EXPECT_EQ(playlist[0].seconds, 0);
  EXPECT_EQ(playlist[0].bytes,
            "$GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
            "$GPGSV,1,1,00*79\r\n");
  EXPECT_EQ(playlist[1].seconds, 1);
  EXPECT_EQ(playlist[1].bytes,
            "$GPGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
            "$GPVTG,084.4,T,081.3,M,022.4,N,041.5,K*40\r\n");
  EXPECT_EQ(playlist[2].seconds, 4);
  EXPECT_EQ(playlist[3].seconds, 5);
}

TEST(NmeaLogMode, AnIntervalSpeedAndStartReplaceTheLogsPace) {
  PaceOptions everySecond;
  everySecond.intervalSeconds = 0.5;
  const Playlist spaced = nmeaLogPlaylist(shortLog, everySecond);
  ASSERT_EQ(spaced.size(), 6u);
  EXPECT_EQ(spaced[5].seconds, 2.5);
  PaceOptions fast;
  fast.speed = 2;
  fast.startSeconds = 3;
  const Playlist quick = nmeaLogPlaylist(shortLog, fast);
  EXPECT_EQ(quick[0].seconds, 3);
  EXPECT_EQ(quick[2].seconds, 5);
}

TEST(NmeaLogMode, AtABaudRateEachSentenceArrivesAsTheLineCarriesIt) {
  PaceOptions line;
  line.baud = 4800;  // 480 characters a second
  const Playlist playlist = nmeaLogPlaylist(shortLog, line);
  ASSERT_EQ(playlist.size(), 6u);
  // The RMC (70 characters with CR LF) has come over the line after 0.15 seconds, the GSV (18)
  // after it.
  EXPECT_NEAR(playlist[0].seconds, 70 / 480.0, 1e-9);
  EXPECT_EQ(playlist[1].bytes, "$GPGSV,1,1,00*79\r\n");
  EXPECT_NEAR(playlist[1].seconds, 88 / 480.0, 1e-9);
  // The next second's burst starts at its second.
  EXPECT_NEAR(playlist[2].seconds, 1 + 67 / 480.0, 1e-9);
}

TEST(NmeaLogMode, ALogWithoutSentencesIsRefused) {
  EXPECT_THROW(nmeaLogPlaylist("# only a header\n\n", {}), InputError);
}

TEST(ScriptMode, ChunksArriveAsWrittenWithTheirEscapes) {
  const Playlist playlist =
      scriptPlaylist("# a weather station\n0\tWX 1\\r\\n\n2.5\t\\x00\\xFFnoise\\\\\n", {});
  ASSERT_EQ(playlist.size(), 2u);
  EXPECT_EQ(playlist[0].bytes, "WX 1\r\n");
  EXPECT_EQ(playlist[1].seconds, 2.5);
  EXPECT_EQ(playlist[1].bytes, std::string("\0\xFFnoise\\", 8));
  EXPECT_EQ(replayText(playlist), "0.000\tWX 1\\r\\n\n2.500\t\\x00\\xFFnoise\\\\\n");
}

TEST(ScriptMode, TheRecordingKeepsEveryTimeWhole) {
  // Times of 31 characters and more were cut short in the replay file (1e45 became 1e30), so a
  // recording replayed its chunks at other times and out of order.
  const Playlist playlist = scriptPlaylist("7.5e44\tearly\n1e45\tlate\n", {});
  const std::vector<velt::ReplayChunk> replayed = velt::parseReplayText(replayText(playlist));
  ASSERT_EQ(replayed.size(), 2u);
  EXPECT_EQ(replayed[0].text, "early");
  EXPECT_DOUBLE_EQ(replayed[0].runSeconds, 7.5e44);
  EXPECT_DOUBLE_EQ(replayed[1].runSeconds, 1e45);
}

TEST(ScriptMode, ABadLineIsRefusedWithItsNumber) {
  // Legend: the script, the line the error names.
  const std::pair<const char*, int> cases[] = {
      {"0\tfine\nnot a number\tx\n", 2},
      {"1\tfine\n# note\n0.5\tbackwards\n", 3},
      {"no tab here\n", 1},
      {"0\tbad escape \\q\n", 1},
      {"0\tshort \\x4\n", 1},
      {"0\tfine\n1E1001000\tnever\n", 2},
      {"inf\tnever\n", 1},
  };
  for (const auto& [script, line] : cases) {
    try {
      scriptPlaylist(script, {});
      ADD_FAILURE() << script;
    } catch (const InputError& error) {
      EXPECT_EQ(error.line(), line) << script << error.what();
    }
  }
}

TEST(Player, HandsOutWhatIsDueAndLoopsWhenAsked) {
  const Playlist playlist = {{0, "a"}, {1, "b"}, {1, "c"}, {3, "d"}};
  Player once(playlist, false);
  EXPECT_EQ(once.takeDue(0.5), "a");
  EXPECT_EQ(*once.nextSeconds(), 1);
  EXPECT_EQ(once.takeDue(2), "bc");
  EXPECT_EQ(once.takeDue(10), "d");
  EXPECT_TRUE(once.finished());
  EXPECT_EQ(once.takeDue(20), "");

  Player looping(playlist, true, 2);
  EXPECT_EQ(looping.takeDue(3), "abcd");
  // The next round starts one gap after the last chunk.
  EXPECT_EQ(*looping.nextSeconds(), 5);
  EXPECT_EQ(looping.takeDue(6), "abc");
  EXPECT_FALSE(looping.finished());

  // A playlist whose round has no length is played once, not handed out without end.
  Player noLength({{0, "a"}, {0, "b"}}, true, 0);
  EXPECT_EQ(noLength.takeDue(1), "ab");
  EXPECT_TRUE(noLength.finished());
}

TEST(WeatherMode, RepeatsEachReadingAsAStationLineUntilTheNextIsDue) {
  const Playlist playlist =
      weatherPlaylist("# Ultimeter on the roof\n0 180 30 94 100 kmh\n5 0 10 -5 150\n", {});
  // Legend: at 0, 2 and 4 seconds the first reading (km/h marked "#", direction 8, 0x1E, 94 + 56
  // = 0x96, rain 0x64); from 5 the second, every 2 seconds for a minute.
  ASSERT_EQ(playlist.size(), 3u + 30u);
  EXPECT_EQ(playlist[0].bytes, "#81E9600000064\r\n");
  EXPECT_EQ(playlist[2].seconds, 4);
  EXPECT_EQ(playlist[2].bytes, playlist[0].bytes);
  EXPECT_EQ(playlist[3].seconds, 5);
  EXPECT_EQ(playlist[3].bytes, "!00A3300000096\r\n");
  EXPECT_EQ(playlist.back().seconds, 63);
}

TEST(WeatherMode, AReadingOutOfRangeIsRefusedWithItsLine) {
  for (const char* text :
       {"0 180 30 94\n", "0 400 30 94 100\n", "0 180 30 -200 100\n", "0 180 999 94 100\n",
        "0 180 30 94 100 mph\n", "10 1 1 1 1\n5 1 1 1 1\n",
        // readings days apart would need millions of repeated lines
        "5 0 0 5 1\n9513110 1 0 5 1\n"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(weatherPlaylist(text, {}), InputError);
  }
}

TEST(FinderModes, SendBearingsAsRadiansOrAsLetterCodes) {
  const char* bearings = "0 90 90 67.5\n1.5 0 180\n";
  const Playlist numbers = dopplerPlaylist(bearings, {});
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0].bytes, "0.0000,0.0000,0.3927\r\n");
  EXPECT_EQ(numbers[1].seconds, 1.5);
  EXPECT_EQ(numbers[1].bytes, "1.5707,-1.5707\r\n");
  const Playlist letters = pelmaPlaylist(bearings, {});
  EXPECT_EQ(letters[0].bytes, "DDC");
  EXPECT_EQ(letters[1].bytes, "@H");
  EXPECT_THROW(pelmaPlaylist("0 400\n", {}), InputError);
  EXPECT_THROW(dopplerPlaylist("0\n", {}), InputError);
}

TEST(ModeTable, NamesEveryMode) {
  EXPECT_NE(findMode("nmea"), nullptr);
  EXPECT_NE(findMode("script"), nullptr);
  EXPECT_NE(findMode("weather"), nullptr);
  EXPECT_NE(findMode("doppler"), nullptr);
  EXPECT_NE(findMode("pelma"), nullptr);
  EXPECT_EQ(findMode("radar"), nullptr);
}

}  // namespace
}  // namespace veltinst
