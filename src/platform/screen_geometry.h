// The screen's geometry: 640 pixels across; 350 lines (EGA) or 200 (CGA and the two-colour mode);
// 25 text rows of 80 columns, 14 or 8 pixels high. Layouts are written for the 350-line screen and
// scaled by the vertical factors of the map view.
#pragma once

namespace velt {

constexpr int screenWidthPx = 640;
constexpr int screenRightPx = screenWidthPx - 1;  // the last column of pixels
constexpr int egaHeightPx = 350;
constexpr int cgaHeightPx = 200;
constexpr int egaBottomPx = egaHeightPx - 1;  // the last line of the 350-line layout
constexpr int screenCentreXPx = screenWidthPx / 2;
constexpr int egaCentreYPx = egaHeightPx / 2;
constexpr int textRows = 25;
constexpr int textColumns = 80;
constexpr int egaRowHeightPx = 14;
constexpr int cgaRowHeightPx = 8;
constexpr int cellWidthPx = 8;
// The right edge of the cursor readout's box at the left of rows 1-3 (the on-screen help strip
// and the grid readouts are framed there too).
constexpr int readoutBoxRightPx = 126;
// The instruments' readout box on row 1 (weather, direction finding), columns 17-50.
constexpr int instrumentBoxLeftPx = 132;
constexpr int instrumentBoxRightPx = 402;
constexpr int instrumentReadoutColumn = 17;
// The left edge of the status box at the right end of row 1 (to screenRightPx): the transmit
// countdowns, the TNC link's and the instruments' notices, the CW and replay banners are framed
// there.
constexpr int statusBoxLeftPx = 404;
// The text in the status box: row 1 from column 60 to the right edge.
constexpr int statusTextColumn = 60;
constexpr int statusTextWidth = 21;

// The vertical factors and row height of the screen in use (set from the layout at start-up).
struct ScreenGeometry {
  float centreX = screenCentreXPx;
  float centreY = egaCentreYPx;  // Yc
  float V = 1;                   // vertical map factor (projection, map vectors, labels)
  float F = 1;                   // fixed-layout factor (text rows, boxes, scale bar)
  float h = 14;                  // text row height, 14 x F
  float horizontalSymbolFactor = 1;
  float mapHalfHeight = egaCentreYPx;
  float mapLowerLimit = 308;  // 22h
};

}  // namespace velt
