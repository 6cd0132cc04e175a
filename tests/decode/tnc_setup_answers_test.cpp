// The TNC set-up against the TNC command interpreter that velt-tnc and the KISS devices share:
// every command of both families' set-ups, as the station sends it, gets the answer a TNC-2 (or
// AEA) TNC gives, none is refused, and the TNC ends in converse mode with the station's path and
// alias.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ax25/channel.h"
#include "ax25/tnc_commands.h"
#include "support/rig.h"
#include "decode/tnc_setup.h"
#include "ui/status_line.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::Rig;

class SilentChannel : public ax25::Channel {
 public:
  void deliverDue(double, ax25::ChannelListener&) override {}
  std::optional<double> nextEventSeconds() const override { return std::nullopt; }
  void transmit(const ax25::Frame&, double) override {}
  void requestConnect(const ax25::Address&, double) override {}
  void requestDisconnect(double) override {}
};

using Exchange = std::pair<std::string, std::string>;  // what the station wrote, the answer

// The answers of a fresh TAPR-family TNC (ECHO ON, AUTOLF ON) to the start of its set-up.
const std::vector<Exchange> taprAnswers = {
    {"\x03", ""},
    {"SCR 0\r", "SCR 0\r\nSCREENLN was 80\r\ncmd:"},
    {"LFadd off\r", "LFadd off\r\nLFADD    was OFF\r\ncmd:"},
    {"AUTOLF off\r", "AUTOLF off\r\nAUTOLF   was ON\rcmd:"},
    {"MCOM off\r", "MCOM off\rMCOM     was OFF\rcmd:"},
    {"MON ON\r", "MON ON\rMONITOR  was ON\rcmd:"},
};

// The answers of the part both families share, once ECHO is OFF and line ends are bare CRs.
const std::vector<Exchange> commonAnswers = {
    {"Echo off\r", "Echo off\rECHO     was ON\rcmd:"},
    {"FLow off\r", "FLOW     was ON\rcmd:"},
    {"PACLen 128\r", "PACLEN   was 128\rcmd:"},
    {"MSTamp off\r", "MSTAMP   was OFF\rcmd:"},
    {"MRPT ON\r", "MRPT     was ON\rcmd:"},
    {"HEA off\r", "HEADERLN was OFF\rcmd:"},
    {"DIGi on\r", "DIGIPEAT was ON\rcmd:"},
    {"B E 0\r", "BEACON   was EVERY 0\rcmd:"},
};

std::vector<Exchange> joined(std::vector<Exchange> first, const std::vector<Exchange>& second,
                             const std::vector<Exchange>& third) {
  first.insert(first.end(), second.begin(), second.end());
  first.insert(first.end(), third.begin(), third.end());
  return first;
}

// Legend: family, band, the path, every write of the set-up with the TNC's answer, and the path
// and alias the TNC holds afterwards.
struct AnswerCase {
  const char* name;
  bool aea;
  bool hf;
  const char* path;
  std::vector<Exchange> exchanges;
  const char* unproto;
  const char* alias;
};

class SetupAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SetupAnswers, EveryCommandIsAnsweredAsTheTncAnswersIt) {
  const AnswerCase& c = GetParam();
  Rig rig;
  rig.openTnc();
  rig.store().settings.aeaTnc = c.aea;
  rig.store().settings.hf = c.hf;
  rig.store().settings.unprotoPath = c.path;
  SilentChannel channel;
  ax25::TncCommandInterpreter tnc(c.aea ? ax25::TncStyle::aea : ax25::TncStyle::tnc2, channel, 0);
  std::vector<Exchange> seen;
  rig.tnc().onWrite([&](std::string_view bytes) {
    tnc.computerBytes(bytes, rig.runSeconds());
    seen.emplace_back(std::string(bytes), tnc.takeOutput());
  });
  initTnc(rig.store());
  EXPECT_EQ(seen, c.exchanges);
  EXPECT_EQ(tnc.mode(), ax25::TncMode::converse);
  EXPECT_EQ(ax25::addressText(tnc.settings().myAlias), c.alias);

  // The path as the station reads it back from the TNC.
  rig.tnc().onWrite([&](std::string_view bytes) {
    tnc.computerBytes(bytes, rig.runSeconds());
    rig.tnc().send(tnc.takeOutput());
  });
  rig.store().settings.unprotoPath = "";
  tnc.computerBytes("\x03", 0);
  tnc.takeOutput();
  readUnprotoPath(rig.store());
  // The status line shows it.
  showStatusLine(rig.store());
  EXPECT_EQ(unprotoPathShown(rig), c.unproto);
}

INSTANTIATE_TEST_SUITE_P(
    TncSetup, SetupAnswers,
    ::testing::Values(AnswerCase{"taprVhf", false, false, "RELAY",
                                 joined(taprAnswers, commonAnswers,
                                        {
                                            {"UN VELT via RELAY\r", "cmd:"},
                                            {"MYA RELAY\r", "MYALIAS  was \rcmd:"},
                                            {"conv\r", ""},
                                        }),
                                 "RELAY", "RELAY"},
                      AnswerCase{"taprHf", false, true, "N2GH-3,WIDE",
                                 joined(taprAnswers, commonAnswers,
                                        {
                                            {"UN VELT via N2GH-3,WIDE\r", "cmd:"},
                                            {"MAX 1\r", "MAXFRAME was 4\rcmd:"},
                                            {"AX25 off\r", "AX25L2V2 was ON\rcmd:"},
                                            {"TXD 50\r", "TXDELAY  was 30\rcmd:"},
                                            {"MYA echo\r", "MYALIAS  was \rcmd:"},
                                            {"conv\r", ""},
                                        }),
                                 "N2GH-3,WIDE", "ECHO"},
                      AnswerCase{"aeaVhf", true, false, "RELAY,WIDE",
                                 joined(
                                     {
                                         {"\x03", ""},
                                         {"\x03\x03", ""},
                                         {"ALFP off\r", "ALFP off\r\nALFPACK  was OFF\r\ncmd:"},
                                         {"ACRD 0\r", "ACRD 0\r\nACRDISP  was 80\r\ncmd:"},
                                         {"ALFD off\r", "ALFD off\r\nALFDISP  was ON\rcmd:"},
                                         {"MON 1\r", "MON 1\rMONITOR  was 4\rcmd:"},
                                     },
                                     commonAnswers,
                                     {
                                         {"UN VELT via RELAY,WIDE\r", "cmd:"},
                                         {"MYA RELAY\r", "MYALIAS  was \rcmd:"},
                                         {"conv\r", ""},
                                     }),
                                 "RELAY,WIDE", "RELAY"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velt
