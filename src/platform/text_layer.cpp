// The 25 x 80 grid of characters written on the screen.
#include "platform/text_layer.h"

#include <algorithm>

namespace velt {

// A pending wrap is dropped together with the cursor position, so that none left from the old text
// outlives the cleared cells.
void TextLayer::clear() {
  for (auto& r : cells_) r.fill(' ');
  cursorRow = 1;
  cursorColumn = 1;
  wrapPending = false;
}

void TextLayer::set(int row, int column, unsigned char c) {
  if (row < 1 || row > rows || column < 1 || column > columns) return;
  cells_[row - 1][column - 1] = c;
}

void TextLayer::setRun(int row, int column, std::string_view text) {
  if (row < 1 || row > rows) return;
  // The part of the text that lands inside the row.
  const int first = std::max(column, 1);
  // Both ends are clipped: "HELLO" at column 78 fills 78 to 80 with "HEL", and at column -1 it
  // fills 1 to 3 with "LLO", skipping two characters.
  const int last = std::min(column - 1 + static_cast<int>(text.size()), columns);
  // Empty text, or a run wholly left or right of the row, ends here, before any iterator is formed
  // from it.
  if (first > last) return;
  std::copy_n(text.begin() + (first - column), last - first + 1,
              cells_[row - 1].begin() + first - 1);
}

unsigned char TextLayer::at(int row, int column) const {
  if (row < 1 || row > rows || column < 1 || column > columns) return ' ';
  return cells_[row - 1][column - 1];
}

std::string TextLayer::row(int row) const {
  if (row < 1 || row > rows) return std::string(columns, ' ');
  const auto& r = cells_[row - 1];
  return std::string(r.begin(), r.end());
}

void TextLayer::scrollUp() {
  // Moving front to back is sound because each row lands one above its source.
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(' ');
}

}  // namespace velt
