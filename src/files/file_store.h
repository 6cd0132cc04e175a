// The files part of the data store: the decode part and the track memory, the backups and the
// save notice. The instruments part is its sibling: neither sees the other.
#pragma once

#include "decode/decode_store.h"
#include "files/backups.h"
#include "files/file_output.h"
#include "files/track_history.h"

namespace velt {

struct FileStore : virtual DecodeStore {
  explicit FileStore(Platform& platformServices) : DecodeStore(platformServices) {}

  TrackMemory track;
  BackupState backups;
  SaveNotice saveNotice;
};

}  // namespace velt
