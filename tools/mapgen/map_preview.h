// Draws a generated map as the station's map screen draws it, into a PNG for a quick look.
#pragma once

#include <string>

#include "map_file_writer.h"
#include "platform/framebuffer.h"

namespace mapgen {

// The range that shows the whole map box on the 640 x 350 screen.
double rangeShowingWhole(const MapFile& map);

// The map on the EGA screen, centred on the box centre at this range: the place labels shown at
// that range as the map screen writes them (white text ending just left of the place), then the
// polylines in their colours. The station's own projection and drawing do it, so the picture is
// the station's map screen without the stations, the scale bar and the status rows.
velt::Framebuffer renderPreview(const MapFile& map, double rangeMiles);

// Writes the picture as a PNG in the EGA palette; throws InputError when it cannot be written.
void writePreviewPng(const velt::Framebuffer& image, const std::string& path);

}  // namespace mapgen
