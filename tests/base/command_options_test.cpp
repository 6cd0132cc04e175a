// The shared command-line reader: options in order, values, operands, the help layout and the
// faults every program reports alike.
#include "base/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velt {
namespace {

// The row with an empty name stands for the operands in the help. A row whose third field is empty
// takes no value, which is why --headless=yes is refused. The names home, home-log and headless
// share their beginnings, and the exact-name and ambiguity cases depend on that. The row order is
// also the order of the help and of the names in the ambiguity fault.
const CommandOption options[] = {
    {"", 0, "FILE...", "the files to read"},
    {"home", 0, "DIR", "the station directory,\nmade on the first run"},
    {"home-log", 0, "FILE", ""},
    {"headless", 0, "", "no window"},
    {"output", 'o', "FILE", "write there"},
    {"virtual-clock", 0, "\"YYYY-MM-DD HH:MM:SS\"", "start the clock there"},
};

const CommandDescription command{"velt-test", "velt-test [options] FILE...\nvelt-test --help",
                                 "Reads files.\n", options, "The end.\n"};

// Options come first and operands after them, so the text keeps the order within each group but
// not how the two were mixed. An option without a value and one given an empty value look alike
// here: "headless=;" and "home=;".
std::string optionsAsText(const GivenArguments& given) {
  std::string text;
  for (const GivenOption& option : given.options)
    text += std::string(option.name) + "=" + option.value + ";";
  for (const std::string& operand : given.operands) text += "[" + operand + "]";
  return text;
}

// A long name may be cut short while it stays unique: --virt can only be virtual-clock. A value
// may be the next argument, follow an equals sign, or be joined to the short letter as in -oz.gpx.
// After -- the rest are operands, so --home there reads as [--home].
TEST(CommandOptions, ReadsOptionsValuesAndOperandsInOrder) {
  // Legend: the arguments, and what was read (name=value; for options, [operand]).
  const struct {
    std::vector<std::string> arguments;
    const char* read;
  } cases[] = {
      {{}, ""},
      {{"--home", "/srv/st", "/CLB"}, "home=/srv/st;[/CLB]"},
      {{"--home=/srv/st", "a", "--headless", "b"}, "home=/srv/st;headless=;[a][b]"},
      {{"-o", "x.gpx", "--output=y.gpx", "-oz.gpx"}, "output=x.gpx;output=y.gpx;output=z.gpx;"},
      {{"--home", "--headless"}, "home=--headless;"},  // a value is whatever follows
      {{"--home-log", "h.log", "--home", "d"}, "home-log=h.log;home=d;"},  // exact names win
      {{"--virt", "2024-01-01 00:00:00"}, "virtual-clock=2024-01-01 00:00:00;"},
      {{"--headless", "--", "--home", "-"}, "headless=;[--home][-]"},
      {{"-"}, "[-]"},
      {{"--home="}, "home=;"},
  };
  for (const auto& c : cases) {
    const GivenArguments given = readArguments(command, c.arguments);
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(given.error, "");
    EXPECT_EQ(optionsAsText(given), c.read);
    EXPECT_FALSE(given.help);
    EXPECT_FALSE(given.version);
  }
}

// Neither option is a row of the table above, so the reader supplies both itself.
TEST(CommandOptions, HelpAndVersionAreTheSameInEveryProgram) {
  EXPECT_TRUE(readArguments(command, {"-h"}).help);
  EXPECT_TRUE(readArguments(command, {"x", "--help"}).help);
  EXPECT_TRUE(readArguments(command, {"--version"}).version);
  EXPECT_EQ(versionLine("velt-test"), "velt-test 5.01a\n");
}

// The fault repeats the option as it was typed, -o rather than --output, but leaves out a value
// joined with an equals sign.
TEST(CommandOptions, FaultsNameTheOption) {
  // Legend: the arguments, and the fault.
  const struct {
    std::vector<std::string> arguments;
    const char* fault;
  } cases[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"--fast=3"}, "unknown option --fast"},
      {{"-x"}, "unknown option -x"},
      {{"--home"}, "--home needs a value"},
      {{"a", "-o"}, "-o needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--h"}, "--h is ambiguous: --home, --home-log, --headless, --help"},
      {{"--fast", "--home"}, "unknown option --fast"},  // the first fault is told
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(readArguments(command, c.arguments).error, c.fault);
  }
}

TEST(CommandOptions, HelpShowsEveryOptionInItsColumn) {
  EXPECT_EQ(helpText(command),
            "usage: velt-test [options] FILE...\n"
            "       velt-test --help\n"
            "\n"
            "Reads files.\n"
            "  FILE...            the files to read\n"
            "  --home DIR         the station directory, made on the first run\n"
            "  --home-log FILE\n"
            "  --headless         no window\n"
            "  -o, --output FILE  write there\n"
            "  --virtual-clock \"YYYY-MM-DD HH:MM:SS\"\n"
            "                     start the clock there\n"
            "  -h, --help, --version\n"
            "The end.\n");
}

// Long texts are set within 79 columns: a synopsis goes on under its first option, a help text
// under its column, a table row under its description.
TEST(CommandOptions, HelpFitsAnEightyColumnTerminal) {
  const CommandOption wide[] = {
      {"mode", 0, "MODE",
       "how the file is read and paced, one of the modes below, each with the form\n"
       "of its file:\n"
       "  nmea    an NMEA-0183 log, one sentence a line, paced by the UTC times it holds"},
      {"pty", 0, "LINK", "make LINK a symbolic link to the pseudo-terminal (an old link is replaced)"},
  };
  const CommandDescription long_{
      "velt-wide",
      "velt-wide --pty LINK [--script FILE] [--channel NAME] [--aea] [--transmitted FILE]\n"
      "velt-wide --mode MODE\n"
      "          [--pty LINK]",
      "", wide,
      "A closing paragraph that is longer than one line of the terminal can hold, so it is set "
      "again.\n"};
  EXPECT_EQ(helpText(long_),
            "usage: velt-wide --pty LINK [--script FILE] [--channel NAME] [--aea]\n"
            "                 [--transmitted FILE]\n"
            "       velt-wide --mode MODE [--pty LINK]\n"
            "  --mode MODE  how the file is read and paced, one of the modes below, each\n"
            "               with the form of its file:\n"
            "                 nmea    an NMEA-0183 log, one sentence a line, paced by the\n"
            "                         UTC times it holds\n"
            "  --pty LINK   make LINK a symbolic link to the pseudo-terminal (an old link is\n"
            "               replaced)\n"
            "  -h, --help, --version\n"
            "A closing paragraph that is longer than one line of the terminal can hold, so\n"
            "it is set again.\n");
}

}  // namespace
}  // namespace velt
