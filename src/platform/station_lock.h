// One velt at a time in a station directory: both would save into the same files.
#pragma once

#include <string>

namespace velt {

// The lock file in the station directory. It holds the number of the process that has the lock;
// the lock itself is the system's (flock), so it goes with the process however it ends, and a
// file left behind by a process that is gone does not keep the next run out.
constexpr const char* stationLockName = ".velt.lock";

class StationLock {
 public:
  // Takes the lock of the directory. Throws std::runtime_error with the message for the operator
  // when another process holds it. A directory where the lock file cannot be made (a read-only
  // station) is not locked; that is said on the terminal and the run goes on.
  explicit StationLock(const std::string& directory);
  ~StationLock();
  StationLock(const StationLock&) = delete;
  StationLock& operator=(const StationLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace velt
