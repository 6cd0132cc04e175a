// The grid-square report mode (Alt-G): the own station reports its locator instead of its
// position.
#pragma once

namespace velt {

struct UiStore;

// Switches the mode. Coming on, the cursor goes to the own station and its locator group ("[" or,
// with the new report format, "@", the locator and "]") fills columns 18-25 of the own heard and
// station records, whose comment then follows the heard record's text; other traffic is decoded
// ("| othr "). Going off, the time stamp and "/" fill those columns again and only beacons are
// decoded ("| BCNS ").
void toggleGridReport(UiStore& store);

}  // namespace velt
