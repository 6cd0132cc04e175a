// Today's weather fields ("g005t077r000p000P000h50b09900") into the weather text that a station
// record keeps from its symbol column on: "_" + wind direction + "/" + wind speed + "/T" +
// temperature, then the groups "/R" (rain in the last hour, tenths of an inch), "/P" (rain since
// midnight, tenths), "/B" (pressure, the last three digits of tenths of a millibar), "/H"
// (humidity, per cent), "/G" (gust, mph), and "/" + the text that follows the fields.
#pragma once

#include <string>
#include <string_view>

namespace velt {

// direction and speed are the three characters of each as sent (digits, or dots or blanks when
// not known); fields is the text after them. The record's first weather columns always hold the
// direction, speed and temperature, "..." for one not known.
std::string weatherText(std::string_view direction, std::string_view speed,
                        std::string_view fields);

// True when text begins with a weather field (a field letter and its digits, dots or blanks).
bool beginsWithWeatherField(std::string_view text);

}  // namespace velt
