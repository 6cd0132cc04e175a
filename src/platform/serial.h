// Serial channels: the TNC port and the instrument port, whatever device stands behind them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velt {

// The modem-control value with both DTR and RTS on.
constexpr int dtrRtsOn = 3;

// One open channel. Every failure throws PlatformError (57 device error, 69 more received than
// the receive block holds). Nothing here ever blocks.
class SerialChannel {
 public:
  virtual ~SerialChannel() = default;

  // Characters received and waiting in the receive block (pulls what the device has first).
  virtual int waiting() = 0;
  // Takes up to count waiting characters (the caller limits count to waiting()).
  virtual std::string read(int count) = 0;
  // Writes the bytes as they stand; never waits for a handshake line.
  virtual void write(std::string_view bytes) = 0;
  // The modem-control register: bit 0 DTR, bit 1 RTS. Kept in memory where the device has no lines.
  virtual int modemControl() = 0;
  virtual void setModemControl(int value) = 0;
  // Moves what the device has received into the receive block without throwing; an overflow or a
  // vanished device found here is thrown by the next waiting(). True when this call brought in
  // bytes (or found a failure), which the program has then not seen yet. The platform calls it
  // before it sleeps, and does not sleep when it is true.
  virtual bool pump() { return false; }
  // A file descriptor to wait on for input, or -1.
  virtual int pollDescriptor() const { return -1; }
  // Program time (seconds since start of run) of the next scheduled arrival, or < 0 (replay file).
  virtual double nextArrivalRunSeconds() const { return -1; }
  // Program time of the next attempt to reopen a device that has gone away, or < 0.
  virtual double nextRetryRunSeconds() const { return -1; }
  // True while the device is gone and being reopened (shown in the window title and on the map).
  virtual bool linkLost() const { return false; }
  // True once after the device has been opened again (the flag is taken): what stands behind the
  // port may have lost every setting the station gave it, so the station sets it up again before
  // it writes anything else.
  virtual bool takeReopened() { return false; }
  // False while the channel can take no more input (its receive block is full, or a fault waits
  // to be told): a wait then does not wake for what the device holds, which stays there until the
  // program reads the channel.
  virtual bool takesInput() const { return true; }
  // The map now shows another area: a device that chooses what it delivers by the station's area
  // (a network feed's range filter) asks for the new one. Never throws; a failure to send is
  // found by the next read, and the next connection asks for the area then shown.
  virtual void mapAreaChanged() {}

  // Instrument-channel readers, used after waiting() shows enough characters. readLine takes the
  // characters up to and not including the line's end (which is consumed): a carriage return, or
  // a line feed for receivers that end their lines with it alone; a line feed left over from a
  // carriage return and line feed stays at the front of the next line. readNumberItem reads the
  // text of one
  // number ended by a comma or the end of a line (the caller turns it into a number with
  // textValue). Both throw PlatformError(57) when the line is not complete.
  std::string readLine();
  std::string readNumberItem();
  // True when a line's end is among the waiting characters, so that readLine has a whole line to
  // take. A line still in transit is not a device fault: readers ask this first.
  virtual bool lineWaiting() { return false; }

 protected:
  // Takes the waiting characters of one line as readLine describes; nothing is taken and the
  // result is empty when no line's end waits.
  virtual std::optional<std::string> takeLine() { return std::nullopt; }
  // Takes the waiting characters up to the first of the given enders, and the ender itself (stored
  // in ender); nothing is taken and the result is empty when no ender waits.
  virtual std::optional<std::string> takeThrough(std::string_view enders, char& ender) {
    (void)enders;
    (void)ender;
    return std::nullopt;
  }
};

}  // namespace velt
