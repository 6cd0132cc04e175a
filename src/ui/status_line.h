// The status line on row 24 and the settings line on row 23.
#pragma once

namespace velt {

struct UiStore;

// Row 24: instrument port, XMT, UP, DR, LOG, filter, BCNS, CW, band and the unproto path.
void showStatusLine(UiStore& store);

// Row 23: beeps, DGPS, screen saver, rates and alias; then the status line.
void showSettingsLine(UiStore& store);

}  // namespace velt
