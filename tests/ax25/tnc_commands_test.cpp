// What the computer sees on the serial line of velt-tnc's command interpreter, byte for byte.
#include "ax25/tnc_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ax25/monitor_format.h"
#include "ax25/recording_channel.h"

namespace velt::ax25 {
namespace {

using velt::ax25::testing::RecordingChannel;

// 22 December 2026, 00:57:22 on the TNC's clock.
std::time_t testClock() {
  std::tm time{};
  time.tm_year = 126;
  time.tm_mon = 11;
  time.tm_mday = 22;
  time.tm_hour = 0;
  time.tm_min = 57;
  time.tm_sec = 22;
  // timegm reads the fields as UTC, so the tests start from the same second whatever time zone the
  // machine is set to.
  return timegm(&time);
}

Frame heard(const char* text) {
  auto frame = parseTextFrame(text, nullptr);
  // ASSERT_TRUE cannot be used in a function that returns a value. A text that does not parse is
  // recorded as a failure, and an empty frame is returned so that the empty optional is never
  // dereferenced.
  EXPECT_TRUE(frame) << text;
  return frame.value_or(Frame{});
}

// Drives one interpreter by hand: bytes, heard frames and time go in through the helpers, and each
// helper returns the output that has gathered since the last take. Time is only what a test passes
// as now, in seconds after testClock(), so no test waits for a real timer.
class TncTest : public ::testing::Test {
 protected:
  explicit TncTest(TncStyle style = TncStyle::tnc2) : tnc(style, channel, testClock()) {}

  // Bytes from the computer in, the TNC's answer out.
  std::string type(std::string_view bytes, double now = 0) {
    tnc.computerBytes(bytes, now);
    return tnc.takeOutput();
  }
  std::string hear(const char* text, double now = 0) {
    // The frame goes straight to the interpreter, since the recording channel never delivers any.
    // What the interpreter transmits in response ends up in channel.transmitted.
    tnc.frameHeard(heard(text), now);
    return tnc.takeOutput();
  }
  std::string tick(double now) {
    tnc.tick(now);
    return tnc.takeOutput();
  }
  // The answer to a command with ECHO OFF: just the answer lines and the prompt.
  std::string answer(const std::string& command) { return type(command + "\r"); }
  // The answer, "ECHO was ON", is taken and dropped here, so it does not appear in the output a
  // test compares next.
  void echoOff() { type("ECHO OFF\r"); }

  // Must stay ahead of tnc: members are built in the order of declaration, and the interpreter is
  // given this channel in its constructor.
  RecordingChannel channel;
  TncCommandInterpreter tnc;
};

// The same fixture with the AEA command names, notices and monitor lines.
class AeaTest : public TncTest {
 protected:
  AeaTest() : TncTest(TncStyle::aea) {}
};

TEST_F(TncTest, EchoesTheCommandAndAnswersBeforeThePrompt) {
  // The first line is the echo of what was typed, with an LF added to the CR. The answer pads the
  // name to 9 columns, so MYCALL is followed by three blanks, and the prompt has no line end after
  // it.
  EXPECT_EQ(type("MYCALL\r"), "MYCALL\r\nMYCALL   NOCALL\r\ncmd:");
}

TEST_F(TncTest, AnEmptyLineGivesJustThePrompt) {
  // The CR LF here is only the echo of the typed CR, which is why it goes away once ECHO is off.
  EXPECT_EQ(type("\r"), "\r\ncmd:");
  echoOff();
  EXPECT_EQ(type("\r"), "cmd:");
}

TEST_F(TncTest, EchoOffAnswersAtOnce) {
  // The command is still echoed in full, its CR included, because the setting changes only when
  // the finished line runs. The next command shows no echo.
  EXPECT_EQ(type("E OFF\r"), "E OFF\r\nECHO     was ON\r\ncmd:");
  EXPECT_EQ(type("MYCALL k1abc\r"), "MYCALL   was NOCALL\r\ncmd:");
}

TEST_F(TncTest, AutolfOffEndsLinesWithABareCarriageReturn) {
  // The typed CR is echoed before the command runs, so this one still gets its LF.
  EXPECT_EQ(type("AUTOLF OFF\r"), "AUTOLF OFF\r\nAUTOLF   was ON\rcmd:");
  EXPECT_EQ(type("MY\r"), "MY\rMYCALL   NOCALL\rcmd:");
  EXPECT_EQ(hear("K1ABC>VELT:hello"), "K1ABC>VELT:hello\r");
}

TEST_F(TncTest, LineFeedsFromTheComputerAreIgnored) {
  // An LF that counted as input would be echoed after the prompt or start the next command;
  // instead "MYA" follows "cmd:" directly.
  EXPECT_EQ(type("MY\r\nMYA\r\n"), "MY\r\nMYCALL   NOCALL\r\ncmd:MYA\r\nMYALIAS  \r\ncmd:");
}

TEST_F(TncTest, CommandsAndValuesAreCaseInsensitiveAndCallsignsStoredInUpperCase) {
  echoOff();
  EXPECT_EQ(answer("mycall k1abc-9"), "MYCALL   was NOCALL\r\ncmd:");
  EXPECT_EQ(answer("MyCaLl"), "MYCALL   K1ABC-9\r\ncmd:");
  EXPECT_EQ(answer("hea on"), "HEADERLN was OFF\r\ncmd:");
}

// Abbreviations: the first command in table order that the typed word begins.
struct Abbreviation {
  const char* typed;
  const char* command;  // nullptr: unknown
};

// Checks each abbreviation against the table, and for a setting also the query answer the
// computer gets for it (ECHO OFF): the full name in 9 columns.
void expectAbbreviations(TncStyle style, const std::vector<Abbreviation>& cases) {
  for (const Abbreviation& c : cases) {
    // The table is asked directly as well as through the interpreter, because for an action the
    // answer does not show which command was found.
    const CommandEntry* entry = findCommand(c.typed, style);
    RecordingChannel channel;
    // A new interpreter for each case, since words such as CONV, K and T leave command mode and
    // the next word would then be taken as data.
    TncCommandInterpreter tnc(style, channel, testClock());
    tnc.computerBytes("ECHO OFF\r", 0);
    tnc.takeOutput();
    tnc.computerBytes(std::string(c.typed) + "\r", 0);
    std::string answer = tnc.takeOutput();
    if (c.command == nullptr) {
      EXPECT_EQ(entry, nullptr) << c.typed;
      EXPECT_EQ(answer, style == TncStyle::aea ? "?What?\r\ncmd:" : "?EH\r\ncmd:") << c.typed;
      continue;
    }
    // Ends this helper at the first word that should be known but is not; the entry is read on the
    // next lines.
    ASSERT_NE(entry, nullptr) << c.typed;
    EXPECT_STREQ(entry->name, c.command) << c.typed;
    // Actions do something instead of showing a value, so there is no name column to compare.
    if (entry->kind != ValueKind::action) {
      std::string name = c.command;
      // Pads the name with blanks to 9 characters. The longest names have 8, so at least one blank
      // stands between name and value: "HEADERLN" gets one, "MYCALL" three.
      name.resize(9, ' ');
      EXPECT_TRUE(answer.starts_with(name)) << c.typed << ": " << answer;
    }
  }
}

TEST(TncCommandTable, AbbreviationsMeanTheFirstCommandInTableOrder) {
  // Several rows depend on the order of the table, not on a unique match: MC is MCON although MCOM
  // begins the same way, DI is DISCONNE and not DIGIPEAT, T is TRANS and not TXDELAY, and CON is
  // CONNECT while CONV is CONVERS. Moving an entry or adding one ahead of these can change what a
  // short word means to a station's set-up script. MONITORS is unknown because the typed word may
  // not be longer than the name.
  expectAbbreviations(
      TncStyle::tnc2,
      {
          {"MY", "MYCALL"},   {"MYC", "MYCALL"},   {"MYA", "MYALIAS"},    {"U", "UNPROTO"},
          {"UN", "UNPROTO"},  {"M", "MONITOR"},    {"MO", "MONITOR"},     {"MON", "MONITOR"},
          {"MCOM", "MCOM"},   {"MC", "MCON"},      {"MCO", "MCON"},       {"MR", "MRPT"},
          {"MS", "MSTAMP"},   {"HE", "HEADERLN"},  {"HEA", "HEADERLN"},   {"E", "ECHO"},
          {"F", "FLOW"},      {"AU", "AUTOLF"},    {"LF", "LFADD"},       {"S", "SCREENLN"},
          {"SC", "SCREENLN"}, {"SCR", "SCREENLN"}, {"P", "PACLEN"},       {"PA", "PACLEN"},
          {"PAC", "PACLEN"},  {"DIG", "DIGIPEAT"}, {"DI", "DISCONNE"},    {"D", "DISCONNE"},
          {"B", "BEACON"},    {"BT", "BTEXT"},     {"BK", "BKONDEL"},     {"MAX", "MAXFRAME"},
          {"MA", "MALL"},     {"A", "AX25L2V2"},   {"AX", "AX25L2V2"},    {"AX25", "AX25L2V2"},
          {"TX", "TXDELAY"},  {"TXD", "TXDELAY"},  {"T", "TRANS"},        {"C", "CONNECT"},
          {"CO", "CONNECT"},  {"CON", "CONNECT"},  {"CONV", "CONVERS"},   {"CONVERS", "CONVERS"},
          {"K", "K"},         {"mYc", "MYCALL"},   {"FL", "FLOW"},        {"MST", "MSTAMP"},
          {"PACL", "PACLEN"}, {"XYZZY", nullptr},  {"MONITORS", nullptr}, {"ALFD", nullptr},
      });
}

TEST(TncCommandTable, TheAeaStyleHasItsOwnNamesForTheLineSettings) {
  // The TNC-2 words AU, LF and SCR must be unknown here, just as ALFD is unknown in the other
  // style; MON and A are shared by both.
  expectAbbreviations(TncStyle::aea, {
                                         {"ALFD", "ALFDISP"},
                                         {"ALFP", "ALFPACK"},
                                         {"ACRD", "ACRDISP"},
                                         {"AU", nullptr},
                                         {"LF", nullptr},
                                         {"SCR", nullptr},
                                         {"MON", "MONITOR"},
                                         {"A", "AX25L2V2"},
                                     });
}

// A query answer: the name in 9 columns, then the value.
struct Query {
  const char* command;
  const char* answer;
};

TEST_F(TncTest, QueriesShowTheDefaults) {
  // This is why the ECHO row expects OFF although the TNC starts with ECHO ON.
  echoOff();
  // These commands carry no value, so they change nothing and the rows may stand in any order.
  // DAYTIME shows the clock given to the constructor, as the time is still 0.
  const std::vector<Query> cases = {
      {"MYCALL", "MYCALL   NOCALL"},
      {"MYALIAS", "MYALIAS  "},
      {"UNPROTO", "UNPROTO  CQ"},
      {"MONITOR", "MONITOR  ON"},
      {"MCOM", "MCOM     OFF"},
      {"MCON", "MCON     OFF"},
      {"MRPT", "MRPT     ON"},
      {"MSTAMP", "MSTAMP   OFF"},
      {"HEADERLN", "HEADERLN OFF"},
      {"ECHO", "ECHO     OFF"},
      {"FLOW", "FLOW     ON"},
      {"AUTOLF", "AUTOLF   ON"},
      {"LFADD", "LFADD    OFF"},
      {"SCREENLN", "SCREENLN 80"},
      {"PACLEN", "PACLEN   128"},
      {"DIGIPEAT", "DIGIPEAT ON"},
      {"BEACON", "BEACON   EVERY 0"},
      {"BTEXT", "BTEXT    "},
      {"MAXFRAME", "MAXFRAME 4"},
      {"AX25L2V2", "AX25L2V2 ON"},
      {"TXDELAY", "TXDELAY  30"},
      {"BKONDEL", "BKONDEL  ON"},
      {"COMMAND", "COMMAND  $03"},
      {"MALL", "MALL     ON"},
      {"DAYTIME", "DAYTIME  22-Dec-26  00:57:22"},
  };
  for (const Query& c : cases) {
    EXPECT_EQ(answer(c.command), std::string(c.answer) + "\r\ncmd:") << c.command;
  }
}

// Setting a value answers with the old one; the query then shows the new one.
struct Setting {
  const char* command;
  const char* answer;  // "" for no answer line
  const char* query;
  const char* queryAnswer;
};

TEST_F(TncTest, SettingAValueAnswersWithTheOldValue) {
  echoOff();
  // The rows share one interpreter and build on each other: "MON yes" expects "was OFF" because
  // the row before it set that, so rows for the same setting must keep their order. They also fix
  // how values are read and shown: SSID 0 is dropped, % clears MYALIAS, $40 is hexadecimal and
  // shows as 64, a text keeps its case, and digipeaters separated by blanks are shown with commas.
  // DAYTIME takes year, month, day, hour and minute, two digits each, so 2601021530 is 02-Jan-26
  // 15:30:00.
  const std::vector<Setting> cases = {
      {"MYCALL k1abc-9", "MYCALL   was NOCALL", "MY", "MYCALL   K1ABC-9"},
      {"MYCALL K1ABC-0", "MYCALL   was K1ABC-9", "MY", "MYCALL   K1ABC"},
      {"MYA relay", "MYALIAS  was ", "MYA", "MYALIAS  RELAY"},
      {"MYA %", "MYALIAS  was RELAY", "MYA", "MYALIAS  "},
      {"MON OFF", "MONITOR  was ON", "M", "MONITOR  OFF"},
      {"MON yes", "MONITOR  was OFF", "M", "MONITOR  ON"},
      {"HEA on", "HEADERLN was OFF", "HE", "HEADERLN ON"},
      {"B E 12", "BEACON   was EVERY 0", "B", "BEACON   EVERY 12"},
      {"B AFTER 3", "BEACON   was EVERY 12", "B", "BEACON   AFTER 3"},
      {"BT Hello, There", "BTEXT    was ", "BT", "BTEXT    Hello, There"},
      {"PACLen 200", "PACLEN   was 128", "P", "PACLEN   200"},
      {"PAC $40", "PACLEN   was 200", "P", "PACLEN   64"},
      {"SCR 0", "SCREENLN was 80", "S", "SCREENLN 0"},
      {"TXD 50", "TXDELAY  was 30", "TX", "TXDELAY  50"},
      {"MAX 1", "MAXFRAME was 4", "MAX", "MAXFRAME 1"},
      {"AX25 off", "AX25L2V2 was ON", "A", "AX25L2V2 OFF"},
      {"UN VELT via RELAY", "", "UN", "UNPROTO  VELT VIA RELAY"},
      {"U velt v relay,wide", "", "U", "UNPROTO  VELT VIA RELAY,WIDE"},
      {"UN BEACON VIA A B C", "", "UN", "UNPROTO  BEACON VIA A,B,C"},
      {"UN CQ", "", "UN", "UNPROTO  CQ"},
      {"COMMAND $05", "COMMAND  was $03", "COMMAND", "COMMAND  $05"},
      {"DAYTIME 2601021530", "", "DAYTIME", "DAYTIME  02-Jan-26  15:30:00"},
  };
  for (const Setting& c : cases) {
    // UNPROTO and DAYTIME do not report their old value, so an empty answer here means the prompt
    // alone, without an empty line.
    std::string expected = *c.answer ? std::string(c.answer) + "\r\ncmd:" : "cmd:";
    EXPECT_EQ(answer(c.command), expected) << c.command;
    EXPECT_EQ(answer(c.query), std::string(c.queryAnswer) + "\r\ncmd:") << c.command;
  }
}

// A refused value gives an error and leaves the setting as it was.
struct Refusal {
  const char* command;
  const char* error;
  const char* query;
  const char* queryAnswer;
};

TEST_F(TncTest, RefusedValuesGiveTheirErrorAndChangeNothing) {
  echoOff();
  // The error word depends on what is wrong. A callsign that is too long or has SSID 16 gives
  // ?call, while a character that cannot be in one, or an SSID that is no number, gives ?bad. A
  // number outside its limits gives ?range, but "12x" gives ?bad. For DAYTIME, eight digits are
  // ?bad, and ten digits with month 13 are ?range.
  const std::vector<Refusal> cases = {
      {"XYZZY", "?EH", "MY", "MYCALL   NOCALL"},
      {"MYCALLS K1ABC", "?EH", "MY", "MYCALL   NOCALL"},
      {"MYCALL K1ABCDE", "?call", "MY", "MYCALL   NOCALL"},
      {"MYCALL K1ABC-16", "?call", "MY", "MYCALL   NOCALL"},
      {"MYCALL K1/ABC", "?bad", "MY", "MYCALL   NOCALL"},
      {"MYCALL K1ABC-X", "?bad", "MY", "MYCALL   NOCALL"},
      {"MON MAYBE", "?bad", "MON", "MONITOR  ON"},
      {"MON 1", "?bad", "MON", "MONITOR  ON"},
      {"PACLEN 300", "?range", "P", "PACLEN   128"},
      {"PACLEN 12x", "?bad", "P", "PACLEN   128"},
      {"MAX 0", "?range", "MAX", "MAXFRAME 4"},
      {"TXD 121", "?range", "TX", "TXDELAY  30"},
      {"B 5", "?bad", "B", "BEACON   EVERY 0"},
      {"B X 5", "?bad", "B", "BEACON   EVERY 0"},
      {"B E 251", "?range", "B", "BEACON   EVERY 0"},
      {"UN VELT RELAY", "?VIA", "UN", "UNPROTO  CQ"},
      {"UN VELT VIA", "?bad", "UN", "UNPROTO  CQ"},
      {"UN VELT VIA A,B,C,D,E,F,G,H,I", "?too many", "UN", "UNPROTO  CQ"},
      {"UN VELT VIA RELAY,TOOLONGCALL", "?call", "UN", "UNPROTO  CQ"},
      {"DAYTIME 26130112", "?bad", "MY", "MYCALL   NOCALL"},
      {"DAYTIME 2613011200", "?range", "MY", "MYCALL   NOCALL"},
  };
  for (const Refusal& c : cases) {
    EXPECT_EQ(answer(c.command), std::string(c.error) + "\r\ncmd:") << c.command;
    // The query must still show the default. The rows share one interpreter, so a value accepted
    // by mistake would also upset later rows that ask for the same setting.
    EXPECT_EQ(answer(c.query), std::string(c.queryAnswer) + "\r\ncmd:") << c.command;
  }
  // A full set of eight digipeaters is accepted.
  EXPECT_EQ(answer("UN VELT VIA A,B,C,D,E,F,G,H"), "cmd:");
}

TEST_F(TncTest, SetupSequenceOfTheStationIsAcceptedLineByLine) {
  const char* setup[] = {"SCR 0",      "LFadd off",
                         "AUTOLF off", "MCOM off",
                         "MON ON",     "Echo off",
                         "FLow off",   "PACLen 128",
                         "MSTamp off", "MRPT ON",
                         "HEA off",    "DIGi on",
                         "B E 0",      "UN VELT via RELAY",
                         "MYA RELAY",  "MYCALL K1ABC-9",
                         "D",          "BT !4903.50N/07201.75W-",
                         "FLOW on",    "BK off",
                         "Echo ON",    "MCON off"};
  // At the prompt byte 3 prints nothing; a station sends it first so that the set-up is read as
  // commands even if the TNC was left in converse mode.
  type("\x03");
  for (const char* command : setup) {
    std::string output = type(std::string(command) + "\r");
    // None of these commands contains a question mark, and the error answers begin with one, so
    // finding it anywhere in echo or answer means a refused command.
    EXPECT_EQ(output.find('?'), std::string::npos) << command << ": " << output;
  }
  EXPECT_EQ(type("conv\r"), "conv\r");  // AUTOLF is OFF now
  EXPECT_EQ(tnc.mode(), TncMode::converse);
}

TEST_F(TncTest, DisconnectWhileNotConnectedShowsTheLinkState) {
  // Without a callsign, C only asks for the link state, so both commands give the same answer here
  // and no connect request is made.
  EXPECT_EQ(type("D\r"), "D\r\nLink state is: DISCONNECTED\r\ncmd:");
  EXPECT_EQ(type("C\r"), "C\r\nLink state is: DISCONNECTED\r\ncmd:");
}

// AUTOLF is a TNC-2 name that the AEA table lacks, and this style has its own word for an unknown
// command.
TEST_F(AeaTest, UnknownCommandIsWhat) {
  EXPECT_EQ(type("AUTOLF OFF\r"), "AUTOLF OFF\r\n?What?\r\ncmd:");
}

// Byte 3 (control-C) in each mode; the legend says what was typed before it.
struct ControlC {
  const char* legend;
  bool echo;
  bool converse;
  const char* typedFirst;
  const char* output;  // after the typed text and byte 3
};

TEST_F(TncTest, ControlCPrintsThePromptOnlyInConverseMode) {
  const std::vector<ControlC> cases = {
      {"partly typed converse line", true, true, "abc", "abccmd:"},
      {"nothing typed in converse", true, true, "", "cmd:"},
      {"partly typed line, echo off", false, true, "abc", "cmd:"},
      {"at the prompt", true, false, "", ""},
      {"at the prompt, echo off", false, false, "", ""},
  };
  for (const ControlC& c : cases) {
    RecordingChannel fresh;
    TncCommandInterpreter other(TncStyle::tnc2, fresh, testClock());
    if (!c.echo) other.computerBytes("ECHO OFF\r", 0);
    if (c.converse) other.computerBytes("CONV\r", 0);
    // Clears the set-up answers but comes before the typed text, so the expected output holds the
    // echo of that text followed by the prompt.
    other.takeOutput();
    other.computerBytes(c.typedFirst, 0);
    other.computerBytes("\x03", 0);
    EXPECT_EQ(other.takeOutput(), c.output) << c.legend;
    EXPECT_EQ(other.mode(), TncMode::command) << c.legend;
    // A partly typed line is dropped when byte 3 arrives; sending it would put an unfinished text
    // on the air.
    EXPECT_TRUE(fresh.transmitted.empty()) << c.legend;
  }
}

TEST_F(TncTest, AfterControlCTheNextLineIsACommand) {
  type("K\r");
  // The mode changes between two bytes of the same read: "abc" is discarded as converse text, and
  // the rest of the bytes already form a command.
  EXPECT_EQ(type("abc\x03MY\r"), "abccmd:MY\r\nMYCALL   NOCALL\r\ncmd:");
}

TEST_F(TncTest, ConverseModeIsEnteredWithoutAPrompt) {
  for (const char* command : {"CONV", "CONVERS", "K", "conv"}) {
    // Brings the TNC back to command mode, as the command before has left it in converse mode. On
    // the first pass it is at the prompt already and nothing happens.
    type("\x03");
    EXPECT_EQ(type(std::string(command) + "\r"), std::string(command) + "\r\n") << command;
    EXPECT_EQ(tnc.mode(), TncMode::converse) << command;
  }
}

TEST_F(TncTest, ConverseLinesAreTransmittedToTheUnprotoPath) {
  echoOff();
  // One read may hold several commands. CONV comes last, because anything after it would be sent
  // as text.
  type("MYCALL K1ABC-9\rUN VELT VIA RELAY,WIDE\rconv\r");
  EXPECT_EQ(type("!4903.50N/07201.75W-Test\r"), "");
  type(">status text\r\r");  // the empty line sends nothing
  // The CR ends a line but is not part of the information sent.
  EXPECT_EQ(channel.transmitted,
            (std::vector<std::string>{"K1ABC-9>VELT,RELAY,WIDE:!4903.50N/07201.75W-Test",
                                      "K1ABC-9>VELT,RELAY,WIDE:>status text"}));
}

TEST_F(TncTest, ConverseEchoesWhatIsTypedAndALineEnd) {
  type("conv\r");
  EXPECT_EQ(type("hello\r"), "hello\r\n");
  // The interpreter does not hold back frames while MYCALL is unset: they reach the channel from
  // NOCALL, addressed to the default destination CQ.
  EXPECT_EQ(channel.transmitted, std::vector<std::string>{"NOCALL>CQ:hello"});
}

TEST_F(TncTest, PaclenCutsLongConverseLinesIntoSeveralFrames) {
  echoOff();
  type("PACLEN 10\rconv\r");
  // These 25 characters at PACLEN 10 make frames of 10, 10 and 5, sent in the order typed.
  type("0123456789abcdefghijKLMNO\r");
  EXPECT_EQ(channel.transmitted,
            (std::vector<std::string>{"NOCALL>CQ:0123456789", "NOCALL>CQ:abcdefghij",
                                      "NOCALL>CQ:KLMNO"}));
}

TEST_F(TncTest, DeletedCharactersAreEchoedAsBkondelSays) {
  // With BKONDEL ON a deletion is echoed as backspace, blank, backspace, which wipes the character
  // on a screen. Removing the X and typing L leaves MYCALL, so the answer shows that the line
  // itself was corrected too.
  EXPECT_EQ(type("MYCALX\bL\r"), "MYCALX\b \bL\r\nMYCALL   NOCALL\r\ncmd:");
  // For terminals that cannot move back, a deletion now shows as a backslash. The setting stays in
  // force for the DELETE check at the end.
  type("BK OFF\r");
  EXPECT_EQ(type("MYCALX\bL\r"), "MYCALX\\L\r\nMYCALL   NOCALL\r\ncmd:");
  // Nothing to delete: nothing echoed.
  EXPECT_EQ(type("\b"), "");
  // DELETE ON makes byte 127 the delete key.
  type("DELETE ON\r");
  EXPECT_EQ(type("MYCALX\x7FL\r"), "MYCALX\\L\r\nMYCALL   NOCALL\r\ncmd:");
}

TEST_F(TncTest, MonitorLinesArePrintedStraightAfterThePrompt) {
  EXPECT_EQ(type("\r"), "\r\ncmd:");
  // No line end is put between the prompt and the monitor line, and no new prompt follows it, so a
  // program reading the port must expect "cmd:" in front of a heard frame.
  EXPECT_EQ(hear("K1ABC-9>VELT,N2GH*,WIDE:text"), "K1ABC-9>VELT,N2GH*,WIDE:text\r\n");
  EXPECT_EQ(hear("K1ABC>VELT:two"), "K1ABC>VELT:two\r\n");
}

TEST_F(TncTest, MonitorSettingsShapeTheLines) {
  echoOff();
  type("MRPT OFF\r");
  EXPECT_EQ(hear("K1ABC-9>VELT,N2GH*,WIDE:text"), "K1ABC-9>VELT:text\r\n");
  // Each setting is put back before the next is tried, so a line shows the effect of one setting
  // alone.
  type("MRPT ON\rHEADERLN ON\r");
  EXPECT_EQ(hear("K1ABC>VELT:hello"), "K1ABC>VELT:\r\nhello\r\n");
  type("HEADERLN OFF\rMSTAMP ON\r");
  // The frame is heard 65 seconds after the start, and 00:57:22 plus 1 minute 5 seconds is
  // 00:58:27.
  EXPECT_EQ(hear("K1ABC>VELT:hello", 65), "K1ABC>VELT [22-Dec-26  00:58:27]:hello\r\n");
  type("MSTAMP OFF\rMONITOR OFF\r");
  EXPECT_EQ(hear("K1ABC>VELT:hello"), "");
}

TEST_F(TncTest, ConnectedModeControlFramesShowOnlyWithMcom) {
  echoOff();
  EXPECT_EQ(hear("K1ABC>K2DEF <C C P>"), "");
  EXPECT_EQ(hear("K1ABC>K2DEF <I C S0R0>:hi"), "K1ABC>K2DEF:hi\r\n");
  type("MCOM ON\r");
  EXPECT_EQ(hear("K1ABC>K2DEF <C C P>"), "K1ABC>K2DEF <C C P>\r\n");
  EXPECT_EQ(hear("K1ABC>K2DEF <UA R F>"), "K1ABC>K2DEF <UA R F>\r\n");
  EXPECT_EQ(hear("K1ABC>K2DEF <I C S0R0>:hi"), "K1ABC>K2DEF <I C S0R0>:hi\r\n");
  // MCOM is still ON, so it is MALL that now hides the connected-mode frame; the unproto frame is
  // still shown.
  type("MALL OFF\r");
  EXPECT_EQ(hear("K1ABC>K2DEF <D C P>"), "");
  EXPECT_EQ(hear("K1ABC>VELT:unproto"), "K1ABC>VELT:unproto\r\n");
}

TEST_F(TncTest, FlowOnHoldsMonitorLinesWhileALineIsTyped) {
  type("\r");
  EXPECT_EQ(type("MY"), "MY");
  // The line is held, not lost: it comes out after the command has been answered and the prompt
  // printed.
  EXPECT_EQ(hear("K1ABC>VELT:hello"), "");
  EXPECT_EQ(type("\r"), "\r\nMYCALL   NOCALL\r\ncmd:K1ABC>VELT:hello\r\n");
  type("FLOW OFF\r");
  EXPECT_EQ(type("MY"), "MY");
  // With FLOW OFF the line goes out at once, in the middle of the command being typed.
  EXPECT_EQ(hear("K1ABC>VELT:hello"), "K1ABC>VELT:hello\r\n");
}

TEST_F(TncTest, ScreenlnBreaksLongLines) {
  echoOff();
  type("SCR 10\r");  // leaves "cmd:" in columns 1-4
  // The prompt counts towards the width: "cmd:" takes 4 columns and "K1ABC>" the other 6, which
  // forces the first break. "VELT:hello" then fills 10 columns exactly, and " world" starts a new
  // line.
  EXPECT_EQ(hear("K1ABC>VELT:hello world"), "K1ABC>\r\nVELT:hello\r\n world\r\n");
  type("SCR 0\r");
  EXPECT_EQ(hear("K1ABC>VELT:hello world"), "K1ABC>VELT:hello world\r\n");
}

TEST_F(TncTest, AStationConnectingPutsTheTncIntoConverseMode) {
  echoOff();
  type("MYCALL K2DEF\r");
  tnc.stationConnected(Address{"K1ABC"}, 0);
  EXPECT_EQ(tnc.takeOutput(), "*** CONNECTED to K1ABC\r\n");
  EXPECT_EQ(tnc.mode(), TncMode::converse);
  type("hi there\r");
  EXPECT_EQ(channel.transmitted, std::vector<std::string>{"K2DEF>K1ABC <I>:hi there"});
  // Link data is shown as it stands; other stations are not monitored (MCON OFF).
  EXPECT_EQ(hear("K1ABC>K2DEF:hello"), "hello\r\n");
  EXPECT_EQ(hear("W1AW>VELT:other"), "");
  tnc.stationDisconnected(5);
  // The prompt comes back without being asked for, because losing the link also ends converse
  // mode. Monitoring of other stations resumes with it.
  EXPECT_EQ(tnc.takeOutput(), "*** DISCONNECTED\r\ncmd:");
  EXPECT_EQ(tnc.mode(), TncMode::command);
  EXPECT_EQ(hear("W1AW>VELT:other"), "W1AW>VELT:other\r\n");
}

TEST_F(TncTest, DisconnectCommandBreaksTheLink) {
  tnc.stationConnected(Address{"K1ABC"}, 0);
  // Leaves converse mode but keeps the link, as the answer to C shows; K then returns to the same
  // link.
  type("\x03");
  tnc.takeOutput();
  EXPECT_EQ(type("C\r"), "C\r\nLink state is: CONNECTED to K1ABC\r\ncmd:");
  EXPECT_EQ(type("K\r"), "K\r\n");
  EXPECT_EQ(tnc.mode(), TncMode::converse);
  type("\x03");
  // The notice comes at once. The channel only records the request and never reports back, so the
  // interpreter does not wait for stationDisconnected.
  EXPECT_EQ(type("D\r"), "D\r\n*** DISCONNECTED\r\ncmd:");
  EXPECT_EQ(channel.disconnectRequests, 1);
  EXPECT_EQ(tnc.linkState(), LinkState::disconnected);
}

TEST_F(TncTest, ConnectRequestThatNobodyAnswersRunsOutOfRetries) {
  echoOff();
  type("RETRY 2\rFRACK 3\r");
  EXPECT_EQ(type("C K1ABC VIA RELAY\r"), "cmd:");
  // The channel is given the station alone; the path typed after VIA stays with the interpreter.
  EXPECT_EQ(channel.connectRequests, std::vector<std::string>{"K1ABC"});
  EXPECT_EQ(answer("C"), "Link state is: CONNECT in progress\r\ncmd:");
  // The request was made at 0 and ends after three times the FRACK of 3 seconds. At 8.9 it must
  // still be open.
  EXPECT_EQ(tnc.nextTimerSeconds(), 9.0);
  EXPECT_EQ(tick(8.9), "");
  EXPECT_EQ(tick(9), "*** retry count exceeded\r\n*** DISCONNECTED\r\ncmd:");
  EXPECT_EQ(tnc.linkState(), LinkState::disconnected);
}

TEST_F(TncTest, AnsweredConnectRequestKeepsItsPath) {
  echoOff();
  type("C K1ABC V RELAY\r");
  // The channel names only the station that answered, so the path must come from the C command.
  // Without it, the frames would be sent direct and miss RELAY.
  tnc.stationConnected(Address{"K1ABC"}, 1);
  EXPECT_EQ(tnc.takeOutput(), "*** CONNECTED to K1ABC\r\n");
  type("hello\r");
  EXPECT_EQ(channel.transmitted, std::vector<std::string>{"NOCALL>K1ABC,RELAY <I>:hello"});
}

TEST_F(TncTest, ConnectTextIsSentWhenCmsgIsOn) {
  echoOff();
  type("CTEXT Welcome\rCMSG ON\r");
  // The text goes out as soon as the link is up, before anything is typed, so both settings have
  // to be made beforehand.
  tnc.stationConnected(Address{"K1ABC"}, 0);
  EXPECT_EQ(channel.transmitted, std::vector<std::string>{"NOCALL>K1ABC <I>:Welcome"});
}

TEST_F(AeaTest, ConnectionNoticesNameTheStation) {
  tnc.stationConnected(Address{"K1ABC", 5}, 0);
  EXPECT_EQ(tnc.takeOutput(), "*** CONNECTED to: K1ABC-5\r\n");
  // No station is passed with this event; the name in the notice is the one remembered from the
  // connection.
  tnc.stationDisconnected(1);
  EXPECT_EQ(tnc.takeOutput(), "*** DISCONNECTED: K1ABC-5\r\ncmd:");
}

TEST_F(AeaTest, MonitorTakesALevelAndOnMeansFour) {
  echoOff();
  EXPECT_EQ(answer("MON"), "MONITOR  4\r\ncmd:");
  EXPECT_EQ(answer("MON 1"), "MONITOR  was 4\r\ncmd:");
  EXPECT_EQ(answer("MON 7"), "?range\r\ncmd:");
  // The old value is 1, which shows that the refused 7 changed nothing; the query after it shows
  // that ON is stored as level 4.
  EXPECT_EQ(answer("MON ON"), "MONITOR  was 1\r\ncmd:");
  EXPECT_EQ(answer("MON"), "MONITOR  4\r\ncmd:");
  EXPECT_EQ(hear("K1ABC>VELT,WF7A*:text"), "K1ABC>WF7A*>VELT:text\r\n");
  EXPECT_EQ(answer("MON 0"), "MONITOR  was 4\r\ncmd:");
  EXPECT_EQ(hear("K1ABC>VELT,WF7A*:text"), "");
}

TEST_F(AeaTest, LineSettingsGoByTheirAeaNames) {
  echoOff();
  EXPECT_EQ(answer("ALFP off"), "ALFPACK  was OFF\r\ncmd:");
  EXPECT_EQ(answer("ACRD 0"), "ACRDISP  was 80\r\ncmd:");
  // This is the AEA counterpart of AUTOLF. It takes effect before its own answer is written, so
  // that answer already ends in a bare CR.
  EXPECT_EQ(answer("ALFD off"), "ALFDISP  was ON\rcmd:");
  EXPECT_EQ(hear("W2JUP-4>W1AW-4:text"), "W2JUP-4*>W1AW-4:text\r");
}

TEST_F(TncTest, BeaconEveryTransmitsTheBeaconText) {
  echoOff();
  type("UN VELT VIA RELAY\rBT VELT beacon\rB E 1\r", 0);
  // BEACON counts in units of 10 seconds, so EVERY 1, set at time 0, is due at 10.
  EXPECT_EQ(tnc.nextTimerSeconds(), 10.0);
  tick(9.9);
  EXPECT_TRUE(channel.transmitted.empty());
  tick(10);
  // This tick comes half a second after the second beacon was due and still sends just one.
  tick(20.5);
  EXPECT_EQ(channel.transmitted, (std::vector<std::string>{"NOCALL>VELT,RELAY:VELT beacon",
                                                           "NOCALL>VELT,RELAY:VELT beacon"}));
  type("B E 0\r", 21);
  tick(100);
  EXPECT_EQ(channel.transmitted.size(), 2u);
  // With EVERY 0 no timer is left, and the caller has nothing to wake up for.
  EXPECT_EQ(tnc.nextTimerSeconds(), std::nullopt);
}

TEST_F(TncTest, BeaconAfterWaitsForAQuietChannel) {
  echoOff();
  type("BT quiet\rB A 1\r", 0);
  tick(50);
  EXPECT_TRUE(channel.transmitted.empty());  // nothing heard yet, nothing to follow
  // The wait is counted from the last frame heard: 60 plus one unit of 10 seconds makes the beacon
  // due at 70, so 69 is too early.
  hear("K1ABC>VELT:busy", 60);
  tick(69);
  EXPECT_TRUE(channel.transmitted.empty());
  tick(70);
  // Nothing has been heard since the beacon went out, so AFTER does not send a second one.
  tick(200);
  EXPECT_EQ(channel.transmitted, std::vector<std::string>{"NOCALL>CQ:quiet"});
}

// Digipeating: heard frame, MYCALL N3XYZ and MYALIAS RELAY, what the TNC transmits.
struct Digipeat {
  const char* heard;
  const char* transmitted;  // "" for nothing
};

TEST_F(TncTest, DigipeatsFramesWhoseNextDigipeaterIsMycallOrMyalias) {
  echoOff();
  type("MYCALL N3XYZ\rMYALIAS RELAY\r");
  // Only the first digipeater not yet marked as repeated counts. In WIDE,RELAY it is WIDE's turn,
  // so RELAY must wait; in WIDE*,RELAY it is RELAY's turn, and the star moves on to it. N3XYZ-1 is
  // a different station because the SSID is part of the match, RELAY* has already repeated the
  // frame, and a frame addressed to N3XYZ as destination is not digipeated.
  const std::vector<Digipeat> cases = {
      {"K1ABC>VELT,RELAY,WIDE:x", "K1ABC>VELT,RELAY*,WIDE:x"},
      {"K1ABC>VELT,N3XYZ:x", "K1ABC>VELT,N3XYZ*:x"},
      {"K1ABC>VELT,WIDE*,RELAY:x", "K1ABC>VELT,WIDE,RELAY*:x"},
      {"K1ABC>VELT,N3XYZ-1:x", ""},
      {"K1ABC>VELT,WIDE,RELAY:x", ""},
      {"K1ABC>VELT,RELAY*:x", ""},
      {"K1ABC>N3XYZ:x", ""},
  };
  for (const Digipeat& c : cases) {
    // The cases share one channel, so frames sent for the case before must be cleared.
    channel.transmitted.clear();
    hear(c.heard);
    std::vector<std::string> expected;
    if (*c.transmitted) expected.push_back(c.transmitted);
    EXPECT_EQ(channel.transmitted, expected) << c.heard;
  }
  type("DIGIPEAT OFF\r");
  channel.transmitted.clear();
  hear("K1ABC>VELT,RELAY,WIDE:x");
  EXPECT_TRUE(channel.transmitted.empty());
}

TEST_F(TncTest, TransparentModeSendsBytesUnechoedUntilThreeCommandBytes) {
  EXPECT_EQ(type("T\r"), "T\r\n");
  EXPECT_EQ(tnc.mode(), TncMode::transparent);
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, \x03c would be one character instead of byte 3 and a "c".
  EXPECT_EQ(type("ab\x03"
                 "c\r"),
            "");
  // Three command bytes in a row leave the mode. The single one sent earlier is data and arrives
  // in the frame, while the typed CR does not.
  EXPECT_EQ(type("\x03\x03\x03"), "cmd:");
  EXPECT_EQ(tnc.mode(), TncMode::command);
  EXPECT_EQ(channel.transmitted, std::vector<std::string>{"NOCALL>CQ:ab\x03"
                                                          "c"});
}

TEST_F(TncTest, CommandSetsTheByteThatLeavesConverseMode) {
  echoOff();
  type("COMMAND $05\rconv\r");
  // Byte 3 has lost its meaning once COMMAND names another byte, so no prompt appears.
  EXPECT_EQ(type("\x03"), "");
  EXPECT_EQ(type("\x05"), "cmd:");
}

TEST_F(TncTest, DisplayListsEverySetting) {
  echoOff();
  std::string listing = answer("DISPLAY");
  for (const char* line : {"MYCALL   NOCALL\r\n", "UNPROTO  CQ\r\n", "SCREENLN 80\r\n",
                           "BEACON   EVERY 0\r\n", "DAYTIME  22-Dec-26  00:57:22\r\n"}) {
    EXPECT_NE(listing.find(line), std::string::npos) << line;
  }
  // Actions have no value to list. The check searches the whole listing, so a setting with CONNECT
  // anywhere in its name would fail it as well.
  EXPECT_EQ(listing.find("CONNECT"), std::string::npos);
  EXPECT_TRUE(listing.ends_with("\r\ncmd:"));
}

}  // namespace
}  // namespace velt::ax25
