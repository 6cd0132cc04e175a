// The weather-service files: the site positions ("NWSposns.dat") that put the weather-service
// observation sites near the map cursor into the station table, and the observations
// ("NWSDATA.TXT" or a typed name) that give those sites their weather.
//
// NWSposns.dat, one site a line: identifier in characters 1-5, latitude as four digits DDMM in
// 8-11, longitude as five digits DDDMM in 13-17 (north and west), description from 20.
// Observations, one a line: the site's identifier in characters 1-4, 5-7 the report type, 8-11
// the time HHMM, from 13 the observation, whose slash groups after the sea-level pressure are
// temperature/dew point/wind (two digits tens of degrees, two digits knots)/altimeter.
#pragma once

#include <string>

namespace velt {

struct InstrumentStore;

constexpr const char* sitePositionsFileName = "NWSposns.dat";
constexpr const char* observationsFileName = "NWSDATA.TXT";
constexpr int weatherServiceFileChannel = 3;

// The site record: identifier, stamps, position, "_" and "NWS in " + the description.
// Sites within the map range of the cursor (the range held to 32..256 miles) are added. The
// caller draws the stations again.
void loadSitePositions(InstrumentStore& store);

// Writes each observation of the file into its site's record and heard entry; lines without a
// known site or without their groups are counted on row 25. The caller draws the stations again.
void loadObservations(InstrumentStore& store, const std::string& fileName);

}  // namespace velt
