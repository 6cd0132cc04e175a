// The operator's weather questions: the own weather typed on the prompt row, and the name of a
// weather-service observations file.
#pragma once

#include <string>

namespace velt {

struct UiStore;

// Manual entry of the own weather (WX, EnterWX): wind direction and speed, temperature, dew
// point, rain of the last hour, pressure, and a line of other conditions that becomes the own
// status text. The own record gets "_" + the groups + "/WX rept"; both own reports are then due.
void enterWeather(UiStore& store);

// WX, LoadWXfile: the observations file to read, "NWSDATA.TXT" when the answer is empty.
std::string askObservationsFile(UiStore& store);

}  // namespace velt
