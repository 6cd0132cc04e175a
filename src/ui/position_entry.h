// Typed position entry: a latitude and a longitude asked on the prompt row.
#pragma once

namespace velt {

struct UiStore;

// Asks the operator for a latitude and a longitude on the prompt row; leaves the result in
// cursorPosition (19 characters when accepted, "//" when both answers were empty).
void enterPosition(UiStore& store);

}  // namespace velt
