// A busy channel for the benchmarks: deterministic mixed monitor lines of the kinds a station
// hears (positions, timed positions with course and speed, weather, beacons, messages and acks,
// objects, relayed NMEA, grid reports), for about 150 stations moving around Washington, DC.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velt::bench {

// Makes a repeatable stream of monitor lines from one small pseudo-random generator. For each
// line, next() draws a kind, a sending station and a position, then formats them with whatever
// further draws that kind needs; lines() simply collects several results of next(). The generator
// state is all that carries over between lines, so adding or removing a draw changes the traffic
// that follows. Stations keep no position of their own: each line places its sender afresh.
class TrafficMix {
 public:
  explicit TrafficMix(std::uint32_t seed = 12345) : state_(seed) {}

  // The next monitor line, without its carriage return.
  std::string next() {
    // Kind, station and position are drawn for every line, though kinds 3, 4, 5 and 8 print no
    // position. The ten kinds are about equally frequent.
    const int kind = static_cast<int>(draw(10));
    const int station = static_cast<int>(draw(150));
    const std::string call = callsign(station);
    // Latitude stays within 38.6 to 39.2 and longitude within 76.7 to 77.5, in steps of 0.0001
    // degree.
    const float lat = 38.6f + static_cast<float>(draw(6000)) / 10000.0f;
    const float lon = 76.7f + static_cast<float>(draw(8000)) / 10000.0f;
    const std::string where = position(lat, lon);
    char line[200];
    switch (kind) {
      case 0:
        std::snprintf(line, sizeof line, "%s>VELT,WB3DIG*:!%s-Fixed station %d", call.c_str(),
                      where.c_str(), station);
        break;
      case 1:
        std::snprintf(line, sizeof line, "%s>VELT,WB3DIG*:@%06d/%s>%03d/%03d/Mobile %d",
                      call.c_str(), stamp(), where.c_str(), static_cast<int>(draw(360)),
                      static_cast<int>(draw(70)), station);
        break;
      case 2:
        std::snprintf(line, sizeof line,
                      "%s>VELT,WB3DIG*:@%06d/%s_%03d/%03d/T%03d/D045/B134/R00/WX rept",
                      call.c_str(), stamp(), where.c_str(), static_cast<int>(draw(360)),
                      static_cast<int>(draw(30)), static_cast<int>(draw(100)));
        break;
      case 3:
        std::snprintf(line, sizeof line, "%s>BEACON,RELAY,WIDE*:Net tonight %d on 147.090",
                      call.c_str(), static_cast<int>(draw(40)));
        break;
      case 4:
        // The addressee is padded to nine characters before the colon. Station + 1 may be 150,
        // beyond the senders, which callsign() still handles.
        std::snprintf(line, sizeof line, "%s>VELT,WB3DIG*:%-9s:Meet at the hamfest Sunday?{%d",
                      call.c_str(), callsign(station + 1).c_str(), static_cast<int>(draw(9)) + 1);
        break;
      case 5:
        std::snprintf(line, sizeof line, "%s>VELT,WB3DIG*:%-9s:ack%d", call.c_str(),
                      callsign(station + 3).c_str(), static_cast<int>(draw(9)) + 1);
        break;
      case 6:
        // Only 60 object names exist, shared by all senders, so the same object comes back from
        // different stations at new places.
        std::snprintf(line, sizeof line, "%s>VELT,WB3DIG*:EVENT%-4d*%06d/%s.Water stop",
                      call.c_str(), static_cast<int>(draw(60)), stamp(), where.c_str());
        break;
      case 7:
        // The fraction of a degree becomes minutes: 38.75 prints as 3845.000.
        std::snprintf(line, sizeof line,
                      "%s>GPS,WB3DIG*:$GPRMC,141720,A,%02d%06.3f,N,%03d%06.3f,W,020.0,029.0,"
                      "221226,011.0,W*7E",
                      call.c_str(), static_cast<int>(lat), (lat - static_cast<int>(lat)) * 60,
                      static_cast<int>(lon), (lon - static_cast<int>(lon)) * 60);
        break;
      case 8:
        std::snprintf(line, sizeof line, "%s>VELT,WB3DIG*:[FM18]Portable QRP, grid only",
                      call.c_str());
        break;
      default:
        std::snprintf(line, sizeof line, "%s>VELT,WB3DIG*:z%06d/%sY%03d/%03d/Boat %d", call.c_str(),
                      stamp(), where.c_str(), static_cast<int>(draw(360)),
                      static_cast<int>(draw(10)), station);
        break;
    }
    return line;
  }

  std::vector<std::string> lines(int count) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    // Continues the stream where the last call to next() left it; count must not be negative.
    for (int i = 0; i < count; ++i) out.push_back(next());
    return out;
  }

 private:
  std::uint32_t draw(std::uint32_t below) {
    // Unsigned arithmetic wraps at 32 bits by design. The lowest 8 bits are dropped because they
    // repeat in short cycles in this kind of generator. The result is 0..below - 1, so below must
    // not be 0.
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % below;
  }

  static std::string callsign(int n) {
    char call[12];
    // The two letters count in base 26, so calls stay distinct below 676: 0 gives K0BAA and 149
    // gives K9BFT.
    std::snprintf(call, sizeof call, "K%dB%c%c", n % 10, 'A' + n / 26 % 26, 'A' + n % 26);
    return call;
  }

  static std::string position(float lat, float lon) {
    char text[24];
    const int latDeg = static_cast<int>(lat), lonDeg = static_cast<int>(lon);
    // With the 0.0001 degree steps of next(), the minutes reach at most about 59.994, so rounding
    // to two decimals does not print 60.00.
    std::snprintf(text, sizeof text, "%02d%05.2fN/%03d%05.2fW", latDeg, (lat - latDeg) * 60, lonDeg,
                  (lon - lonDeg) * 60);
    return text;
  }

  // Yields 221400 to 221458, so the last two digits stay valid as minutes.
  int stamp() { return 221400 + static_cast<int>(draw(59)); }

  std::uint32_t state_;
};

}  // namespace velt::bench
