// The command lines of the station's programs, read by getopt_long from one table per program.
#include "base/command_options.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/text_helpers.h"
#include "base/version.h"

namespace velt {

namespace {

// getopt_long's codes beyond the letters: the table's options count from optionCode.
constexpr int operandCode = 1;  // an argument that is no option ("-" as the optstring's first)
// These codes lie above every char value, so no option letter can be mistaken for them. Both stay
// below optionCode, so that code >= optionCode holds for table options alone, and readArguments
// tells letters from long options by optopt < helpCode.
constexpr int helpCode = 998;
constexpr int versionCode = 999;
constexpr int optionCode = 1000;

// The help column: a name and value wider than this stand on their own line.
constexpr std::size_t widestInlineName = 22;
// The widest line of a help text: it fits an 80-column terminal.
constexpr std::size_t helpWidth = 79;

// An entry with name "output", letter 'o' and value "FILE" gives "-o, --output FILE"; a nameless
// entry gives its value alone. helpText measures the column with the same text it prints.
std::string nameAndValue(const CommandOption& option) {
  std::string text;
  if (option.name.empty()) return std::string(option.value);
  if (option.letter != 0) text = std::string("-") + option.letter + ", ";
  text += "--" + std::string(option.name);
  if (!option.value.empty()) text += " " + std::string(option.value);
  return text;
}

// The long options that a shortened --text may stand for.
std::string candidatesFor(const CommandDescription& command, std::string_view text) {
  std::string found;
  int count = 0;
  auto consider = [&](std::string_view name) {
    if (name.substr(0, text.size()) != text) return;
    // The count decides the separator, so the names come out as "--headless, --help".
    found += (count++ == 0 ? "--" : ", --") + std::string(name);
  };
  for (const CommandOption& option : command.options) {
    if (!option.name.empty()) consider(option.name);
  }
  consider("help");
  consider("version");
  // A single match is not ambiguous, so it gives an empty text like no match at all, and the
  // caller then reports an unknown option.
  return count > 1 ? found : "";
}

// Turns a code from getopt_long back into the option for a fault message. Table options are found
// by their index: 1002 is options[2]. A code outside the three ranges is taken as a letter and
// shown as "-o".
std::string longName(const CommandDescription& command, int code) {
  if (code == helpCode) return "--help";
  if (code == versionCode) return "--version";
  if (code >= optionCode && code - optionCode < static_cast<int>(command.options.size())) {
    return "--" + std::string(command.options[code - optionCode].name);
  }
  return std::string("-") + static_cast<char>(code);
}

// Nameless entries are passed over here because readArguments never gives their letters to
// getopt_long.
const CommandOption* optionOfLetter(const CommandDescription& command, int letter) {
  for (const CommandOption& option : command.options) {
    if (!option.name.empty() && option.letter == letter) return &option;
  }
  return nullptr;
}

}  // namespace

GivenArguments readArguments(const CommandDescription& command,
                             const std::vector<std::string>& arguments) {
  // getopt_long reads a C argument vector; it gets a copy that it may change.
  std::vector<std::string> copies;
  copies.reserve(arguments.size() + 1);
  // getopt_long begins reading at argv[1], so the program name has to fill the first place.
  copies.emplace_back(command.program);
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& copy : copies) argv.push_back(copy.data());
  // The closing null pointer ends the vector as in main's argv; it is not counted, since argc is
  // taken from copies.
  argv.push_back(nullptr);
  // The copies end with this call, which the result survives: values and operands are strings of
  // their own, and option names are views from the command's table.
  return readArguments(command, static_cast<int>(copies.size()), argv.data());
}

GivenArguments readArguments(const CommandDescription& command, int argc, char** argv) {
  // "-": other arguments come back in their places among the options; ":": no messages of
  // getopt's own, a missing value is told apart from an unknown option.
  std::string letters = "-:h";
  // getopt_long wants the names ended by a NUL; the table holds views.
  std::vector<std::string> names;
  // This reserve is needed for correctness: longOptions keeps c_str() pointers into names, and a
  // reallocation while the loop adds entries would leave them dangling.
  names.reserve(command.options.size());
  std::vector<option> longOptions;
  for (std::size_t i = 0; i < command.options.size(); ++i) {
    const CommandOption& entry = command.options[i];
    // Skipping leaves i running on, so a code still names the entry's place in the table: with a
    // nameless entry first, the second entry gets 1001, not 1000.
    if (entry.name.empty()) continue;
    const int hasValue = entry.value.empty() ? no_argument : required_argument;
    names.emplace_back(entry.name);
    longOptions.push_back(
        {names.back().c_str(), hasValue, nullptr, optionCode + static_cast<int>(i)});
    if (entry.letter != 0) {
      letters += entry.letter;
      // A colon after a letter tells getopt that it takes a value: 'o' with a value and 'q'
      // without make "-:ho:q".
      if (hasValue == required_argument) letters += ':';
    }
  }
  longOptions.push_back({"help", no_argument, nullptr, helpCode});
  longOptions.push_back({"version", no_argument, nullptr, versionCode});
  // getopt_long finds the end of the array by this entry of zeros.
  longOptions.push_back({nullptr, 0, nullptr, 0});

  GivenArguments given;
  optind = 0;  // a fresh start of getopt's reading, also after an earlier command line
  opterr = 0;
  while (given.error.empty()) {
    const int code = getopt_long(argc, argv, letters.c_str(), longOptions.data(), nullptr);
    if (code == -1) break;
    if (code == operandCode) {
      given.operands.emplace_back(optarg);
    } else if (code == helpCode || code == 'h') {
      given.help = true;
    } else if (code == versionCode) {
      given.version = true;
    } else if (code >= optionCode) {
      // The name comes from the table, so a shortened option is recorded under its full name.
      // Repeated options are all kept; optarg is null for a switch and becomes an empty value.
      given.options.push_back({command.options[code - optionCode].name, optarg ? optarg : ""});
    } else if (code == ':') {
      // For a missing value optopt holds the option's own code, a letter or a table code, and
      // longName handles both.
      given.error = longName(command, optopt) + " needs a value";
    } else if (code == '?' && optopt != 0 && optopt < helpCode) {
      given.error = std::string("unknown option -") + static_cast<char>(optopt);
    } else if (code == '?' && optopt != 0) {
      // A long switch given as --name=value leaves its table code in optopt, which is how it
      // differs from an unknown letter above.
      given.error = longName(command, optopt) + " takes no value";
    } else if (code == '?') {
      // With optopt 0 the fault is an unknown or ambiguous long option. getopt_long has already
      // stepped past the word, so it stands at optind - 1; a part from '=' on is cut off before
      // the names are compared.
      std::string text = argv[optind - 1];
      text = text.substr(0, text.find('='));
      const std::string candidates =
          text.size() > 2 ? candidatesFor(command, std::string_view(text).substr(2)) : "";
      given.error =
          candidates.empty() ? "unknown option " + text : text + " is ambiguous: " + candidates;
    } else if (const CommandOption* option = optionOfLetter(command, code)) {
      // A letter is recorded under the entry's long name, so callers see no difference between the
      // short and the long form.
      given.options.push_back({option->name, optarg ? optarg : ""});
    }
  }
  if (given.error.empty()) {
    for (int i = optind; i < argc; ++i) given.operands.emplace_back(argv[i]);  // after "--"
  }
  return given;
}

namespace {

// One paragraph of help text set from column `indent` on, none of its lines wider than helpWidth;
// a paragraph that fits stays as it is. A paragraph that begins with a word, two blanks or more
// and a description ("nmea    an NMEA log") goes on under its description.
std::string setInColumns(std::string_view paragraph, std::size_t indent) {
  if (indent + paragraph.size() <= helpWidth) return std::string(trimRight(paragraph)) + "\n";
  const std::size_t lead = std::min(paragraph.find_first_not_of(' '), paragraph.size());
  std::size_t hanging = lead;
  const std::size_t gap = paragraph.find("  ", lead);
  if (gap != std::string_view::npos) {
    const std::size_t described = paragraph.find_first_not_of(' ', gap);
    if (described != std::string_view::npos && indent + described + 20 < helpWidth) {
      hanging = described;
    }
  }
  const std::string head(paragraph.substr(0, hanging));
  const std::size_t room = helpWidth > indent + hanging ? helpWidth - indent - hanging : 1;
  const std::vector<std::string> lines = wrapWords(paragraph.substr(hanging), room);
  if (lines.empty()) return std::string(trimRight(head)) + "\n";
  std::string text = head + lines.front() + "\n";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    text += std::string(indent + hanging, ' ') + lines[i] + "\n";
  }
  return text;
}

// The paragraphs of a text of lines: a line that begins with a blank (a row of a table) is one of
// its own, and so is the line after it; other lines go on the paragraph before them.
std::vector<std::string> paragraphsOf(std::string_view text) {
  std::vector<std::string> paragraphs;
  bool tableRow = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? "" : text.substr(end + 1);
    const bool row = !line.empty() && line.front() == ' ';
    if (row || tableRow || line.empty() || paragraphs.back().empty()) {
      paragraphs.emplace_back(line);
    } else {
      paragraphs.back() += " " + std::string(line);
    }
    tableRow = row;
  }
  return paragraphs;
}

// Free text (the about and closing paragraphs) set in the width.
std::string setParagraphs(std::string_view text) {
  std::string set;
  for (const std::string& paragraph : paragraphsOf(text)) set += setInColumns(paragraph, 0);
  return set;
}

}  // namespace

std::string helpText(const CommandDescription& command) {
  std::string text;
  std::string_view synopsis = command.synopsis;
  // A long synopsis goes on under its first option, after "usage: " and the program's name.
  const std::string usage = "usage: ";
  const std::size_t underOptions = usage.size() + command.program.size() + 1;
  for (bool first = true; !synopsis.empty(); first = false) {
    // A line that begins with a blank goes on the one before it.
    std::string line;
    do {
      const std::size_t end = synopsis.find('\n');
      line += (line.empty() ? "" : " ") + std::string(trimBlanks(synopsis.substr(0, end)));
      synopsis = end == std::string_view::npos ? "" : synopsis.substr(end + 1);
    } while (!synopsis.empty() && synopsis.front() == ' ');
    const std::size_t name = std::min(line.find(' '), line.size());
    const std::vector<std::string> rest = wrapWords(
        std::string_view(line).substr(name), helpWidth > underOptions ? helpWidth - underOptions : 1);
    text += (first ? usage : std::string(usage.size(), ' ')) + line.substr(0, name);
    for (std::size_t i = 0; i < rest.size(); ++i) {
      text += (i == 0 ? " " : "\n" + std::string(underOptions, ' ')) + rest[i];
    }
    text += "\n";
  }
  if (!command.about.empty()) text += "\n" + setParagraphs(command.about);

  std::size_t column = 0;
  for (const CommandOption& option : command.options) {
    const std::size_t width = nameAndValue(option).size();
    if (width <= widestInlineName && width > column) column = width;
  }
  const std::string indent(2 + column + 2, ' ');
  for (const CommandOption& option : command.options) {
    const std::string left = "  " + nameAndValue(option);
    const std::vector<std::string> lines = paragraphsOf(option.help);
    if (option.help.empty()) {
      text += left + "\n";
      continue;
    }
    if (left.size() + 2 > indent.size()) {
      text += left + "\n" + indent;
    } else {
      text += left + std::string(indent.size() - left.size(), ' ');
    }
    text += setInColumns(lines.front(), indent.size());
    for (std::size_t i = 1; i < lines.size(); ++i) {
      text += indent + setInColumns(lines[i], indent.size());
    }
  }
  text += "  -h, --help, --version\n";
  text += setParagraphs(command.closing);
  return text;
}

std::string versionLine(std::string_view program) {
  return std::string(program) + " " + veltVersion + "\n";
}

std::optional<int> answerHelpVersionOrFault(const CommandDescription& command,
                                            const GivenArguments& given) {
  // The order sets the precedence: a fault hides --help and --version, and --help wins when both
  // are given.
  if (!given.error.empty()) return refuseCommandLine(command.program, given.error);
  if (given.help) {
    std::fputs(helpText(command).c_str(), stdout);
    return 0;
  }
  if (given.version) {
    std::fputs(versionLine(command.program).c_str(), stdout);
    return 0;
  }
  // No value means go on; it must be kept apart from 0, which is a status to end with.
  return std::nullopt;
}

int refuseCommandLine(std::string_view program, std::string_view message) {
  const std::string name(program);
  // A view need not end with a NUL, so the message is printed by its length and the program name
  // from a copy.
  std::fprintf(stderr, "%s: %.*s\nTry '%s --help' for the options.\n", name.c_str(),
               static_cast<int>(message.size()), message.data(), name.c_str());
  return 2;
}

}  // namespace velt
