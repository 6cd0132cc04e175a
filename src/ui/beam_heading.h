// The operator's beam heading (OPERATIONS, BeamHdng): the bearing on which a beam antenna hears a
// hidden transmitter, typed with its quality, written into the own record as a bearing report.
#pragma once

#include <string>

namespace velt {

struct UiStore;

// Builds a copy of the own record stamped now ("+" and the current "DDHHMM"), asks the heading
// on it and stores it as the own record.
void enterBeamHeading(UiStore& store);

// The heading questions on a record (the own record's copy, or a direction-finder object):
// heading (a trailing "R" makes it relative to the course in columns 45-47), quality and
// permanence; the report "\" ... "/BBB/9RQ/DF Bearing & Quality" from column 44. A heading of 0
// ends the questions without a report. Makes the own position due and switches the weather
// reporting off.
void askBeamHeading(UiStore& store, std::string& record);

}  // namespace velt
