// The station's logs and tracks older than its keep-days go, at start-up and every hour.
#include "files/file_keeping.h"

#include "base/calendar.h"
#include "files/file_store.h"

namespace velt {

int removeFilesPastKeeping(FileStore& store) {
  const int days = store.platform.options().keepDays;
  if (days <= 0) return 0;
  int removed = 0;
  for (const char* pattern : {"LOGS\\BL*.LOG", "HSTS\\TK*.HST"}) {
    removed += store.platform.files().removeOlderThan(pattern, days * secondsPerDay);
  }
  return removed;
}

}  // namespace velt
