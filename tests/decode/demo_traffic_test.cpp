// The demo traffic (data/demo/traffic.txt) through the received-line parser: every kind of line
// it is meant to show decodes, or is turned away, as intended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/escaped_text.h"
#include "decode/parser_fixture.h"

namespace velt {
namespace {

namespace fs = std::filesystem;

// The bytes of a raw script argument: \r \n \t \\ and \xHH.
std::string unescaped(const std::string& text) {
  std::string fault;
  std::optional<std::string> bytes = unescapeText(text, fault);
  if (!bytes) ADD_FAILURE() << text << ": " << fault;
  return bytes.value_or(text);
}

TEST(DemoTraffic, EveryKindOfLineDecodesAsIntended) {
  test::ReceivingStation station;
  // The demo station answers queries; the connection near the end is left at once.
  station.rig.typeKeys("{Esc}");
  std::ifstream in(fs::path(VELT_SOURCE_DIR) / "data" / "demo" / "traffic.txt");
  ASSERT_TRUE(in.good());
  std::map<std::string, int> labels;
  std::string line;
  int events = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    const std::string what = line.substr(first + 1, second - first - 1);
    const std::string argument = second == std::string::npos ? "" : line.substr(second + 1);
    if (what == "heard") {
      station.receive(argument);
    } else if (what == "raw") {
      station.rig.feedTnc(unescaped(argument));
      processReceivedLines(station.store());
    } else if (what == "connect") {
      station.receive("*** CONNECTED to " + argument);
    } else {
      continue;
    }
    ++events;
    ++labels[station.status().substr(0, 4)];
  }
  EXPECT_GT(events, 100);
  for (const char* label : {"No>:", "Hdr?", "To?:", "Long", "LN2:", "Kll:", "Msg:", "New:", "BCN:",
                            "Pos:", "Add:", "VLT:", "GGA:", "RMC:"}) {
    EXPECT_GT(labels[label], 0) << label;
  }

  // Fixed stations, the digipeater, weather stations, the moving car and boat, objects (two of
  // them killed) and grid-square reports are in the position list; the unknown kill is not.
  const DataStore& s = station.store();
  for (const char* name :
       {"W3DCA", "WB3DIG", "N3FDX", "K3LMB", "KB3NRQ", "W3WX", "K3WXA", "KC3MOB-9", "W3SAIL",
        "MARATHON", "ACCIDENT", "HAMFEST", "WA3GRD", "KC3HFG"}) {
    EXPECT_GT(station.stationIndex(name), 0) << name;
  }
  EXPECT_EQ(station.stationIndex("OLDEVENT"), -1);
  EXPECT_EQ(station.station(station.stationIndex("MARATHON")).substr(17, 1), "-");
  EXPECT_EQ(station.station(station.stationIndex("ACCIDENT")).substr(17, 1), "-");
  EXPECT_EQ(station.station(station.stationIndex("W3WX")).substr(43, 1), "_");
  EXPECT_EQ(station.station(station.stationIndex("WB3DIG")).substr(43, 1), "#");
  // The car is nearly back in Rosslyn, the boat is well down the river.
  EXPECT_LT(station.station(station.stationIndex("KC3MOB-9")).substr(34, 8), "07707.00");
  EXPECT_LT(station.station(station.stationIndex("W3SAIL")).substr(25, 7), "3847.00");
  // The identification text did not replace K3LMB's beacon text.
  EXPECT_EQ(station.heardText(station.heardIndex("K3LMB")).substr(17),
            "Bill in Arlington, QRV 2m and 70cm");
  EXPECT_EQ(s.parser.connectNotice, "*** CONNECTED to N3CON");
}

}  // namespace
}  // namespace velt
