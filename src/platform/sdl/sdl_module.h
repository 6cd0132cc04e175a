// The window adapter is a module of its own (velt-sdl.so), loaded only when a window opens, so
// that a headless run never loads SDL and the display and audio libraries behind it. These are
// its two entry points, plain C names that the program looks up; no SDL shows here.
#pragma once

#include <cstddef>
#include <string>

#include "base/version.h"
#include "platform/platform.h"

namespace velt {

// The file name of the module and its entry points.
inline constexpr const char* sdlModuleName = "velt-sdl.so";
inline constexpr const char* sdlModuleStampSymbol = "veltSdlModuleStamp";
inline constexpr const char* sdlModuleFactorySymbol = "veltMakeSdlPlatform";

// What the module and the program must agree on: the version and the layout of what passes
// between them. A module of another build is refused.
inline std::string sdlModuleStamp() {
  return std::string(veltVersion) + " " + std::to_string(sizeof(Platform)) + " " +
         std::to_string(sizeof(PlatformOptions));
}

}  // namespace velt

extern "C" {
// The stamp the module was built with (sdlModuleStamp()).
using VeltSdlModuleStamp = const char* (*)();
// The window adapter for these options, made with new. Nullptr when it cannot be made, with the
// reason (a sentence that says what to do) in why[0..whySize) and *badOption set when an option
// is the reason (a log file that cannot be made, a malformed --keys script).
using VeltMakeSdlPlatform = velt::Platform* (*)(const velt::PlatformOptions* options, char* why,
                                                std::size_t whySize, bool* badOption);
}
