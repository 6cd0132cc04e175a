// The "MAP CMDS" menu and the question of where to save the current view.
#pragma once

namespace velt {

struct UiStore;

// The "MAP CMDS" menu (key M).
void mapCommandMenu(UiStore& store);

// Saves the current centre and range as view 3, 5, 7 or 9, as the operator answers.
void saveView(UiStore& store);

}  // namespace velt
