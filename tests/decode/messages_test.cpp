// Tests of the messages: what a received message does to the tables, the TNC and the message
// area; acknowledgments matched; the traffic of others; composing; the retry passes.
#include "decode/messages.h"
#include "decode/message_retry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_dispatch.h"
#include "decode/parser_fixture.h"
#include "platform/ega_colours.h"

namespace velt {
namespace {

using test::ReceivingStation;

// A station that receives messages and can type keys through the dispatcher.
class MessageStation : public ReceivingStation {
 public:
  // Draining the TNC output here means the first sent() in a test holds only what the test itself
  // caused, not what opening the station wrote.
  MessageStation() { rig.takeSentToTnc(); }

  MessageTables& tables() { return store().messages; }

  // One key is dispatched before the keyboard is checked, then the loop runs until no key waits. A
  // script therefore has to carry the answers to any prompt its command opens.
  void press(std::string_view script) {
    rig.typeKeys(script);
    do {
      dispatchKey(store());
    } while (rig.platform().keyWaiting());
  }

  // Composes a message with S: the addressee and the text typed, each ended with Enter.
  void compose(const std::string& to, const std::string& text) {
    // With an empty addressee the script starts "S{enter}", which is how a test asks for the
    // previous addressee again.
    press("S" + to + "{enter}" + text + "{enter}");
  }

  // Taking the output also empties it, so a bare call discards earlier lines before the step under
  // test.
  std::string sent() { return rig.takeSentToTnc(); }

  // Whether the countdown display has the messages field ("M" and the time to the next retry
  // pass), which it shows while a message waits for its answer.
  bool countsDownMessages() { return toGo('M').rfind("no M", 0) != 0; }

  // The count covers the tones recorded by the rig, including those of earlier steps, so a test
  // may have to compare it with a count taken before. The exact comparison holds because the
  // pitches asked for are whole numbers, which a float stores exactly.
  int tonesOf(float hertz) {
    int count = 0;
    for (const ToneRecord& tone : rig.tones()) {
      if (tone.hertz == hertz) ++count;
    }
    return count;
  }
};

TEST(ReceivedMessage, IsStoredShownAndAcknowledgedAtOnce) {
  MessageStation station;
  station.receive("K1ABC>VELT,RELAY*:N0CALL   :Meet at the club{3");
  MessageTables& m = station.tables();
  ASSERT_EQ(m.inCount, 1);
  EXPECT_EQ(m.inboundMessageIds[1], "K1ABC    :Meet at the club{3");
  EXPECT_EQ(m.inboundMessageCounts[1], 0);
  EXPECT_EQ(station.sent(), "K1ABC    :ack3\r");
  EXPECT_EQ(station.rig.text(23, 1, 30), "Fm K1ABC    :Meet at the club ");
  EXPECT_EQ(station.tonesOf(1000), 2);  // the new-message tone and the area's tone
  const BeaconLog& log = station.store().beaconLog;
  ASSERT_EQ(log.beaconLogCount, 1);
  EXPECT_EQ(log.beaconLogLines[1].trimmed(), "K1ABC     :Meet at the club");
  // Shown, so K (which kills only what the area shows) takes it off at once.
  station.press("K");
  EXPECT_EQ(station.rig.text(23, 1, 30), std::string(30, ' '));
}

// Legend: what the case shows; the payload after the header; the reply written to the TNC.
struct ReplyCase {
  const char* name;
  std::string payload;
  std::string reply;
};

class MessageReply : public ::testing::TestWithParam<ReplyCase> {};

// Every case is stored as a message, even the one with no text after the colon. A message without
// a usable number still gets a bare "ack".
TEST_P(MessageReply, AnswersWithTheNumberItCarries) {
  MessageStation station;
  station.receive("K1ABC>VELT:" + GetParam().payload);
  EXPECT_EQ(station.sent(), GetParam().reply);
  EXPECT_EQ(station.tables().inCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageReply,
    ::testing::Values(ReplyCase{"NoNumber", "N0CALL   :no number here", "K1ABC    :ack\r"},
                      ReplyCase{"Numbered", "N0CALL   :numbered{7", "K1ABC    :ack7\r"},
                      ReplyCase{"LowerCaseAddressee", "n0call   :hi{2", "K1ABC    :ack2\r"},
                      ReplyCase{"NothingAfterTheColon", "N0CALL   :", "K1ABC    :ack\r"},
                      // A control character as the number would reach the TNC as a command byte.
                      ReplyCase{"ControlCharacterNumber", "N0CALL   :x{\x03", "K1ABC    :ack\r"}),
    [](const auto& info) { return info.param.name; });

TEST(ReceivedMessage, RepeatsAreCountedAckedAgainAndTheFifthWarnsOfTheRoute) {
  MessageStation station;
  const std::string line = "K1ABC>VELT:N0CALL   :Are you there?{4";
  station.receive(line);
  station.sent();
  station.receive(line);
  EXPECT_EQ(station.rig.text(25, 1, 8 + static_cast<int>(line.size())), "DUPE[1] " + line);
  EXPECT_EQ(station.sent(), "K1ABC    :ack4\r");
  EXPECT_EQ(station.tables().inCount, 1);
  for (int repeat = 2; repeat <= 4; ++repeat) station.receive(line);
  EXPECT_EQ(station.tonesOf(500), 0);
  EXPECT_EQ(station.rig.text(24, 1, 13), "             ");
  station.receive(line);
  EXPECT_EQ(station.tables().inboundMessageCounts[1], 5);
  EXPECT_EQ(station.rig.row(24).substr(0, 80),
            "Your ACKS to K1ABC    may not be routed correctly.  Check your outgoing VIA path");
  EXPECT_EQ(station.tonesOf(500), 2);
  EXPECT_EQ(station.rig.pixel(0, 23 * 14), colour::warningFrame);
}

// The area holds 22 messages. A further one is answered with "rej" and its number, and neither the
// count nor the last entry changes, so nothing stored is pushed out to make room.
TEST(ReceivedMessage, AFullAreaRefusesTheMessageWithRej) {
  MessageStation station;
  MessageTables& m = station.tables();
  for (int i = 1; i <= 22; ++i) {
    m.inboundMessageIds[i] = "W1OLD    :old " + std::to_string(i);
  }
  m.inCount = 22;
  station.receive("K1ABC>VELT:N0CALL   :one too many{5");
  EXPECT_EQ(station.sent(), "K1ABC    :rej5\r");
  EXPECT_EQ(m.inCount, 22);
  EXPECT_EQ(m.inboundMessageIds[22], "W1OLD    :old 22");
}

// A callsign of nine characters fills the addressee field with no padding blank before the colon,
// so the comparison has to work on the full width.
TEST(ReceivedMessage, ANineCharacterOwnCallsignIsTheAddressee) {
  MessageStation station;
  station.store().stations.stationRecord[0].setColumns(1, 9, "KB3ABC-15");
  station.receive("K1ABC>VELT:KB3ABC-15:full field{1");
  EXPECT_EQ(station.sent(), "K1ABC    :ack1\r");
}

TEST(ReceivedMessage, TheMessageQuerySchedulesTheReplyWithinSeconds) {
  MessageStation station;
  DataStore& store = station.store();
  store.schedule.nextStatusTime = store.schedule.nextPositionTime = station.rig.clock() + 600;
  station.receive("K1ABC>VELT:N0CALL   :?VELT?{1");
  EXPECT_EQ(station.toGo('B'), "5 ") << "the status, on the countdown display";
  EXPECT_EQ(station.tables().inCount, 1);
}

TEST(ReceivedMessage, AQueryBringsOutgoingMessagesForwardTwoSecondsApart) {
  MessageStation station;
  MessageTables& m = station.tables();
  const float now = station.rig.clock();
  m.outCount = 2;
  m.outgoingMessages[1] = "K1ABC    :first{1";
  m.outgoingMessages[2] = "W2XYZ    :second{2";
  m.messageNextTime[1] = now + 300;
  m.messageNextTime[2] = now + 8;  // due before the answer anyway: left alone
  station.receive("K1ABC>VELT:N0CALL   :?VELT?{3");
  // Entry 1 was due in 300 seconds and now goes 5 + 5 + 2 = 12 seconds after the query.
  EXPECT_FLOAT_EQ(m.messageNextTime[1], now + 5 + 5 + 2);
  EXPECT_FLOAT_EQ(m.messageNextTime[2], now + 8);
}

// A message between two other stations goes to the traffic lines and is neither answered nor
// counted as received. The second copy adds no line, and acknowledgments are left out in lower and
// upper case.
TEST(Traffic, OthersMessagesAreKeptOnceAndTheirAcksNotAtAll) {
  MessageStation station;
  const std::string line = "W2XYZ-7>VELT,RELAY*:KA1BCDE  :See you at the hamfest{2";
  station.receive(line);
  station.receive(line);
  station.receive("KA1BCDE>VELT:W2XYZ-7  :ack2");
  station.receive("KA1BCDE>VELT:W2XYZ-7  :ACK2");
  MessageTables& m = station.tables();
  EXPECT_EQ(m.trafficIndex, 1);
  // Both callsigns are cut to their last four characters: W2XYZ-7 becomes YZ-7 and KA1BCDE becomes
  // BCDE.
  EXPECT_EQ(m.trafficLines[1].trimmed(), "YZ-7>BCDE:See you at the hamfest{2");
  EXPECT_TRUE(m.trafficLines[2].blank());
  EXPECT_EQ(station.sent(), "");
  EXPECT_EQ(m.inCount, 0);
}

TEST(Traffic, TheRingWrapsAfter23LinesAndRShowsThemOldestFirst) {
  MessageStation station;
  for (int i = 1; i <= 25; ++i) {
    station.receive("W2XYZ>VELT:K9ZZ     :line " + std::to_string(i));
  }
  MessageTables& m = station.tables();
  EXPECT_EQ(m.trafficIndex, 2);
  station.press("R");
  EXPECT_EQ(station.rig.text(24, 1, 36), "          READING THE MAIL ...    (V");
  EXPECT_EQ(station.rig.text(1, 1, 17), "2XYZ>K9ZZ:line 3 ");
  EXPECT_EQ(station.rig.text(23, 1, 18), "2XYZ>K9ZZ:line 25 ");
  // A new line while the list is open comes in at the bottom.
  station.receive("W2XYZ>VELT:K9ZZ     :line 26");
  EXPECT_EQ(station.rig.text(22, 1, 18), "2XYZ>K9ZZ:line 25 ");
  EXPECT_EQ(station.rig.text(23, 1, 18), "2XYZ>K9ZZ:line 26 ");
  EXPECT_EQ(station.rig.pixel(0, 23 * 14), colour::lightMagenta);
}

// The addressee is put in capitals and padded to nine columns, and the number is added after the
// text. The message area shows the text without its number, and the log marks an outgoing line
// with ">".
TEST(Compose, SQueuesSendsAndShowsTheMessage) {
  MessageStation station;
  station.compose("k1abc", "Net tonight at 8");
  MessageTables& m = station.tables();
  ASSERT_EQ(m.outCount, 1);
  EXPECT_EQ(m.outgoingMessages[1], "K1ABC    :Net tonight at 8{1");
  EXPECT_EQ(station.sent(), "K1ABC    :Net tonight at 8{1\r");
  EXPECT_EQ(station.rig.text(23, 1, 30), "To K1ABC    :Net tonight at 8 ");
  EXPECT_EQ(station.rig.text(25, 1, 30), " ***  VELT msgs are NOT effici");
  EXPECT_EQ(station.store().beaconLog.beaconLogLines[1].trimmed(), ">K1ABC    :Net tonight at 8{1");
  // An empty addressee repeats the previous one; the text is cut at 67 characters.
  station.compose("", std::string(70, 'x'));
  // The number is added after the cut, so a text that is too long can't push it off the end.
  EXPECT_EQ(m.outgoingMessages[2], "K1ABC    :" + std::string(67, 'x') + "{2");
}

TEST(Compose, AnEmptyTextOrNobodyToSendToCancels) {
  MessageStation station;
  station.compose("K1ABC", "");
  EXPECT_EQ(station.tables().outCount, 0);
  station.press("S{enter}");  // nobody to send it to: the text is not asked for
  EXPECT_EQ(station.tables().outCount, 0);
  EXPECT_EQ(station.sent(), "");
  // A cancelled message uses up no number.
  EXPECT_EQ(station.tables().messageNumber, 0);
}

TEST(Compose, NumbersRunFrom1To9AndBackTo1) {
  MessageStation station;
  MessageTables& m = station.tables();
  std::string numbers;
  for (int i = 0; i < 11; ++i) {
    station.compose("K1ABC", "n");
    // The last character of the entry is its number, because the digit follows the "{".
    numbers += m.outgoingMessages[m.outCount].back();
    // Emptying the queue keeps its nine entries from filling up over eleven messages; the
    // numbering carries on regardless.
    m.outCount = 0;
  }
  EXPECT_EQ(numbers, "12345678912");
}

TEST(Compose, AFullQueueMakesRoomFromAnsweredEntriesOrRefuses) {
  MessageStation station;
  MessageTables& m = station.tables();
  for (int i = 1; i <= 9; ++i) m.outgoingMessages[i] = "W" + std::to_string(i) + "AA     :text{1";
  m.outCount = 9;
  m.messagesShown = true;
  // Refused before anything is asked: the addressee and text typed meanwhile run as no commands
  // ("E" would erase an outgoing message, "T" send them).
  station.press("SETE{Enter}");
  EXPECT_EQ(m.outCount, 9);
  EXPECT_EQ(m.outgoingMessages[1], "W1AA     :text{1");
  EXPECT_EQ(station.rig.text(24, 1, 32), "*** Outgoing MSG buffer full!   ");
  m.outgoingMessages[4] = "W4AA     *ACK* {1";
  m.messagesShown = true;
  station.compose("K1ABC", "room now");
  EXPECT_EQ(m.outCount, 9);
  EXPECT_EQ(m.outgoingMessages[4], "W5AA     :text{1");
  EXPECT_EQ(m.outgoingMessages[9], "K1ABC    :room now{1");
}

TEST(Acknowledgment, AckInAnyCaseMarksTheEntryOnce) {
  MessageStation station;
  MessageTables& m = station.tables();
  m.messageNumber = 2;
  station.compose("K1ABC", "third message");
  station.sent();
  const int beeps = station.tonesOf(500);
  station.receive("K1ABC>VELT:N0CALL   :ack3");
  EXPECT_EQ(m.outgoingMessages[1], "K1ABC    *ACK*  message{3");
  EXPECT_EQ(station.tonesOf(500), beeps + 1);
  EXPECT_EQ(station.rig.text(23, 1, 26), "To K1ABC    *ACK*  message");
  station.receive("K1ABC>VELT:N0CALL   :ACK3");
  EXPECT_EQ(m.outgoingMessages[1], "K1ABC    *ACK*  message{3");
  EXPECT_EQ(station.tonesOf(500), beeps + 1);
  // An answered message is sent no more, even when it falls due.
  station.rig.advance(60);
  sendMessagePass(station.store());
  EXPECT_EQ(station.sent(), "");
  EXPECT_FALSE(station.countsDownMessages()) << "nothing left to retry";
}

// An acknowledgment needs both the right sender and the right number. The three lines fail on the
// number, on the sender and on a missing number, and none of them is stored as a received message.
TEST(Acknowledgment, AnAckForNothingOrAnotherNumberChangesNothing) {
  MessageStation station;
  station.compose("K1ABC", "hello");
  MessageTables& m = station.tables();
  station.receive("K1ABC>VELT:N0CALL   :ack2");
  station.receive("W9ZZ>VELT:N0CALL   :ack1");
  station.receive("K1ABC>VELT:N0CALL   :ack");
  EXPECT_EQ(m.outgoingMessages[1], "K1ABC    :hello{1");
  EXPECT_EQ(m.inCount, 0);
}

TEST(Acknowledgment, AShortMessageIsMarkedAnsweredToo) {
  MessageStation station;
  station.compose("K1ABC", "ok");
  station.receive("K1ABC>VELT:N0CALL   :rej1");
  // The six-character mark is longer than ":ok{1", so it covers the number too and the entry grows
  // by one character. A "rej" ends the retries just as an "ack" does.
  EXPECT_EQ(station.tables().outgoingMessages[1], "K1ABC    *REJ* ");
  station.rig.advance(60);
  station.sent();
  sendMessagePass(station.store());
  EXPECT_EQ(station.sent(), "");
}

// While a message to a station is unanswered, a later one to that station is held back, but
// messages to others go out. The acknowledgment releases the held one without a retry pass being
// called here.
TEST(Acknowledgment, TheNextMessageToTheSameStationGoesWhenTheFirstIsAnswered) {
  MessageStation station;
  station.compose("K1ABC", "first");
  station.compose("K1ABC", "second");
  station.compose("W2XYZ", "other");
  EXPECT_EQ(station.sent(), "K1ABC    :first{1\rW2XYZ    :other{3\r");
  station.rig.advance(30);
  sendMessagePass(station.store());
  EXPECT_EQ(station.sent(), "K1ABC    :first{1\rW2XYZ    :other{3\r");
  station.receive("K1ABC>VELT:N0CALL   :ack1");
  EXPECT_EQ(station.sent(), "K1ABC    :second{2\r");
}

TEST(RetryPass, GapsGrowByHalfPlusTwoUpToTheLongestPeriod) {
  MessageStation station;
  DataStore& store = station.store();
  store.schedule.maxPeriod = 300;
  station.compose("K1ABC", "anyone?");
  MessageTables& m = station.tables();
  std::vector<float> gaps;
  for (int sends = 0; sends < 12; ++sends) {
    // The interval counts from the start of the pass; the line itself went out after the
    // sending indication's 0.2-second pause.
    const float sentAt = store.platform.seconds();
    const float due = m.messageNextTime[1];
    gaps.push_back(due - sentAt + 0.2f);
    station.rig.advance(due - sentAt + 0.25f);
    sendMessagePass(store);
    ASSERT_EQ(station.sent().substr(0, 10), "K1ABC    :") << "send " << sends;
  }
  const std::vector<float> expected = {14,         23,  36.5f, 56.75f, 87.125f, 132.6875f,
                                       201.03125f, 300, 300,   300,    300,     300};
  ASSERT_EQ(gaps.size(), expected.size());
  for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.01) << i;
  EXPECT_TRUE(station.countsDownMessages());
  EXPECT_NEAR(m.nextMessageCheck, m.messageNextTime[1], 0.01);
}

// T sends at once but leaves the due time and the interval as they were, so the normal retries
// keep their pace.
TEST(RetryPass, ForcedSendsDoNotCountAndTheSwitchHoldsTheRest) {
  MessageStation station;
  DataStore& store = station.store();
  station.compose("K1ABC", "forced");
  station.sent();
  MessageTables& m = station.tables();
  const float due = m.messageNextTime[1];
  const float interval = m.messageInterval[1];
  station.press("T");
  EXPECT_EQ(station.sent(), "K1ABC    :forced{1\r");
  EXPECT_EQ(m.messageNextTime[1], due);
  EXPECT_EQ(m.messageInterval[1], interval);
  // With transmit off, the due message stays unsent after 60 seconds. The same pass sends it once
  // the last command key is X, and the interval again doesn't grow.
  store.switches.transmit = false;
  station.rig.advance(60);
  store.keys.lastCommandKey = "";
  sendMessagePass(store);
  EXPECT_EQ(station.sent(), "");
  store.keys.lastCommandKey = "X";
  sendMessagePass(store);
  EXPECT_EQ(station.sent(), "K1ABC    :forced{1\r");
  EXPECT_EQ(m.messageInterval[1], interval);
}

TEST(MessageArea, EraseAndKillTakeTheRightEntries) {
  MessageStation station;
  MessageTables& m = station.tables();
  station.compose("K1ABC", "first");
  station.compose("W2XYZ", "second");
  station.receive("K9OLD>VELT:N0CALL   :oldest");
  station.receive("K9NEW>VELT:N0CALL   :newest");
  m.messagesShown = true;
  station.press("K");
  ASSERT_EQ(m.inCount, 1);
  // K removed the older received message, and the newer one moved down to slot 1.
  EXPECT_EQ(m.inboundMessageIds[1], "K9NEW    :newest");
  // Nothing answered: E erases the oldest and the next is due at once.
  station.press("E");
  ASSERT_EQ(m.outCount, 1);
  EXPECT_EQ(m.outgoingMessages[1], "W2XYZ    :second{2");
  // The interval is back at 8 for the entry that moved up; 8 * 1.5 + 2 = 14 is the first gap seen
  // in the retry test.
  EXPECT_EQ(m.messageInterval[1], 8);
  EXPECT_EQ(station.rig.text(22, 1, 20), "To W2XYZ    :second ");
  EXPECT_EQ(station.rig.text(23, 1, 20), "Fm K9NEW    :newest ");
  // The area fills from row 23 upwards, with sent messages above received ones, so after the
  // erasures row 21 has to be blank again.
  EXPECT_EQ(station.rig.text(21, 1, 20), std::string(20, ' '));
}

// Legend: what the case shows; the payload of today's form; the answer written to the TNC; the
// received messages kept afterwards; the message area's row 23 (the newest message).
struct TodayCase {
  const char* name;
  std::string payload;
  std::string reply;
  int inCount;
  std::string shown;
};

class TodaysMessage : public ::testing::TestWithParam<TodayCase> {};

TEST_P(TodaysMessage, IsAnsweredInTodaysFormWithItsId) {
  const TodayCase& c = GetParam();
  MessageStation station;
  station.receive("K1ABC>W9XYZ,WIDE2-1:" + c.payload);
  EXPECT_EQ(station.label(), "Msg:");
  EXPECT_EQ(station.sent(), c.reply);
  EXPECT_EQ(station.tables().inCount, c.inCount);
  if (c.inCount > 0) {
    std::string shown = c.shown;
    shown.resize(40, ' ');
    EXPECT_EQ(station.rig.text(23, 1, 40), shown);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, TodaysMessage,
    ::testing::Values(
        TodayCase{"OneCharacter", ":N0CALL   :Meet at the club{A", ":K1ABC    :ackA\r", 1,
                  "Fm K1ABC    :Meet at the club"},
        TodayCase{"FiveCharacters", ":N0CALL   :Meet at the club{12a45",
                  ":K1ABC    :ack12a45\r", 1, "Fm K1ABC    :Meet at the club"},
        TodayCase{"ReplyAck", ":N0CALL   :Sure{MM}AA", ":K1ABC    :ackMM\r", 1,
                  "Fm K1ABC    :Sure"},
        TodayCase{"ReplyAckWithoutAck", ":N0CALL   :Sure{MM}", ":K1ABC    :ackMM\r", 1,
                  "Fm K1ABC    :Sure"},
        TodayCase{"LowerCaseAddressee", ":n0call   :hi{7", ":K1ABC    :ack7\r", 1,
                  "Fm K1ABC    :hi"},
        // A message without an id is kept but never acknowledged.
        // A message relayed by a gateway is answered to its own source.
        TodayCase{"Relayed", "}K2DEF>W9XYZ,TCPIP,W3GTW*::N0CALL   :Via the gate{X1",
                  ":K2DEF    :ackX1\r", 1, "Fm K2DEF    :Via the gate"},
        TodayCase{"NoId", ":N0CALL   :No id here", "", 1, "Fm K1ABC    :No id here"},
        TodayCase{"IdTooLong", ":N0CALL   :Too long{123456", "", 1,
                  "Fm K1ABC    :Too long{123456"},
        TodayCase{"IdNotLettersOrDigits", ":N0CALL   :Odd{1-2", "", 1, "Fm K1ABC    :Odd{1-2"},
        // Bulletins and the traffic of others go to the mail, unanswered.
        TodayCase{"Bulletin", ":BLN1     :Net tonight at 8{7", "", 0, ""},
        TodayCase{"NamedBulletin", ":BLNW     :Storm warning", "", 0, ""},
        TodayCase{"Others", ":K2DEF    :Between others{3", "", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TodaysMessage, ABulletinIsListedInTheMailAndAcksOfOthersAreNot) {
  MessageStation station;
  station.receive("K1ABC>W9XYZ::BLN1     :Net tonight at 8{7");
  station.receive("K1ABC>W9XYZ::BLN1     :Net tonight at 8{7");
  station.receive("K2DEF>W9XYZ::K1ABC    :ack3");
  MessageTables& m = station.tables();
  EXPECT_EQ(m.trafficIndex, 1);
  EXPECT_EQ(m.trafficLines[1].trimmed(), "1ABC>BLN1:Net tonight at 8{7");
  EXPECT_EQ(station.sent(), "");
}

TEST(TodaysMessage, ARepeatIsCountedAndAcknowledgedAgain) {
  MessageStation station;
  const std::string line = "K1ABC>W9XYZ::N0CALL   :Are you there?{AB1";
  station.receive(line);
  station.sent();
  station.receive(line);
  EXPECT_EQ(station.rig.text(25, 1, 8 + static_cast<int>(line.size())), "DUPE[1] " + line);
  EXPECT_EQ(station.sent(), ":K1ABC    :ackAB1\r");
  EXPECT_EQ(station.tables().inCount, 1);
  // The log line drops the id as it drops the era's number.
  EXPECT_EQ(station.store().beaconLog.beaconLogLines[1].trimmed(), "K1ABC     :Are you there?");
}

TEST(TodaysMessage, AFullAreaRefusesTheMessageWithRejAndItsId) {
  MessageStation station;
  MessageTables& m = station.tables();
  for (int i = 1; i <= 22; ++i) m.inboundMessageIds[i] = "W1OLD    :old " + std::to_string(i);
  m.inCount = 22;
  station.receive("K1ABC>W9XYZ::N0CALL   :one too many{5x");
  EXPECT_EQ(station.sent(), ":K1ABC    :rej5x\r");
  EXPECT_EQ(m.inCount, 22);
}

TEST(TodaysMessage, KillingTheOldestKeepsEachEntrysForm) {
  MessageStation station;
  station.receive("K1ABC>VELT:N0CALL   :era form{1");
  station.receive("K1ABC>W9XYZ::N0CALL   :today's form{AB");
  station.press("K");
  ASSERT_EQ(station.tables().inCount, 1);
  station.tables().messagesShown = false;
  showMessageArea(station.store());
  EXPECT_EQ(station.rig.text(23, 1, 30), "Fm K1ABC    :today's form     ");
}

// Legend: what the case shows; the answer of today's form from K1ABC to the message "Hello"
// queued as number 1; the entry's columns 10-15 afterwards.
struct AckCase {
  const char* name;
  std::string payload;
  std::string mark;
};

class TodaysAck : public ::testing::TestWithParam<AckCase> {};

TEST_P(TodaysAck, IsMatchedByItsWholeId) {
  MessageStation station;
  station.compose("K1ABC", "Hello");
  station.sent();
  station.receive("K1ABC>W9XYZ::N0CALL   :" + GetParam().payload);
  EXPECT_EQ(station.tables().outgoingMessages[1].substr(9, 6), GetParam().mark);
}

INSTANTIATE_TEST_SUITE_P(
    Acks, TodaysAck,
    ::testing::Values(AckCase{"Ack", "ack1", "*ACK* "}, AckCase{"UpperCase", "ACK1", "*ACK* "},
                      AckCase{"Rej", "rej1", "*REJ* "},
                      // An ack of one of ours carried along with a message of theirs.
                      AckCase{"CarriedAlong", "Thanks{7}1", "*ACK* "},
                      AckCase{"OtherId", "ack2", ":Hello"},
                      // "ack12" is the id 12, not message 1.
                      AckCase{"LongerId", "ack12", ":Hello"},
                      AckCase{"CarriedOtherId", "Thanks{7}2", ":Hello"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TodaysAck, AnAckFromAnotherStationChangesNothing) {
  MessageStation station;
  station.compose("K1ABC", "Hello");
  station.receive("K2DEF>W9XYZ::N0CALL   :ack1");
  EXPECT_EQ(station.tables().outgoingMessages[1], "K1ABC    :Hello{1");
}

}  // namespace
}  // namespace velt
