// The command lines of the station's programs, read one way: a table of options with their help
// lines, read by getopt_long. -h, --help and --version mean the same in every program, and an
// unknown option or a missing value is refused with a message that names the program.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

// One option of a program, or (with an empty name) one help line about its other arguments.
struct CommandOption {
  // The long name without its dashes ("home" for --home); empty for a line about an argument.
  std::string_view name;
  // The short form ('o' for -o), or 0.
  char letter = 0;
  // The name of its value in the help ("DIR"); empty for a switch. For a line about an argument:
  // the argument as the help shows it ("/XXX").
  std::string_view value;
  // What it does; further lines after '\n' are indented below the first.
  std::string_view help;
};

// What the help shows and getopt_long reads.
struct CommandDescription {
  std::string_view program;   // "velt-tnc"
  std::string_view synopsis;  // one or more lines after "usage: ", each beginning with the program
  std::string_view about;     // a paragraph between the synopsis and the options, or empty
  std::span<const CommandOption> options;
  std::string_view closing;  // lines after the options, or empty
};

// An option as it was given, with its value ("" for a switch).
struct GivenOption {
  std::string_view name;
  std::string value;
};

struct GivenArguments {
  std::vector<GivenOption> options;   // in the order given
  std::vector<std::string> operands;  // the arguments that are no option and no option's value
  bool help = false;
  bool version = false;
  // Empty when every option was known and had its value; else what is wrong ("unknown option
  // --fast", "--home needs a value", "--headless takes no value").
  std::string error;
};

// Reads the arguments (without the program name). An option's value follows it or comes after
// "=" (--home=DIR); a long option may be shortened while it stays unambiguous; "--" ends the
// options. Reading stops at the first fault.
GivenArguments readArguments(const CommandDescription& command,
                             const std::vector<std::string>& arguments);
GivenArguments readArguments(const CommandDescription& command, int argc, char** argv);

// The --help text: the synopsis, the paragraph, one line or more per option, and the closing.
std::string helpText(const CommandDescription& command);

// The --version line: "velt-tnc 5.01a\n".
std::string versionLine(std::string_view program);

// Answers --help and --version on the standard output (status 0) and a fault on the standard
// error (status 2); nothing (and no status) when the program goes on.
std::optional<int> answerHelpVersionOrFault(const CommandDescription& command,
                                            const GivenArguments& given);

// Refuses a command line on the standard error, naming the program and pointing to --help: "PROG:
// message" and "Try 'PROG --help' for the options.". The status to end with (2).
int refuseCommandLine(std::string_view program, std::string_view message);

}  // namespace velt
