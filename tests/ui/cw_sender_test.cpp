// Tests of the Morse sender: the table, the timing, the announcement rule, and an announcement
// decoded from its sound by an independent Morse decoder.
#include "ui/cw_sender.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/data_store.h"
#include "decode/received_line_parser.h"
#include "platform/sound.h"
#include "support/rig.h"

namespace velt {
namespace {

// The tones of a run as Morse: "-" a unit of 800 Hz, " " a unit of silence, "|" the three ticks
// of silence after each character; anything else is written as "?".
std::string heardMorse(const std::vector<ToneRecord>& tones) {
  std::string heard;
  for (const ToneRecord& tone : tones) {
    if (tone.hertz == 800 && tone.ticks == 1) {
      heard += '-';
    } else if (tone.hertz == 20000 && tone.ticks == 1) {
      heard += ' ';
    } else if (tone.hertz == 20000 && tone.ticks == 3) {
      heard += '|';
    } else {
      heard += '?';
    }
  }
  return heard;
}

std::string sent(std::string_view text) {
  test::Rig rig;
  sendCw(rig.platform(), text, cwSpeed);
  return heardMorse(rig.tones());
}

TEST(MorseTable, HoldsTheInternationalPatternsOfLettersDigitsAndMarks) {
  // legend: character, its pattern as dots and dashes
  const struct {
    char character;
    const char* code;
  } cases[] = {{'A', ".-"},     {'B', "-..."},  {'Q', "--.-"},   {'Z', "--.."},  {'.', ".-.-.-"},
               {',', "--..--"}, {'=', "-...-"}, {'/', "-..-."},  {'1', ".----"}, {'5', "....."},
               {'9', "----."},  {'0', "-----"}, {'?', "..--.."}, {'y', "-.--"}};
  for (const auto& c : cases) {
    std::string expected;
    for (char symbol : std::string(c.code)) {
      if (!expected.empty()) expected += ' ';
      expected += symbol == '.' ? "-" : "---";
    }
    EXPECT_EQ(morsePattern(c.character), expected) << c.character;
  }
  EXPECT_EQ(morseTable.size(), 42u);
  EXPECT_EQ(morsePattern(' '), std::string(8, ' '));
  EXPECT_EQ(morsePattern('-'), "");
  EXPECT_EQ(morsePattern('*'), "");
}

TEST(SendCw, DeNocallIsSentWithTheWordSpaceAndLowerCaseAsUpper) {
  EXPECT_EQ(sent("de NOCALL"),
            "--- - -|"                // D
            "-|"                      // E
            "        |"               // the word space
            "--- -|"                  // N
            "--- --- ---|"            // O
            "--- - --- -|"            // C
            "- ---|"                  // A
            "- --- - -|- --- - -|");  // L L
}

TEST(SendCw, ACharacterWithoutAnEntryIsSkippedWithoutAGap) {
  EXPECT_EQ(sent("E-E"), "-|-|");
  EXPECT_EQ(sent("E*E"), "-|-|");
}

TEST(SendCw, AReportSkipsItsCharactersThirteenToTwentyEight) {
  // legend: text, the characters that sound
  const struct {
    const char* text;
    const char* sounding;
  } cases[] = {
      {"EEEEEEEEEEEETTTTTTTTTTTTTTTTEE", "EEEEEEEEEEEEEE"},  // 14th is not ":": 13-28 skipped
      {"EEEEEEEEEEEET:TTTTTTTTTTTTTTEE", "EEEEEEEEEEEETTTTTTTTTTTTTTTEE"},  // a message, whole
      {"EEEEEEEEEEEE", "EEEEEEEEEEEE"},                                     // shorter: whole
      {"EEEEEEEEEEEET", "EEEEEEEEEEEE"},  // 13 long: no 14th character, so 13 is skipped
  };
  for (const auto& c : cases) {
    std::string expected;
    for (char character : std::string(c.sounding)) {
      expected += std::string(morsePattern(character)) + "|";
    }
    EXPECT_EQ(sent(c.text), expected) << c.text;
  }
}

TEST(SendCw, ShowsThePauseAndWaitsUntilTheTextHasSounded) {
  test::Rig rig;
  const double start = rig.runSeconds();
  sendCw(rig.platform(), "TT", cwSpeed);
  // T T: a dash of three units and the three-tick gap each, at one tick a unit.
  EXPECT_NEAR(rig.runSeconds() - start, 12 / 18.2, 0.01);
  EXPECT_EQ(rig.text(1, 60, 20), " Paused - Sending CW");
  EXPECT_EQ(rig.pixel(404, 5), 14);
  EXPECT_EQ(rig.pixel(639, 5), 14);
}

TEST(SendCw, ASlowerSpeedLengthensTheUnitButNotTheCharacterGap) {
  test::Rig rig;
  sendCw(rig.platform(), "E", 30);
  ASSERT_EQ(rig.tones().size(), 2u);
  EXPECT_EQ(rig.tones()[0].hertz, 800);
  EXPECT_EQ(rig.tones()[0].ticks, 2);
  EXPECT_EQ(rig.tones()[1].ticks, 3);
}

// Puts a heard record into the newest beacon-log row, as the log does for a new beacon.
void logRow(DataStore& store, const std::string& row) {
  BeaconLog& log = store.beaconLog;
  log.beaconLogCount = 1;
  log.beaconLogLines[1] = row;
}

TEST(AnnounceNewBeacon, SendsDeAndTheRowOnlyWhileTheCwSwitchIsOnWhateverTheBeeps) {
  test::Rig rig;
  DataStore& store = rig.store();
  logRow(store, "K3ABC     211530 >On the air");
  announceNewBeacon(store);
  EXPECT_TRUE(rig.tones().empty());

  store.switches.cw = true;
  store.settings.beepsOff = true;
  announceNewBeacon(store);
  std::string expected;
  // "de " and the callsign field of the row up to its column 9 (the blanks are word spaces);
  // the row's columns 10 to 25 are skipped, and the text goes on from column 26.
  for (char c : std::string("de K3ABC    air")) expected += std::string(morsePattern(c)) + "|";
  EXPECT_EQ(heardMorse(rig.tones()), expected);
  EXPECT_NE(rig.row(25).find("K3ABC     211530 >On the air"), std::string::npos);
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

TEST(AnnounceNewBeacon, ItsSoundDecodesToTheCallsignWithAnIndependentMorseDecoder) {
  test::Rig rig;
  DataStore& store = rig.store();
  store.switches.cw = true;
  rig.advance(1);
  logRow(store, "W3XYZ     211530 >Portable");
  announceNewBeacon(store);
  rig.advance(1);

  const std::string wav = rig.home() + "/announce.wav";
  writeSoundWav(rig.tones(), rig.runSeconds(), wav);
  // multimon-ng reads raw samples at 22050 a second: the WAV's samples without the header.
  const std::string raw = rig.home() + "/announce.raw";
  std::ofstream(raw, std::ios::binary) << readAll(wav).substr(44);
  const std::string command = "multimon-ng -q -c -a MORSE_CW -t raw '" + raw + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr) << "multimon-ng (scripts/install-deps.sh installs it) did not start";
  std::string decoded;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) decoded += buffer;
  const int status = ::pclose(pipe);
  ASSERT_EQ(status, 0) << decoded;
  EXPECT_NE(decoded.find("DE W3XYZ"), std::string::npos) << decoded;
}

}  // namespace
}  // namespace velt
