// The beacon-log pages of key A: the log lines, 18 to a page, only the hooked station's when one
// is hooked.
#pragma once

namespace velt {

struct UiStore;

constexpr int beaconLogPageLines = 18;
constexpr const char* beaconLogPagePrompt = "***  any key to continue, (Q) to QUIT  ***";

// Pages through the beacon log (only while tncMode is "TNC"; the caller checks), then redraws the
// status line.
void showBeaconLogPages(UiStore& store);

}  // namespace velt
