// The command line: the configuration extension rule and every option, with the refusals.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"

namespace velt {
namespace {

// Legend: the arguments, and the configuration extension start-up derives from them.
struct ExtensionCase {
  // Becomes the last part of the test's name through the lambda at the end of the suite, so it has
  // to be unique within the list and hold nothing but letters, digits and underscores.
  const char* name;
  // The arguments as a shell would pass them, without the program name: an option and its separate
  // value are two entries, while "--home=/srv/station" is one.
  std::vector<std::string> arguments;
  const char* extension;
};

// Needs no state of its own: parsing is a plain function call, and the fixture just carries the
// case.
class ConfigurationExtension : public ::testing::TestWithParam<ExtensionCase> {};

// Runs both halves of the path: parseCommandLine sorts options from slash arguments and leaves the
// latter in dosCommandLine, from which configExtensionFromCommandLine takes the extension. A slash
// argument wrongly taken for an option value, or the reverse, shows up in the result.
TEST_P(ConfigurationExtension, ComesFromTheFirstSlashArgumentThatIsNoOptionValue) {
  const ExtensionCase& c = GetParam();
  CommandLine line = parseCommandLine(c.arguments);
  // Stops the case here on a refusal, because an extension derived from a refused line would prove
  // nothing.
  ASSERT_EQ(line.error, "");
  EXPECT_EQ(configExtensionFromCommandLine(line.dosCommandLine), c.extension);
}

// With no slash argument the extension falls back to "VLT"; otherwise it is put in capitals and
// cut to three characters, so "/CLBX" gives "CLB". A value such as "/srv/station" after --home
// also starts with a slash and must not count, or the extension would become "SRV". The last case
// does the same for each option that takes an output path.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ConfigurationExtension,
    ::testing::Values(
        ExtensionCase{"none", {}, "VLT"}, ExtensionCase{"clb", {"/CLB"}, "CLB"},
        ExtensionCase{"lowerCase", {"/clb"}, "CLB"},
        ExtensionCase{"fourthCharacterIgnored", {"/CLBX"}, "CLB"},
        ExtensionCase{"homeValueIsNoExtension", {"--home", "/srv/station", "/CLB"}, "CLB"},
        ExtensionCase{"onlyHomeValue", {"--home", "/srv/station"}, "VLT"},
        ExtensionCase{"inlineHomeValue", {"--home=/srv/station", "/HF"}, "HF"},
        ExtensionCase{"afterOptions", {"--headless", "--com1", "/dev/pts/3", "/MOB"}, "MOB"},
        ExtensionCase{"firstSlashCounts", {"/GPS", "/WX"}, "GPS"},
        ExtensionCase{"logPathsDoNotCount",
                      {"--com1-log", "/tmp/a", "--com2-log", "/tmp/b", "--screenshot", "/tmp/s.png",
                       "--text-dump", "/tmp/t.txt", "--sound-log", "/tmp/l"},
                      "VLT"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second half alone, given raw text: the leading blank is skipped, so " /abcd" gives "ABC",
// and empty text gives the default.
TEST(CommandLine, ExtensionOfADosCommandLine) {
  EXPECT_EQ(configExtensionFromCommandLine("/CLB"), "CLB");
  EXPECT_EQ(configExtensionFromCommandLine(" /abcd"), "ABC");
  EXPECT_EQ(configExtensionFromCommandLine(""), "VLT");
}

TEST(CommandLine, EveryOptionReachesThePlatformOptions) {
  CommandLine line = parseCommandLine({"--home",
                                       "/srv/station",
                                       "--com1",
                                       "tcp:localhost:8001",
                                       "--com2",
                                       "none",
                                       "--com1-log",
                                       "c1.log",
                                       "--com2-log",
                                       "c2.log",
                                       "--video",
                                       "cga",
                                       "--headless",
                                       "--virtual-clock",
                                       "2024-02-29 23:59:50",
                                       "--keys",
                                       "{Alt-S}B",
                                       "--run-for",
                                       "12.5",
                                       "--screenshot",
                                       "s.png",
                                       "--text-dump",
                                       "t.txt",
                                       "--sound-log",
                                       "tones.log",
                                       "--sound-wav",
                                       "tones.wav",
                                       "--air",
                                       "today"});
  ASSERT_EQ(line.error, "");
  const PlatformOptions& p = line.platform;
  EXPECT_EQ(p.homeDirectory, "/srv/station");
  EXPECT_EQ(p.com1Device, "tcp:localhost:8001");
  EXPECT_EQ(p.com2Device, "none");
  EXPECT_EQ(p.com1LogPath, "c1.log");
  EXPECT_EQ(p.com2LogPath, "c2.log");
  EXPECT_EQ(p.video, "cga");
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(p.virtualClockStart, "2024-02-29 23:59:50");
  EXPECT_EQ(p.keys, "{Alt-S}B");
  EXPECT_FLOAT_EQ(p.runForSeconds, 12.5f);
  EXPECT_EQ(p.screenshotPath, "s.png");
  EXPECT_EQ(p.textDumpPath, "t.txt");
  EXPECT_EQ(p.soundLogPath, "tones.log");
  EXPECT_EQ(p.soundWavPath, "tones.wav");
  EXPECT_EQ(line.air, AirForms::today);
  EXPECT_EQ(parseCommandLine({"--air", "classic"}).air, AirForms::classic);
  EXPECT_FALSE(line.help);
  EXPECT_FALSE(line.version);
}

TEST(CommandLine, DefaultsWithoutOptions) {
  CommandLine line = parseCommandLine({});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.platform.homeDirectory, ".");
  EXPECT_EQ(line.platform.com1Device, "/dev/ttyS0");
  EXPECT_EQ(line.platform.com2Device, "/dev/ttyS1");
  EXPECT_EQ(line.platform.video, "ega");
  EXPECT_LT(line.platform.runForSeconds, 0);
  EXPECT_FALSE(line.headless);
  EXPECT_EQ(line.dosCommandLine, "");
  EXPECT_FALSE(line.air.has_value()) << "the configuration's setting holds";
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_TRUE(parseCommandLine({"--help"}).help);
  EXPECT_TRUE(parseCommandLine({"-h"}).help);
  EXPECT_TRUE(parseCommandLine({"--version"}).version);
  EXPECT_EQ(versionLine(), "velt 5.01a\n");
  EXPECT_NE(usageText().find("--virtual-clock"), std::string::npos);
}

// Legend: arguments that are refused, and a word the complaint must contain.
struct BadCase {
  const char* name;
  std::vector<std::string> arguments;
  // A part of the message, not the whole, so the wording around it may change without touching the
  // case.
  const char* complaint;
};

class BadCommandLines : public ::testing::TestWithParam<BadCase> {};

// An accepted line fails here as well: its error is empty, and a complaint is never found in empty
// text.
TEST_P(BadCommandLines, AreRefusedWithAClearMessage) {
  const BadCase& c = GetParam();
  CommandLine line = parseCommandLine(c.arguments);
  EXPECT_NE(line.error.find(c.complaint), std::string::npos) << line.error;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLines,
    ::testing::Values(
        BadCase{"unknownOption", {"--colour"}, "unknown option --colour"},
        BadCase{"missingValue", {"--home"}, "--home needs a value"},
        BadCase{"emptyValue", {"--screenshot="}, "--screenshot needs a value"},
        BadCase{"badVideo", {"--video", "vga"}, "ega, cga or mono"},
        BadCase{"badAir", {"--air", "modern"}, "--air takes classic or today, not \"modern\""},
        BadCase{"badClock", {"--virtual-clock", "2024-13-01 10:00:00"}, "YYYY-MM-DD HH:MM:SS"},
        BadCase{"badClockDay", {"--virtual-clock", "2023-02-29 10:00:00"}, "YYYY-MM-DD"},
        BadCase{"badClockShape", {"--virtual-clock", "10:00"}, "YYYY-MM-DD"},
        BadCase{"badRunFor", {"--run-for", "soon"}, "number of seconds"},
        BadCase{"negativeRunFor", {"--run-for", "-3"}, "number of seconds"},
        BadCase{"strayArgument", {"station"}, "unexpected argument"},
        BadCase{"bareSlash", {"/"}, "configuration extension"},
        BadCase{"pathInExtension", {"/A/B"}, "not a configuration extension"},
        BadCase{"dotInExtension", {"/.."}, "not a configuration extension"},
        BadCase{"backslashInExtension", {"/\\x"}, "not a configuration extension"},
        BadCase{"valueOnSwitch", {"--headless=yes"}, "takes no value"},
        BadCase{"unknownKeyName", {"--keys", "{Hyper-Q}"}, "--keys"},
        BadCase{"unclosedKeyName", {"--keys", "abc{Enter"}, "--keys"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velt
