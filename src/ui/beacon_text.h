// The own beacon (status) text: heard entry 0, "B" to change it.
#pragma once

namespace velt {

struct UiStore;

constexpr const char* beaconTextPrompt = "Enter new Beacon Text... ";

// Rows 24 and 25: the status text from its column 18, framed in light green.
void showBeaconText(UiStore& store);

// "B": asks for a new beacon text; it goes out at once and then on a fresh decaying schedule.
// Returns false when the answer was empty (nothing changes).
bool enterBeaconText(UiStore& store);

}  // namespace velt
