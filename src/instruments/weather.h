// Weather: the values of the own weather station.
#pragma once

#include <array>
#include <cstdint>

namespace velt {

struct WeatherState {
  std::array<std::int16_t, 8> weatherValues{};  // 0..7
};

}  // namespace velt
