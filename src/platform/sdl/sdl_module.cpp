// The entry points of the window module (velt-sdl.so).
#include "platform/sdl/sdl_module.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "platform/sdl/sdl_platform.h"

namespace {

// The reason is cut to whySize - 1 characters and ends with a zero; "%s" keeps percent signs in it
// from being read as formats.
void keepReason(const char* reason, char* why, std::size_t whySize) {
  if (why && whySize > 0) std::snprintf(why, whySize, "%s", reason);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* veltSdlModuleStamp() {
  // Static, so the returned pointer stays valid after the call.
  static const std::string stamp = velt::sdlModuleStamp();
  return stamp.c_str();
}

__attribute__((visibility("default"))) velt::Platform* veltMakeSdlPlatform(
    const velt::PlatformOptions* options, char* why, std::size_t whySize, bool* badOption) {
  try {
    return new velt::SdlPlatform(*options);
  } catch (const std::invalid_argument& error) {
    // *badOption is set here but cleared nowhere, so the caller has to start it at false.
    if (badOption) *badOption = true;
    keepReason(error.what(), why, whySize);
  } catch (const std::exception& error) {
    keepReason(error.what(), why, whySize);
  }
  return nullptr;
}

}  // extern "C"
