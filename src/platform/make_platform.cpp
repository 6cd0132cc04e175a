// Chooses the adapter: the headless one for --headless, otherwise the window, whose module is
// loaded only now.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_module.h"
#include "platform/window_size.h"

namespace velt {
namespace {

namespace fs = std::filesystem;

constexpr const char* headlessHint = "run velt --headless to work without a window";

// Where the window module may be: beside the program (the build directory), then in the
// program's library folder of an installation (PREFIX/bin/velt loads
// PREFIX/lib/velt/velt-sdl.so).
std::vector<fs::path> sdlModulePlaces() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path folder = program.parent_path();
  return {folder / sdlModuleName,
          (folder.parent_path() / VELT_LIB_DIR / "velt" / sdlModuleName).lexically_normal()};
}

// The module's factory, loaded once; throws std::runtime_error naming what is wrong.
VeltMakeSdlPlatform loadSdlModule() {
  static VeltMakeSdlPlatform factory = nullptr;
  if (factory) return factory;
  const std::vector<fs::path> places = sdlModulePlaces();
  std::error_code error;
  for (const fs::path& place : places) {
    if (!fs::exists(place, error)) continue;
    // Kept loaded for the rest of the run: the window adapter's code lives there.
    void* module = ::dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
      throw std::runtime_error("cannot load the window module " + place.string() + " (" +
                               ::dlerror() + "); " + headlessHint);
    }
    auto stamp = reinterpret_cast<VeltSdlModuleStamp>(::dlsym(module, sdlModuleStampSymbol));
    auto make = reinterpret_cast<VeltMakeSdlPlatform>(::dlsym(module, sdlModuleFactorySymbol));
    if (!stamp || !make || sdlModuleStamp() != stamp()) {
      throw std::runtime_error("the window module " + place.string() +
                               " belongs to another build of velt; install velt again, or " +
                               headlessHint);
    }
    factory = make;
    return factory;
  }
  std::string looked;
  for (const fs::path& place : places) {
    looked += (looked.empty() ? "" : " and ") + place.parent_path().string();
  }
  throw std::runtime_error(std::string("the window module ") + sdlModuleName +
                           " is missing (looked in " + looked + "); install velt again, or " +
                           headlessHint);
}

}  // namespace

std::unique_ptr<Platform> makePlatform(const PlatformOptions& options, bool headless) {
  if (headless) return std::make_unique<HeadlessPlatform>(options);
  PlatformOptions windowOptions = options;
  if (windowOptions.windowSizeFile.empty()) windowOptions.windowSizeFile = windowSizeFile();
  // Without --scale the window opens at the size the operator gave it last time.
  if (windowOptions.windowScale == 0 && windowOptions.windowSize == WindowSize{}) {
    std::string fault;
    if (auto remembered = readWindowSize(windowOptions.windowSizeFile, fault)) {
      windowOptions.windowSize = *remembered;
    } else if (!fault.empty()) {
      std::fprintf(stderr, "velt: %s: %s; the window opens at 640 x 480\n",
                   windowOptions.windowSizeFile.c_str(), fault.c_str());
    }
  }
  char why[1024] = "";
  bool badOption = false;
  Platform* platform = loadSdlModule()(&windowOptions, why, sizeof why, &badOption);
  if (!platform && badOption) throw std::invalid_argument(why);
  if (!platform) throw std::runtime_error(why);
  return std::unique_ptr<Platform>(platform);
}

}  // namespace velt
