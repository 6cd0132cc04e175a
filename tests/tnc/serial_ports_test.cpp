// Tests of the TNC link primitives: channel opening, the line reader, flushing, the pacing waits
// and the command-mode exchange, as the TNC on the other end of the port sees them.
#include "tnc/serial_ports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/data_store.h"
#include "decode/received_line_parser.h"
#include "support/rig.h"
#include "tnc/link_notice.h"

namespace velt {
namespace {

using test::Rig;
using namespace std::string_literals;

TEST(TncLineReader, ReturnsTheLineAtItsCarriageReturnAndAPartialLineAfterOneSecond) {
  Rig rig;
  rig.openTnc();
  rig.feedTnc("ABC\r\nDEF");
  const float start = rig.clock();
  EXPECT_EQ(readTncLine(rig.store()), "ABC");
  EXPECT_FLOAT_EQ(rig.clock(), start);
  // The line feed of the CR LF pair heads the second line and is removed with it.
  EXPECT_EQ(readTncLine(rig.store()), "DEF");
  EXPECT_GE(rig.clock() - start, 1.0f);
  EXPECT_LT(rig.clock() - start, 1.5f);
}

// A command prompt ends without a carriage return, so it is always returned through the time-out,
// here four seconds instead of one. That read uses the prompt up, which is why the read after it
// finds nothing and gives an empty line.
TEST(TncLineReader, LongFormWaitsFourSecondsAndAnEmptyChannelGivesAnEmptyLine) {
  Rig rig;
  rig.openTnc();
  rig.feedTnc("cmd:");
  const float start = rig.clock();
  EXPECT_EQ(readTncLineLong(rig.store()), "cmd:");
  EXPECT_GE(rig.clock() - start, 4.0f);
  EXPECT_EQ(readTncLine(rig.store()), "");
}

// Both lines arrive in one burst. The line feed and the byte 1 in front of the first are control
// characters and do not appear in the returned line.
TEST(TncLineReader, KeepsTheRestOfAReadForTheNextLine) {
  Rig rig;
  rig.openTnc();
  rig.feedTnc("\n\x01K1ABC>VELT:one\rK1ABC>VELT:two\r");
  EXPECT_EQ(readTncLine(rig.store()), "K1ABC>VELT:one");
  // The first read has already emptied the channel, so the second line can only come from what the
  // reader holds itself.
  EXPECT_EQ(rig.waitingOn(tncChannel), 0);
  EXPECT_EQ(readTncLine(rig.store()), "K1ABC>VELT:two");
}

TEST(TncLineReader, EveryLineEndEndsALineAndALeftOverLineFeedIsNoLineToWaitFor) {
  struct Case {
    const char* legend;
    std::vector<std::string> reads;  // what the TNC sends, read by read
  };
  const Case cases[] = {
      {"CR", {"K1ABC>VELT:one\rK1ABC>VELT:two\r"}},
      {"CR LF", {"K1ABC>VELT:one\r\nK1ABC>VELT:two\r\n"}},
      {"LF", {"K1ABC>VELT:one\nK1ABC>VELT:two\n"}},
      {"CR NUL", {"K1ABC>VELT:one\r\0K1ABC>VELT:two\r\0"s}},
      {"CR LF, the LF in a read of its own", {"K1ABC>VELT:one\r", "\nK1ABC>VELT:two\r", "\n"}},
      {"CR NUL, the NUL in a read of its own", {"K1ABC>VELT:one\r", "\0K1ABC>VELT:two\r"s, "\0"s}},
      {"LF after empty lines", {"\n\nK1ABC>VELT:one\n\nK1ABC>VELT:two\n"}},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.openTnc();
    const float start = rig.clock();
    rig.feedTnc(c.reads[0]);
    EXPECT_EQ(readTncLine(rig.store()), "K1ABC>VELT:one") << c.legend;
    for (std::size_t read = 1; read < c.reads.size(); ++read) rig.feedTnc(c.reads[read]);
    EXPECT_EQ(readTncLine(rig.store()), "K1ABC>VELT:two") << c.legend;
    // Nothing is left that the parser would wait a second on.
    EXPECT_FALSE(tncLineWaiting(rig.store())) << c.legend;
    processReceivedLines(rig.store());
    EXPECT_FLOAT_EQ(rig.clock(), start) << c.legend;
  }
}

TEST(TncLineReader, ALineWithoutEndKeepsItsBeginningAndTheRestIsDroppedUpToItsEnd) {
  Rig rig;
  rig.openTnc();
  // Half a megabyte without a line end, in reads as the port brings them: the reader never holds
  // more than the longest line.
  for (int read = 0; read < 500; ++read) {
    rig.feedTnc(std::string(1000, 'x'));
    tncLineWaiting(rig.store());
    // How much the reader holds while a line lasts shows nowhere but in its memory.
    ASSERT_LE(rig.store().link.tncRxBuffer.size(), longestTncLine);
  }
  rig.feedTnc("yyy\rK1ABC>VELT:next\r");
  EXPECT_EQ(readTncLine(rig.store()), std::string(longestTncLine, 'x'));
  EXPECT_EQ(readTncLine(rig.store()), "K1ABC>VELT:next");
}

TEST(ReopenedTnc, GetsTheWholeSetUpAgainBeforeAnythingElseAndWhatWentNowhereIsTold) {
  Rig rig;
  rig.openTnc();
  DataStore& store = rig.store();
  store.program.tncCallText = "N0VLT";
  store.program.screenName = screen_name::map;
  rig.pass();
  rig.takeSentToTnc();
  rig.tnc().hangUp();
  rig.pass();  // the station finds the device gone
  EXPECT_EQ(rig.text(1, 60, 21), " COM1 lost, reopening");
  testing::internal::CaptureStderr();
  sendTncLine(store, "?VELT?");  // written while the TNC is away
  rig.runFor(5);
  EXPECT_EQ(rig.text(1, 60, 21), " COM1 lost, reopening");  // for as long as it is gone
  rig.tnc().plugIn();
  rig.runFor(40);  // the back-off has reached 8 s
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("velt: COM1: reopened; 7 bytes written while it was away were not sent"),
            std::string::npos)
      << told;
  EXPECT_EQ(rig.row(1).find("lost"), std::string::npos) << rig.row(1);
  // The TNC came back as from its power-up: the whole set-up, its call first, and only then
  // what the station writes next.
  sendTncLine(store, "?VELT?");
  const std::string sent = rig.takeSentToTnc();
  const std::string setUp =
      "\x03MYCALL N0VLT\rSCR 0\rLFadd off\rAUTOLF off\rMCOM off\rMON ON\rEcho off\rFLow off\r"
      "PACLen 128\rMSTamp off\rMRPT ON\rHEA off\rDIGi on\rB E 0\rUN VELT via " +
      store.settings.unprotoPath + "\rMYA RELAY\rconv\r";
  EXPECT_EQ(sent, setUp + "?VELT?\r");
}

TEST(ReopenedTnc, AWriteToATncJustOpenedAgainSendsTheSetUpFirst) {
  Rig rig;
  rig.openTnc();
  DataStore& store = rig.store();
  store.program.tncCallText = "N0VLT";
  rig.tnc().hangUp();
  rig.pass();
  rig.tnc().plugIn();
  rig.advance(2);  // the device is opened again by a look at the port, before any pass
  tncCharsWaiting(store);
  rig.takeSentToTnc();
  sendTncLine(store, "D");
  const std::string sent = rig.takeSentToTnc();
  EXPECT_EQ(sent.rfind("\x03MYCALL N0VLT\r", 0), 0u) << sent;
  EXPECT_NE(sent.find("conv\rD\r"), std::string::npos) << sent;
}

// Nothing is waiting when the read begins. The line arrives half a second later, inside the
// one-second limit, and is returned whole.
TEST(TncLineReader, ALineArrivingLaterWithinTheTimeoutIsAwaited) {
  Rig rig;
  rig.openTnc();
  rig.tnc().sendAt(rig.runSeconds() + 0.5, "late\r");
  EXPECT_EQ(readTncLine(rig.store()), "late");
}

TEST(TncLineReader, AVanishedDeviceIsReportedByTheErrorTrapAndTheReaderGoesOn) {
  Rig rig;
  rig.openTnc();
  rig.feedTnc("K1ABC>VELT:half a li");
  rig.tnc().hangUp();
  const float start = rig.clock();
  EXPECT_EQ(readTncLine(rig.store()), "");
  EXPECT_LT(rig.clock() - start, 1.5f);
  EXPECT_EQ(rig.text(1, 60, 13), "  I/O-glitch-");
}

TEST(FlushTncInput, DiscardsWhatWaitsAndWhatTheReaderHeld) {
  Rig rig;
  rig.openTnc();
  rig.feedTnc("one\rtwo");
  readTncLine(rig.store());
  rig.feedTnc("three\r");
  flushTncInput(rig.store());
  EXPECT_EQ(rig.waitingOn(tncChannel), 0);
  // The discarded text is left where the last line read is kept, unparsed; nothing shows it.
  EXPECT_EQ(rig.store().link.rxLine, "three\r");
  // Nothing the reader held comes back, not even when the line's second has passed.
  EXPECT_EQ(readTncLine(rig.store()), "");
}

// Legend: TNC baud text, the multiplier of short waits.
struct BaudCase {
  const char* baud;
  float factor;
};

class BaudFactorTest : public ::testing::TestWithParam<BaudCase> {};

TEST_P(BaudFactorTest, ComesFromTheBaudTextComparedAsText) {
  Rig rig;
  rig.store().settings.tncBaudText = GetParam().baud;
  EXPECT_EQ(baudFactor(rig.store()), GetParam().factor);
}

// In text order "110" comes before "1200", while "19200", "300" and "600" come after it. So 110
// baud shares the factor 8, and the slow rates 300 and 600 get 1. Comparing the rates as numbers
// would change these results.
INSTANTIATE_TEST_SUITE_P(BaudTexts, BaudFactorTest,
                         ::testing::Values(BaudCase{"9600", 1}, BaudCase{"19200", 1},
                                           BaudCase{"4800", 2}, BaudCase{"2400", 4},
                                           BaudCase{"1200", 8}, BaudCase{"110", 8},
                                           BaudCase{"300", 1}, BaudCase{"600", 1}));

// Legend: baud text, requested wait, the wait it becomes (written back to the caller).
struct WaitCase {
  const char* baud;
  float requested;
  float scaled;
};

class TncWaitTest : public ::testing::TestWithParam<WaitCase> {};

// tncWait takes the wait by reference and stores the scaled value in it, so a caller that uses the
// same variable again starts from the scaled wait.
TEST_P(TncWaitTest, ScalesOnlyWaitsBelowATenthOfASecond) {
  Rig rig;
  rig.store().settings.tncBaudText = GetParam().baud;
  float wait = GetParam().requested;
  const double start = rig.runSeconds();
  tncWait(rig.store(), wait);
  EXPECT_FLOAT_EQ(wait, GetParam().scaled);
  // The run time is checked as well as the variable, since the scaled wait must really pass.
  EXPECT_GE(rig.runSeconds() - start, GetParam().scaled);
  EXPECT_LT(rig.runSeconds() - start, GetParam().scaled + 0.05);
}

// At 1200 baud 0.02 s times 8 is 0.16 s, and at 2400 baud 0.02 s times 4 is 0.08 s. A wait of
// exactly 0.1 s is already outside the scaling and stays 0.1 s even at factor 8.
INSTANTIATE_TEST_SUITE_P(
    Waits, TncWaitTest,
    ::testing::Values(WaitCase{"1200", 0.02f, 0.16f}, WaitCase{"9600", 0.02f, 0.02f},
                      WaitCase{"300", 0.02f, 0.02f}, WaitCase{"2400", 0.02f, 0.08f},
                      WaitCase{"1200", 0.1f, 0.1f}, WaitCase{"1200", 0.2f, 0.2f}));

// At 1200 baud tncWait would turn 0.02 s into 0.16 s. The upper limit of 0.1 s lies between the
// two and tells them apart.
TEST(Pause, IsNeverScaled) {
  Rig rig;
  rig.store().settings.tncBaudText = "1200";
  const double start = rig.runSeconds();
  pause(rig.store(), 0.02f);
  EXPECT_LT(rig.runSeconds() - start, 0.1);
  EXPECT_GE(rig.runSeconds() - start, 0.02);
}

TEST(OpenChannels, TheTncPortNameGivesTheModemControlAddress) {
  for (auto [port, address] : {std::pair{"COM1:", 1020}, std::pair{"COM2:", 764}}) {
    // A fresh rig for each port keeps the channel opened for COM1: from satisfying the check for
    // COM2:.
    Rig rig;
    Settings& settings = rig.store().settings;
    settings.tncChannelEnabled = true;
    settings.tncPortName = port;
    openTncChannel(rig.store());
    EXPECT_TRUE(rig.platform().channelOpen(tncChannel)) << port;
    // The address is noted as the port name gives it; the lines themselves are reached through
    // the open channel, so nothing on the port shows it.
    EXPECT_EQ(rig.store().link.modemControlAddress, address) << port;
  }
}

TEST(OpenChannels, NothingIsOpenedWithoutTheTncChannelOrAnInstrument) {
  Rig rig;
  openTncChannel(rig.store());
  openInstrumentChannel(rig.store());
  EXPECT_FALSE(rig.platform().channelOpen(tncChannel));
  EXPECT_FALSE(rig.platform().channelOpen(instrumentChannel));
  // A closed channel has nothing waiting and takes nothing.
  sendTncLine(rig.store(), "conv");
  EXPECT_EQ(rig.sentToTnc(), "");
}

// The forced rate is written into the settings themselves, so the "4800" chosen before is gone
// once the channel has been opened.
TEST(OpenChannels, ASatnavReceiverForcesSixHundredBaud) {
  Rig rig;
  Settings& settings = rig.store().settings;
  settings.satnav = true;
  settings.instrumentBaudText = "4800";
  openInstrumentChannel(rig.store());
  EXPECT_EQ(settings.instrumentBaudText, "600");
  EXPECT_TRUE(rig.platform().channelOpen(instrumentChannel));
}

TEST(SendTncLine, EndsWithACarriageReturnOnly) {
  Rig rig;
  rig.openTnc();
  sendTncLine(rig.store(), "MYCALL N0CALL");
  EXPECT_EQ(rig.sentToTnc(), "MYCALL N0CALL\r");
}

TEST(CommandModeExchange, ASilentTncGetsALoneCarriageReturnAndIsReported) {
  Rig rig;
  rig.openTnc();
  // The notice is printed at the cursor, so the test places the cursor where it will look.
  rig.screen().locate(5, 1);
  enterCommandMode(rig.store());
  EXPECT_EQ(rig.sentToTnc(), "\x03\r");
  EXPECT_EQ(rig.text(5, 1, 20), " *TNC not respondng*");
}

TEST(CommandModeExchange, APromptAfterTheSecondTryIsEnough) {
  Rig rig;
  rig.openTnc();
  MemoryPeer& tnc = rig.tnc();
  tnc.onWrite([&tnc](std::string_view bytes) {
    // The peer ignores byte 3 and answers only the lone carriage return, which forces the exchange
    // through its second try.
    if (bytes == "\r") tnc.send("cmd:");
  });
  rig.screen().locate(5, 1);
  enterCommandMode(rig.store());
  EXPECT_EQ(rig.sentToTnc(), "\x03\r");
  EXPECT_EQ(rig.text(5, 1, 20), std::string(20, ' '));
}

// With the prompt there after byte 3 the carriage return is left out, so byte 3 is all that is
// sent.
TEST(CommandModeExchange, APromptAtOnceNeedsNoSecondTry) {
  Rig rig;
  rig.openTnc();
  MemoryPeer& tnc = rig.tnc();
  tnc.onWrite([&tnc](std::string_view bytes) {
    if (bytes == "\x03") tnc.send("cmd:");
  });
  enterCommandMode(rig.store());
  EXPECT_EQ(rig.sentToTnc(), "\x03");
}

}  // namespace
}  // namespace velt
