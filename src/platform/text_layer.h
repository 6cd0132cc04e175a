// The 25 x 80 text layer: the characters written on the screen, kept beside the pixels.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

class TextLayer {
 public:
  static constexpr int rows = textRows;
  static constexpr int columns = textColumns;

  TextLayer() { clear(); }
  void clear();  // every cell blank, cursor to row 1, column 1 (colours kept)
  // Rows and columns from 1; outside the layer nothing happens / a blank is returned.
  void set(int row, int column, unsigned char c);
  unsigned char at(int row, int column) const;
  // The 80 cells of a row (1..25), for reading a row at once.
  const unsigned char* rowCells(int row) const {
    return cells_[static_cast<std::size_t>(row - 1)].data();
  }
  // Writes the characters from (row, column) on; what lies outside the layer is left out.
  void setRun(int row, int column, std::string_view text);
  std::string row(int row) const;  // 80 characters (CP437 bytes)
  void scrollUp();                 // row 1 is lost, row 25 becomes blank

  int cursorRow = 1, cursorColumn = 1;
  // Set once column 80 has been written (cursorColumn stays 80; the screen reports 81): the next
  // character written goes to column 1 of the next row (scrolling on row 25), while ending the line
  // moves down only once, so a full 80-character line never leaves an empty row behind it.
  bool wrapPending = false;
  int foreground = colour::white, background = colour::black;

 private:
  std::array<std::array<unsigned char, columns>, rows> cells_;
};

}  // namespace velt
