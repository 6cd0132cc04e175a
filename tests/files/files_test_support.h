// Shared pieces of the file tests: a station directory with its HSTS, LOGS and BAKS folders, a
// fixed stamp, and lists filled with recognisable entries.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_store.h"
#include "files/backup_file.h"
#include "files/backups.h"
#include "support/rig.h"

namespace velt::test {

// The name field of entry n ("ST01     ") with a prefix.
inline std::string entryName(int n, const std::string& prefix = "ST") {
  char name[16];
  std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), n);
  std::string padded(name);
  padded.resize(9, ' ');
  return padded;
}

// A station record of entry n heard at stamp, at a position that differs for every entry.
inline std::string stationLine(int n, const std::string& stamp = "211230",
                               const std::string& prefix = "ST", char type = '!') {
  char position[32];
  std::snprintf(position, sizeof position, "%02d%02d.%02dN/%03d%02d.00W", 30 + n % 20, n % 60,
                n % 100, 70 + n % 30, n % 60);
  return entryName(n, prefix) + " " + stamp + " " + std::string(1, type) + "******/" + position +
         ">045/012 comment " + std::to_string(n);
}

inline std::string heardLine(int n, const std::string& stamp = "211230",
                             const std::string& prefix = "ST") {
  return entryName(n, prefix) + " " + stamp + " >beacon text of " + std::to_string(n);
}

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : rig(options()) {
    for (const char* folder : {"HSTS", "LOGS", "BAKS"}) {
      std::filesystem::create_directories(std::filesystem::path(rig.home()) / folder);
    }
    setStamp("211230");
  }
  static RigOptions options() {
    RigOptions o;
    o.runForSeconds = 3600;  // a test that waits for a key it never gets ends instead of hanging
    return o;
  }
  DataStore& store() { return rig.store(); }
  void setStamp(const std::string& ddhhmm) {
    store().stamp.ddhhmm = ddhhmm;
    store().stamp.withBlank = ddhhmm + " ";
    store().stamp.marked = "z" + ddhhmm;
  }
  void fillStations(int count, const std::string& prefix = "ST") {
    StationTable& table = store().stations;
    for (int n = 1; n <= count; ++n) table.stationRecord[n] = stationLine(n, "211230", prefix);
    table.stationCount = count;
  }
  void fillHeard(int count, const std::string& prefix = "ST") {
    HeardList& heard = store().heard;
    for (int n = 1; n <= count; ++n) heard.heardRecord[n] = heardLine(n, "211230", prefix);
    heard.heardCount = count;
  }
  // The lines of a file of the station directory.
  std::vector<std::string> fileLines(const std::string& name) {
    return textLines(rig.readFile(name));
  }
  // The names in a folder of the station directory.
  std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(rig.home()) / folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void removeFolder(const std::string& folder) {
    std::filesystem::remove_all(std::filesystem::path(rig.home()) / folder);
  }
  // The picture a station holds (counts, view, lists, log, hourly counts), as the quit backup a
  // save writes now holds it: that save writes no track history and no log, and leaves the
  // lists and the log as they are.
  static BackupFile resaved(Rig& station) {
    EXPECT_TRUE(writeBackup(station.store(), quitBackupName));
    const BackupFile file = readBackup(textLines(station.readFile("BAKS/BACKUP.BK")));
    EXPECT_TRUE(file.allWhole) << file.fault;
    return file;
  }
  BackupFile resaved() { return resaved(rig); }

  Rig rig;
};

}  // namespace velt::test
