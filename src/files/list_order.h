// Ordering the heard list and the position list by the time each entry was last heard.
#pragma once

namespace velt {

struct FileStore;

// "O" of the FILE menu: sorts heard entries 1..heardCount and station entries 1..stationCount by
// their "DDHHMM" stamp (columns 11-16, as text), oldest first. Each entry moves with what belongs
// to it: the heard header and hourly counts, or the mark and the object timing; the tracked and
// the alarm station follow their entries.
void orderLists(FileStore& store);

}  // namespace velt
