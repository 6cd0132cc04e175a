// Weather: the weather text of a station record, the own weather read from a weather station on
// the instrument port, and the one-line weather readout. The operator types the own weather
// through ui/weather_entry.h.
//
// Weather text, from column 44 of a station record: "_" (the weather symbol), wind direction
// (3 digits, degrees), "/", wind speed (3 digits, mph), "/T" and the temperature (3 characters,
// degrees F), then groups "/" + a letter + digits: typed weather gives "/D" dew point, "/B"
// pressure (tenths of a millibar, last 3 digits), "/R" rain of the last hour (tenths of an inch)
// and "/WX rept"; a weather station gives "/R" + "/P" rain counter (or "/P" alone, or "/None")
// and "/U-II(auto)".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velt {

struct InstrumentStore;

// The hourly rain memory of the weather station: elements 0-5 hold the rain counter at the end
// of each ten-minute slot of the hour, element 7 the slot now counted (9 before the first
// reading).
constexpr int rainSlotIndex = 7;
constexpr std::int16_t rainMemoryEmpty = 9;

struct WeatherState {
  std::array<std::int16_t, 8> weatherValues{0, 0, 0, 0, 0, 0, 0, rainMemoryEmpty};  // 0..7
};

// The rain-gauge resolution that asks for the raw counter only (short weather reports heard in
// packets).
constexpr float rawRainCounter = 99;

// A weather-station line is this long, with the line feed that ended the line before it.
constexpr int stationLineLength = 15;

// The weather text of a station line (15 characters, character 1 the line feed of the line
// before): character 2 "#" for wind in km/h, 3 the direction in 16ths of the circle, 4-5 the
// wind speed, 6-7 the temperature + 56 (F), 12-15 the rain counter, all hexadecimal (upper case;
// another character counts 0). resolution is the rain gauge's (100, 10, 0, or 99 for the raw
// counter); the hourly rain memory is updated from the clock's minutes.
std::string decodeStationLine(InstrumentStore& store, std::string_view line, float resolution);

// True for a line the weather station can have sent: 15 characters, 3 to 15 hexadecimal digits.
bool isStationLine(std::string_view line);

// The weather station on the instrument port: the last whole line waiting becomes the own
// weather (the main loop then stores the own record).
void readWeatherStation(InstrumentStore& store);

// The readout of one station's weather (0 is the own station) on row 1 from column 17.
void showWeather(InstrumentStore& store, int index);

}  // namespace velt
