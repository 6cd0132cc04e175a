// Two stations on one channel: each runs its main loop on the rig, behind a TNC on its in-memory
// port; what one station transmits in converse mode the other hears as a monitored line. The two
// virtual clocks run in lockstep, half a second at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data_store.h"
#include "base/text_helpers.h"
#include "decode/air_forms.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::Rig;

// One station and its TNC: "cmd:" after byte 3 and an answer to every command, converse mode
// after "conv"; every converse line is a packet, noted with its run time and heard by the peer.
class Station {
 public:
  Station(const std::string& call, const std::string& status) : call_(call) {
    DataStore& s = rig.store();
    rig.openTnc();
    std::string name = call;
    name.resize(10, ' ');
    s.stations.stationRecord[0] = name + "221200 @221200/3853.00N/07702.00W-Home";
    s.heard.heardRecord[0] = name + "221200 @221200/" + status;
    s.program.tncCallText = call;
    s.program.screenName = "MAP";
    rig.tnc().onWrite([this](std::string_view bytes) { take(bytes); });
  }

  // Packets from now on reach the other station (and its from this one, when it listens too).
  void hears(Station& other) { listener_ = &other; }
  void deaf() { listener_ = nullptr; }

  // The run times of the packets that contain the text.
  std::vector<double> timesOf(const std::string& prefix) const {
    std::vector<double> times;
    for (const Packet& p : packets) {
      if (p.text.find(prefix) != std::string::npos) times.push_back(p.at);
    }
    return times;
  }

  struct Packet {
    double at;
    std::string text;
  };
  Rig rig;
  std::vector<Packet> packets;

 private:
  void take(std::string_view bytes) {
    for (char c : bytes) {
      if (c == '\x03') {
        converse_ = false;
        typed_.clear();
        rig.tnc().send("cmd:\r");
      } else if (c != '\r') {
        typed_ += c;
      } else {
        if (converse_) {
          packets.push_back({rig.runSeconds(), typed_});
          if (listener_) listener_->rig.feedTnc(call_ + ">VELT,RELAY*:" + typed_ + "\r");
        } else if (typed_ == "conv") {
          converse_ = true;
        } else if (!typed_.empty()) {
          rig.tnc().send("\r\ncmd:");
        }
        typed_.clear();
      }
    }
  }

  std::string call_;
  Station* listener_ = nullptr;
  bool converse_ = true;
  std::string typed_;
};

// Runs both stations for the seconds, half a second at a time each.
void runBoth(Station& a, Station& b, double seconds) {
  for (double t = 0; t < seconds; t += 0.5) {
    a.rig.runFor(0.5);
    b.rig.runFor(0.5);
  }
}

std::vector<double> gaps(const std::vector<double>& times) {
  std::vector<double> result;
  for (std::size_t i = 1; i < times.size(); ++i) result.push_back(times[i] - times[i - 1]);
  return result;
}

// The received messages of the message area, top down: the rows that begin "Fm ", without their
// trailing blanks.
std::vector<std::string> messagesShown(const Rig& rig) {
  std::vector<std::string> shown;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = rig.row(row);
    if (text.rfind("Fm ", 0) == 0) shown.emplace_back(trimRight(text));
  }
  return shown;
}

// The station's lists as the system save (Ctrl-S) writes them to BAKS/BACKUP.BK (the name that
// saves the backup alone): the heard records and the station records after entry 0, as many as
// the counts of the file's first line say. The save writes over the bottom rows of the screen.
struct Backup {
  std::vector<std::string> heard, stations;
  // The station record that begins with the name ("" when there is none).
  std::string station(const std::string& name) const { return find(stations, name); }
  std::string heardOf(const std::string& name) const { return find(heard, name); }

 private:
  static std::string find(const std::vector<std::string>& records, const std::string& name) {
    for (const std::string& record : records) {
      if (record.rfind(name, 0) == 0) return record;
    }
    return "";
  }
};

Backup backupOf(Station& station) {
  std::filesystem::create_directories(std::filesystem::path(station.rig.home()) / "BAKS");
  test::press(station.rig, "{Ctrl-S}BACKUP{Enter}");
  std::vector<std::string> lines;
  const std::string file = station.rig.readFile("BAKS/BACKUP.BK");
  for (std::size_t start = 0; start < file.size();) {
    std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) end = file.size();
    lines.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  Backup backup;
  if (lines.size() < 2) {
    ADD_FAILURE() << "no backup written: " << file;
    return backup;
  }
  // The counts in 14-column print zones: the heard list's first, the station list's second.
  const int heardCount = std::stoi(lines[0].substr(0, 14));
  const int stationCount = std::stoi(lines[0].substr(14, 14));
  for (int i = 0; i < heardCount + stationCount; ++i) {
    const std::size_t line = 2 + static_cast<std::size_t>(i);
    if (line >= lines.size()) break;
    (i < heardCount ? backup.heard : backup.stations).push_back(lines[line]);
  }
  return backup;
}

// Each repeat goes out at the first five-second task after it falls due.
void expectGaps(const std::vector<double>& times, const std::vector<double>& periods) {
  const std::vector<double> measured = gaps(times);
  ASSERT_GE(measured.size(), periods.size());
  for (std::size_t i = 0; i < periods.size(); ++i) {
    EXPECT_GE(measured[i], periods[i]) << "gap " << i;
    EXPECT_LE(measured[i], periods[i] + 6) << "gap " << i;
  }
}

TEST(TwoStations, AMessageIsAcknowledgedAtOnceAndSentNoMore) {
  Station a("N0AAA", "Station A"), b("N0BBB", "Station B");
  a.hears(b);
  b.hears(a);
  a.rig.typeKeys("SN0BBB{Enter}Meet on the repeater at 8{Enter}");
  runBoth(a, b, 10);
  // B has it in its message area and answered at once; A marked it answered.
  EXPECT_EQ(b.rig.text(23, 1, 38), "Fm N0AAA    :Meet on the repeater at 8");
  ASSERT_EQ(b.timesOf("N0AAA    :ack1").size(), 1u);
  EXPECT_EQ(a.rig.text(23, 1, 27), "To N0BBB    *ACK* on the re");
  runBoth(a, b, 120);
  EXPECT_EQ(a.timesOf("N0BBB    :").size(), 1u) << "an answered message goes out no more";
  EXPECT_EQ(messagesShown(b.rig),
            std::vector<std::string>{"Fm N0AAA    :Meet on the repeater at 8"})
      << "the repeat is not shown twice";
}

TEST(TwoStations, WithTheOtherSilentTheMessageIsRepeatedAtGrowingGaps) {
  Station a("N0AAA", "Station A"), b("N0BBB", "Station B");
  a.rig.typeKeys("SN0BBB{Enter}Anyone home?{Enter}");
  runBoth(a, b, 160);
  const std::vector<double> sends = a.timesOf("N0BBB    :Anyone home?{1");
  ASSERT_GE(sends.size(), 5u);
  expectGaps(sends, {14, 23, 36.5, 56.75});
  // When the answer comes at last, the repeats stop.
  b.hears(a);
  a.hears(b);
  runBoth(a, b, 120);
  const std::size_t answered = a.timesOf("N0BBB    :Anyone home?{1").size();
  runBoth(a, b, 300);
  EXPECT_EQ(a.timesOf("N0BBB    :Anyone home?{1").size(), answered);
}

TEST(TwoStations, TwoMessagesToOneStationGoOneAfterTheOther) {
  Station a("N0AAA", "Station A"), b("N0BBB", "Station B");
  a.hears(b);
  a.rig.typeKeys("SN0BBB{Enter}first{Enter}S{Enter}second{Enter}");
  runBoth(a, b, 20);
  EXPECT_TRUE(a.timesOf("N0BBB    :second").empty()) << "the second waits for the first's ack";
  b.hears(a);
  runBoth(a, b, 30);
  // The first is repeated (after 14 s, then 23 s), now answered; the second follows at once and
  // is answered too.
  ASSERT_EQ(a.timesOf("N0BBB    :second{2").size(), 1u);
  EXPECT_EQ(b.timesOf("N0AAA    :ack2").size(), 1u);
  EXPECT_EQ(messagesShown(b.rig),
            (std::vector<std::string>{"Fm N0AAA    :first", "Fm N0AAA    :second"}))
      << "the repeats of the first are shown once";
}

TEST(TwoStations, ANewBeaconTextGoesOutAtOnceAndThenOnAFreshSchedule) {
  Station a("N0AAA", "Station A"), b("N0BBB", "Station B");
  b.hears(a);
  runBoth(a, b, 5);
  b.rig.typeKeys("BNet tonight at 8{Enter}");
  runBoth(a, b, 70);
  const std::vector<double> sends = b.timesOf("/Net tonight at 8");
  ASSERT_GE(sends.size(), 3u);
  EXPECT_LE(sends[0], 5 + 6);
  expectGaps(sends, {18, 38});
  // A heard the new text as B's beacon: its one heard entry, as its backup holds it.
  const Backup heard = backupOf(a);
  ASSERT_EQ(heard.heard.size(), 1u);
  EXPECT_NE(heard.heard[0].find("Net tonight at 8"), std::string::npos) << heard.heard[0];
}

TEST(TwoStations, AnObjectPlacedAtTheCursorIsAnnouncedOnItsOwnSchedule) {
  Station a("N0AAA", "Station A"), b("N0BBB", "Station B");
  a.hears(b);
  a.rig.store().view.cursorLatitude = 38.95f;
  a.rig.store().view.cursorLongitude = 77.1f;
  a.rig.typeKeys(
      "IAFloat 7{Enter}V"
      "90{Enter}5{Enter}Parade float{Enter}{Enter}y{Enter}");
  runBoth(a, b, 90);
  const std::vector<double> sends = a.timesOf("Float 7  *");
  ASSERT_GE(sends.size(), 4u);
  EXPECT_EQ(a.packets.front().text.substr(0, 10), "Float 7  *");
  expectGaps(sends, {9.5, 16.25, 26.375});
  // B keeps it as an object heard from another station, marked with its sender: its one station
  // entry, as its backup holds it, at the position of A's own entry for it.
  const Backup heard = backupOf(b), placed = backupOf(a);
  ASSERT_EQ(heard.stations.size(), 1u);
  ASSERT_EQ(placed.stations.size(), 1u);
  const std::string record = heard.stations[0];
  ASSERT_EQ(record.size(), 80u) << record;
  EXPECT_EQ(record.substr(0, 10), "Float 7   ");
  EXPECT_EQ(record[17], '*');
  EXPECT_EQ(record.substr(25, 18), placed.stations[0].substr(25, 18));
  EXPECT_EQ(record.substr(25, 9), "3857   N/");
  EXPECT_EQ(record.substr(75, 5), "<AAA>");
}

// --- two eras on one channel: a station on the air in today's forms and one in the classic forms

TEST(TwoStations, AStationOfTodayAndOneOfTheClassicFormsListEachOtherOnTheirMaps) {
  Station today("N0AAA", "Station A"), classic("N0BBB", "Station B");
  today.rig.store().settings.airForms = AirForms::today;
  classic.rig.store().stations.stationRecord[0] =
      "N0BBB     221200 @221200/3856.00N/07658.00W-Home";
  today.hears(classic);
  classic.hears(today);
  today.rig.typeKeys("X");
  classic.rig.typeKeys("X");
  runBoth(today, classic, 10);
  // Each sent its position and status in its own forms (the own report restamped at 15:30 local,
  // 20:30 UTC).
  EXPECT_FALSE(today.timesOf("@212030z3853.00N/07702.00W-Home").empty());
  EXPECT_FALSE(today.timesOf(">Station A").empty());
  EXPECT_FALSE(classic.timesOf("@211530/3856.00N/07658.00W-Home").empty());
  EXPECT_FALSE(classic.timesOf("@221200/Station B").empty());
  // Each draws the other, holds it at its position and lists it as heard with its status.
  struct Seen {
    Station& by;
    const char* name;
    const char* position;
    const char* status;
  };
  for (const Seen& s : {Seen{today, "N0BBB    ", "3856.00N/07658.00W", "Station B"},
                        Seen{classic, "N0AAA    ", "3853.00N/07702.00W", "Station A"}}) {
    SCOPED_TRACE(s.name);
    EXPECT_NE(s.by.rig.screenText().find(std::string(trimRight(s.name))), std::string::npos)
        << s.by.rig.screenText();
    const Backup backup = backupOf(s.by);
    const std::string station = backup.station(s.name);
    ASSERT_GE(station.size(), 44u) << "no station entry: " << station;
    EXPECT_EQ(station.substr(25, 18), s.position);
    EXPECT_EQ(station[43], '-');
    const std::string heard = backup.heardOf(s.name);
    EXPECT_NE(heard.find(s.status), std::string::npos) << "heard entry: " << heard;
  }
}

TEST(TwoStations, AMessageEachWayIsAcknowledgedInEitherForms) {
  struct Case {
    AirForms a, b;
    const char* fromA;  // the message as A sends it, and B's answer
    const char* ackByB;
    const char* fromB;
    const char* ackByA;
  };
  // An answer goes out in the forms of the message it answers: today's message always gets
  // today's answer, a classic one the answer of the answering station's forms.
  const Case cases[] = {
      {AirForms::today, AirForms::today, ":N0BBB    :Meet at 8{1", ":N0AAA    :ack1",
       ":N0AAA    :See you there{1", ":N0BBB    :ack1"},
      {AirForms::today, AirForms::classic, ":N0BBB    :Meet at 8{1", ":N0AAA    :ack1",
       "N0AAA    :See you there{1", ":N0BBB    :ack1"},
      {AirForms::classic, AirForms::classic, "N0BBB    :Meet at 8{1", "N0AAA    :ack1",
       "N0AAA    :See you there{1", "N0BBB    :ack1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(airFormsName(c.a)) + " and " + std::string(airFormsName(c.b)));
    Station a("N0AAA", "Station A"), b("N0BBB", "Station B");
    a.rig.store().settings.airForms = c.a;
    b.rig.store().settings.airForms = c.b;
    a.hears(b);
    b.hears(a);
    a.rig.typeKeys("SN0BBB{Enter}Meet at 8{Enter}");
    b.rig.typeKeys("SN0AAA{Enter}See you there{Enter}");
    runBoth(a, b, 10);
    for (Station* station : {&a, &b}) {
      for (const Station::Packet& p : station->packets) {
        if (p.text.find(":ack") == std::string::npos) continue;
        EXPECT_TRUE(p.text == c.ackByA || p.text == c.ackByB) << p.text;
      }
    }
    EXPECT_EQ(b.timesOf(c.ackByB).size(), 1u);
    EXPECT_EQ(a.timesOf(c.ackByA).size(), 1u);
    // Each message is shown where it arrived and marked answered where it was sent.
    const std::string screenA = a.rig.screenText(), screenB = b.rig.screenText();
    EXPECT_NE(screenA.find("To N0BBB    *ACK* at 8"), std::string::npos) << screenA;
    EXPECT_NE(screenA.find("Fm N0BBB    :See you there"), std::string::npos) << screenA;
    EXPECT_NE(screenB.find("To N0AAA    *ACK* ou there"), std::string::npos) << screenB;
    EXPECT_NE(screenB.find("Fm N0AAA    :Meet at 8"), std::string::npos) << screenB;
    // Answered, neither goes out again.
    runBoth(a, b, 120);
    EXPECT_EQ(a.timesOf(c.fromA).size(), 1u);
    EXPECT_EQ(b.timesOf(c.fromB).size(), 1u);
  }
}

}  // namespace
}  // namespace velt
