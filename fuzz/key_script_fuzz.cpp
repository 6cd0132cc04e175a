// Fuzz target: whatever a --keys script says, through the parser and, when it is taken, typed on
// the platform as the program reads it: every key arrives in order, each wait passes on the
// virtual clock. (Scripts with photographs are only parsed: a photograph writes files.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_station.h"
#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station;
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    std::vector<velt::KeyScriptStep> steps;
    try {
      steps = velt::parseKeyScript(input.bytes);
    } catch (const velt::KeyScriptError&) {
      return;
    }
    std::vector<std::string> keys;
    for (const velt::KeyScriptStep& step : steps) {
      if (step.kind == velt::KeyScriptStep::Kind::shot) return;
      if (step.kind == velt::KeyScriptStep::Kind::key) {
        if (step.text.empty()) std::abort();
        keys.push_back(step.text);
      }
    }
    velt::Platform& platform = store.platform;
    platform.appendKeys(input.bytes);
    std::size_t typed = 0;
    for (std::size_t looks = 0; looks <= 2 * steps.size() + 1 && typed < keys.size(); ++looks) {
      if (!platform.keyWaiting()) {
        platform.idle(1e9f);
        continue;
      }
      if (platform.readKey() != keys[typed++]) std::abort();
    }
    if (typed != keys.size()) std::abort();
  });
}
