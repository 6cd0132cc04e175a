// Screenshots: the framebuffer written as a PNG picture, and read back for golden-image tests.
#pragma once

#include <string>

#include "platform/framebuffer.h"

namespace velt {

// Writes the framebuffer as an 8-bit RGB PNG in the colours of the palette (the two-colour mode
// shows only black and white). Throws PlatformError(76) when the file cannot be written.
void writePng(const Framebuffer& framebuffer, const std::string& path);

// Reads a PNG into out (resized to the picture, keeping out's colour depth), turning each pixel's
// colour back into the nearest palette index. False when the file is missing or not a PNG.
bool readPng(const std::string& path, Framebuffer& out);

}  // namespace velt
