// The map cursor mark and the position readout in rows 1-3.
#pragma once

namespace velt {

struct MapStore;

// The radius of the ring that marks the cursor.
constexpr float cursorMarkRadiusPx = 4;

// Moves the map cursor mark to the cursor position, recomputes cursorPosition and rewrites the
// readout in rows 1-3 (deferred while keys come faster than every 0.1 second).
void showCursorReadout(MapStore& store);

}  // namespace velt
