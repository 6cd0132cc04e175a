// How long the beacon logs and track histories stay in the station directory (velt.conf's
// keep-days).
#pragma once

namespace velt {

struct FileStore;

// Removes the beacon logs (LOGS\BL*.LOG) and track histories (HSTS\TK*.HST) last written more
// than keep-days ago; with keep-days "all" (0) nothing. Returns how many files went.
int removeFilesPastKeeping(FileStore& store);

}  // namespace velt
