// The hooks through which a lower layer reaches a higher one.
#include "app/hooks.h"

#include "core/data_store.h"
#include "map/plotting.h"

namespace velt {

void connectHooks(DataStore& store) {
  DecoderOutput& decoders = store.decoderOutput;
  decoders.plotStation = [](DataStore& s, int index) { plotStation(s, index); };
  decoders.fullRedraw = [](DataStore& s) { fullRedraw(s); };
}

}  // namespace velt
