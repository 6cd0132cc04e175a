// Chooses the adapter: the headless one for --headless, otherwise the window.
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/sdl/make_sdl_platform.h"

namespace velt {

std::unique_ptr<Platform> makePlatform(const PlatformOptions& options, bool headless) {
  if (headless) return std::make_unique<HeadlessPlatform>(options);
  return makeSdlPlatform(options);
}

}  // namespace velt
