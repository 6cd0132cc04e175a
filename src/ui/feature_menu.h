// The feature selection menu of MAP CMDS: which layers and marks the map shows.
#pragma once

namespace velt {

struct UiStore;

constexpr const char* featureMenuPrompt =
    "Select: All, Boarders, Calls, Dim, Heading/DF, Labels, Roads, Water, Tint";

// Asks for one letter and switches its display toggle; then the map is redrawn, or only the
// stations are plotted again (calls or heading/DF switched on), or only the place labels are
// written (labels switched on). No answer redraws nothing.
void featureMenu(UiStore& store);

}  // namespace velt
