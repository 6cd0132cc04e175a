// The packet-viewing mode of key V: the screen given over to the received lines, with its banner.
#pragma once

namespace velt {

struct UiStore;

constexpr const char* viewModeBanner =
    "**************  VIEW MODE IS ON   *   CANCEL WITH ANY OTHER SCREEN  ************";

// Enters the mode when it is not on yet (screenName "VIEW", the screen cleared), then writes the
// banner on row 25 framed in light red. Run by key V and after every key while the mode is on.
void showViewMode(UiStore& store);

}  // namespace velt
