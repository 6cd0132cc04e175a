// The test rig: a fresh data store on the headless platform with in-memory serial peers, the
// virtual clock and a temporary station directory, and helpers to drive it and read what it shows.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_store.h"
#include "platform/platform.h"
#include "platform/serial_memory.h"

namespace velt::test {

struct RigOptions {
  std::string video = "ega";                       // what the display accepts
  std::string clockStart = "2024-03-21 15:30:00";  // the virtual clock's start
  std::string keys;                                // a --keys script typed from the start
  // --run-for: the run ends then (< 0 never). A day of program time outlasts every test, and a
  // test that waits for a key it never typed ends at it with RunEnd, a failure, instead of
  // advancing the virtual clock for ever.
  float runForSeconds = 86400;
  // Modes to select before the test starts (chooseScreenMode of start-up); false leaves the
  // platform in its first mode.
  bool chooseScreen = true;
  // The station's own status text and position fall due as after start-up (two seconds from
  // now); false keeps them from falling due during the test, so that tests of other modules see
  // only their own traffic on the TNC port.
  bool ownTransmissions = false;
};

class Rig {
 public:
  explicit Rig(RigOptions options = {});
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  Platform& platform() { return *platform_; }
  DataStore& store() { return *store_; }
  Screen& screen() { return platform_->screen(); }

  // --- The station directory ---
  const std::string& home() const { return home_; }
  // Copies tests/data/<fixture> into the station directory as name (default: its file name).
  void copyFixture(const std::string& fixture, const std::string& name = "");
  void writeFile(const std::string& name, std::string_view contents);
  std::string readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;

  // --- Serial peers: port 1 is the TNC, port 2 the instrument ---
  MemoryPeer& tnc() { return *tncPeer_; }
  MemoryPeer& instrument() { return *instrumentPeer_; }
  // Opens channel 1 on the TNC peer (the TNC channel enabled, "COM1:" at 9600 baud) and channel 2
  // on the instrument peer, as start-up does.
  void openTnc();
  void openInstrument();
  // Bytes from the TNC or the instrument, waiting at once.
  void feedTnc(std::string_view text) { tncPeer_->send(text); }
  void feedInstrument(std::string_view text) { instrumentPeer_->send(text); }
  // What the station wrote to the TNC: everything, or since the last take.
  std::string sentToTnc() const { return tncPeer_->written(); }
  std::string takeSentToTnc() { return tncPeer_->takeWritten(); }
  // Characters waiting unread on an open channel.
  int waitingOn(int channel);

  // --- Keys and the main loop ---
  void typeKeys(std::string_view script) { platform_->appendKeys(script); }
  // One main-loop pass; true when it found something to do.
  bool pass();
  // Runs passes as the main loop does (idling when a pass has nothing to do) until the program
  // clock has moved on by seconds. Typed keys are dispatched by these passes.
  void runFor(double seconds);
  // Lets program time pass without running the main loop (keys stay unread).
  void advance(double seconds) { platform_->wait(static_cast<float>(seconds)); }
  // The program clock: seconds since midnight and run seconds.
  float clock() { return platform_->seconds(); }
  double runSeconds() { return platform_->runSeconds(); }

  // --- What the station shows ---
  std::string row(int row) const { return platform_->screen().textRow(row); }
  // count characters of a row from column (both from 1).
  std::string text(int row, int column, int count) const;
  int pixel(int x, int y) const { return platform_->screen().pixels().get(x, y); }
  const std::vector<ToneRecord>& tones() const { return platform_->toneLog(); }
  // Every text row, joined with line ends (for failure messages).
  std::string screenText() const;

 private:
  std::string home_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<DataStore> store_;
  std::shared_ptr<MemoryPeer> tncPeer_;
  std::shared_ptr<MemoryPeer> instrumentPeer_;
};

// The path of a fixture under tests/data, and its contents.
std::string fixturePath(const std::string& fixture);
std::string readFixture(const std::string& fixture);

}  // namespace velt::test
