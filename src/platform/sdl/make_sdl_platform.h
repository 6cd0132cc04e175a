// Makes the window adapter without showing SDL to the one who asks.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace velt {

// The SdlPlatform for these options; throws std::runtime_error when no window can be opened.
std::unique_ptr<Platform> makeSdlPlatform(const PlatformOptions& options);

}  // namespace velt
