// Direction finding: the own bearing on a hidden transmitter, read from a Doppler direction
// finder on the instrument port or typed by the operator as a beam heading (ui/beam_heading.h),
// written into the own record as the bearing report BBB/NRQ so that the map draws its bearing
// line.
//
// BBB is the true bearing in whole degrees (three digits), N the readings per polling period
// (0-8, 9 for a typed heading), R always 0, Q the quality 1-8 (8 when all readings agreed).
#pragma once

#include <string>

namespace velt {

struct InstrumentStore;

// The direction-finder switch of the Doppler Systems unit (numeric readings at 300 baud); any
// other non-zero value is the PELMA design (letter-coded readings at 2400 baud).
constexpr float dopplerSystemsFinder = 99;

struct DirectionFinding {
  float temporaryHeadingTime = 0;  // clock when a temporary heading was typed; 0: none
  // The accumulation of one Doppler read.
  float readingCount = 0;
  float sumOfSines = 0;
  float sumOfCosines = 0;
};

// The report of a Doppler read with no usable readings.
constexpr const char* noBearingReport = "none";

// One read of the Doppler finder on the instrument port: a report into the own record, shown on
// row 1. Returns the report ("none" when no reading was usable; the own record is then unchanged).
std::string readDopplerFinder(InstrumentStore& store);

// The bearing report of an accumulation: "BBB/NRQ", or "none" without readings. courseDegrees is
// added for a finder on a vehicle (relative bearings).
std::string bearingReport(const DirectionFinding& readings, float pollSeconds, bool relative,
                          float courseDegrees);

// Three digits with leading zeros of a bearing in whole degrees (BBB).
std::string bearingDigits(float bearing);

// The hourly tick: a temporary heading more than three hours old is cancelled.
void cancelTemporaryHeading(InstrumentStore& store);

}  // namespace velt
