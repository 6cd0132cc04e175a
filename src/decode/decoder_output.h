// What the decoders ask of the screen. The decoders sit below the map and the menus, so they reach
// them only through these hooks, which the program's top connects at start-up (app/hooks.cpp).
// A decoder that must show a label or sound a tone adds its hook here; a hook left empty does
// nothing, so a decoder still works without a screen.
#pragma once

#include <functional>

namespace velt {

struct DataStore;

struct DecoderOutput {
  // Draws station entry `index` on the map (its symbol, label and course).
  std::function<void(DataStore&, int index)> plotStation;
  // Clears the map and draws it again around the view's new centre.
  std::function<void(DataStore&)> fullRedraw;
};

}  // namespace velt
