// The notice of a lost port on the map: a port whose device is gone (unplugged, a TNC switched
// off, a connection whose peer died) is said there for as long as it is gone.
#pragma once

#include <string>

namespace velt {

struct TncStore;

// The notice for the ports lost ("COM1", "COM1, COM2"): " COM1 lost, reopening" or
// " COM1+COM2 lost" (both fit the 21 columns of the status area); "" when none is lost.
std::string lostPortNotice(const std::string& lostPorts);

// On the map and in packet-viewing mode: while a port is lost, its notice at row 1, column 60 in
// a light-red box, written again whenever another notice of that area has covered it; once the
// port is back, the area is blanked and framed in yellow again. Called by every main-loop pass.
void showLostPorts(TncStore& store);

}  // namespace velt
