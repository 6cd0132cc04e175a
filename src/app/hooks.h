// The hooks through which a lower layer reaches a higher one, connected once per data store.
#pragma once

namespace velt {

struct DataStore;

// Connects every hook of the store: the decoders' output to the map, the key table to the help
// page.
void connectHooks(DataStore& store);

}  // namespace velt
