// The platform: every service the station needs of the machine, behind one interface.
//
// The core never calls the operating system; it draws into the Screen, reads keys, serial bytes,
// the clock and files through this interface. Two adapters implement it: SdlPlatform (a window,
// audio, the real clock) and HeadlessPlatform (memory only, tones recorded, real or virtual clock).
// Every failure throws PlatformError with the DOS error number.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/platform_error.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "platform/serial_feed.h"
#include "platform/serial_memory.h"
#include "platform/window_size.h"

namespace velt {

// Options that both adapters take from the command line.
struct PlatformOptions {
  std::string homeDirectory = ".";        // the station directory
  std::string com1Device = "/dev/ttyS0";  // what stands behind "COM1:"
  std::string com2Device = "/dev/ttyS1";  // what stands behind "COM2:"
  std::string com1LogPath, com2LogPath;   // every byte written to the port, raw
  std::string video = "ega";              // "ega", "cga" or "mono": the modes the display accepts
  std::string virtualClockStart;          // "YYYY-MM-DD HH:MM:SS", empty for the real clock
  std::string keys;                       // the --keys script
  float runForSeconds = -1;               // end cleanly after this much program time; < 0: never
  std::string screenshotPath, textDumpPath;  // written at the end of the run
  std::string soundLogPath;                  // one line per tone or bell
  std::string soundWavPath;                  // the run's tones as a WAV file, written at the end
  // The window opens at windowScale times 640 x 480 when it is given (1 to 8), otherwise at the
  // size the operator last gave it (kept in windowSizeFile), otherwise at 640 x 480.
  int windowScale = 0;
  WindowSize windowSize;       // the size remembered from the last run; 0 x 0 when none
  std::string windowSizeFile;  // where a size the operator gives the window is kept; "": nowhere
  // Days of beacon logs and track histories kept in the station directory (velt.conf's
  // keep-days); 0 keeps them all.
  int keepDays = 0;
};

// One tone of the tone queue (hertz 0 is the bell) with the program time it was queued at.
struct ToneRecord {
  float atSeconds;
  float hertz;
  float ticks;
};

class Platform {
 public:
  // Throws std::invalid_argument for options it cannot use (a malformed --keys script or
  // --virtual-clock moment, a log file that cannot be created).
  explicit Platform(PlatformOptions options);
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  const PlatformOptions& options() const { return options_; }

  // --- Screen ---------------------------------------------------------------------------------
  // Selects a graphics mode; throws PlatformError(5) when the display (--video) refuses it.
  void selectGraphicsMode(ScreenMode mode);
  // Text mode, used only while the command interpreter runs.
  void selectTextMode();
  Screen& screen() { return screen_; }
  // Shows the framebuffer now (the window adapter presents; headless does nothing). Called by idle.
  virtual void present() {}
  // Writes the screen as PNG / the 25 x 80 text layer as UTF-8 (25 lines of 80 characters).
  void writeScreenshot(const std::string& path) const;
  void writeTextDump(const std::string& path) const;
  // The end-of-run files of --screenshot, --text-dump and --sound-wav (those that were asked for).
  void writeEndOfRunFiles() const;
  // True for an adapter that shows the screen in a window.
  virtual bool showsWindow() const { return false; }
  // Keeps a screen that ends the program in view: in a window until a key (the key is taken), or
  // for closingScreenScriptSeconds (or until a key) when keys come from a --keys script; headless
  // not at all. A window closed meanwhile ends the wait.
  void holdClosingScreen();
  static constexpr float closingScreenScriptSeconds = 5;
  // One line on the terminal (standard error), after "velt: ": what went wrong, for an operator
  // who started the program there or reads its log.
  void reportOnTerminal(std::string_view line);

  // --- Keyboard -------------------------------------------------------------------------------
  // Returns at once: "" when no key waits, one character for an ordinary key, or character 0 and
  // the scan code for an extended key. Keys of the --keys script come first ({wait N} and
  // {shot NAME} take effect here).
  std::string readKey();
  // Line entry: writes the prompt at the cursor as given, echoes typed characters (Backspace takes
  // back one, Esc the whole line; extended keys do nothing; at most 255 characters), and returns
  // the line on Enter, moving the cursor to the next row. Waits (idling) for keys.
  std::string lineEntry(std::string_view prompt);
  // Clock reading of the last key that readKey returned.
  float lastKeySeconds() const { return lastKeySeconds_; }
  // True when readKey would return a key now (nothing is taken).
  bool keyWaiting();
  // Appends keystrokes in the --keys notation after those still to come (throws KeyScriptError).
  void appendKeys(std::string_view script);
  // Forgets every key still to come: the rest of the --keys script with a wait it is in, and a
  // key already read ahead from the keyboard.
  void dropKeys();

  // --- Serial ---------------------------------------------------------------------------------
  // Opens channel 1 or 2 from a device string such as "COM1:9600,N,8,1,CS0,DS0,CD0" with a
  // receive block of blockSize bytes. "COM1:"/"COM2:" map to the --com1/--com2 devices; the baud
  // comes from the string. A device is a tty or pty path, "tcp:HOST:PORT", "feed:HOST:PORT" (a
  // network feed of monitor lines), "gpsd[:HOST:PORT]", "replay:FILE", "none" or "memory". An open
  // channel is closed first. Throws PlatformError (57 for a device that cannot be opened, 64 for a
  // bad device string or baud, 52 for a channel other than 1 or 2).
  void openChannel(int channel, std::string_view deviceString, int blockSize);
  void closeChannel(int channel);
  bool channelOpen(int channel) const;
  // The open channel; throws PlatformError(52) when it is not open.
  SerialChannel& channel(int channel);
  // Makes the port (1 for "COM1:", 2 for "COM2:") use this in-memory peer, whatever device the
  // options name, from the next opening on. A port whose device is "memory" gets a fresh peer of
  // its own when none is attached; memoryPeer returns the one in use (or null).
  void attachMemoryPeer(int port, std::shared_ptr<MemoryPeer> peer);
  std::shared_ptr<MemoryPeer> memoryPeer(int port) const;
  // What a network feed's login tells of the station, asked at every connection (the call and
  // the map view); without it the login names no call and no circle.
  void setFeedStation(std::function<FeedStation()> station);
  // The map now shows another area: every open channel that filters by it asks for the new one
  // (a network feed sends its range filter; SerialChannel::mapAreaChanged).
  void mapAreaChanged();
  // The window title: "VELT", or "VELT - COM1 lost, reopening" while a port's device is gone.
  std::string titleText() const;
  // The ports whose device is gone and being reopened: "", "COM1", "COM2" or "COM1, COM2".
  std::string lostPorts() const;

  // --- Sound ----------------------------------------------------------------------------------
  // Queues a tone (hertz, duration in ticks of 1/18.2 s; 20000 Hz is timed silence). Returns at
  // once.
  void tone(float hertz, float ticks);
  // The console bell.
  void bell();
  // The tones and bells of the run in order: all of them when a WAV of the run is written,
  // otherwise the latest of them (between keptTones / 2 and keptTones).
  const std::vector<ToneRecord>& toneLog() const { return toneLog_; }
  static constexpr std::size_t keptTones = 4096;

  // --- Clock ----------------------------------------------------------------------------------
  // Seconds since midnight of the program clock, with fractions; falls back to 0 at midnight.
  float seconds();
  // "MM-DD-YYYY" and "HH:MM:SS" of the program clock.
  std::string dateText();
  std::string timeText();
  // Sets the time of day ("HH:MM:SS") of the program clock only; the system clock is untouched.
  // Throws PlatformError(5) for a text that is no time of day.
  void setTimeOfDay(std::string_view hhmmss);
  // A random number in [0, 1).
  float random();
  // Waits until input may have arrived (a key, serial bytes) or limitSeconds have passed; with the
  // virtual clock it advances program time instead of sleeping. Presents the screen. Throws RunEnd
  // when the run is over. Never busy-waits.
  void idle(float limitSeconds);
  // Waits limitSeconds of program time (idling; midnight does not cut it short or make it longer);
  // when pollKeys, returns early once a key waits, leaving the key to be read.
  void wait(float limitSeconds, bool pollKeys = false);
  // Program time since the start of the run, in seconds (does not wrap).
  double runSeconds();
  bool virtualClock() const;
  // From this call on, SIGTERM, SIGINT and SIGHUP end the run as --run-for does: the next idle
  // throws RunEnd, so that the end-of-run files are written and the ports closed. The signal
  // that ended the run (0 when none) is stopSignal().
  static void watchStopSignals();
  static int stopSignal();

  // --- Files ----------------------------------------------------------------------------------
  DosFiles& files() { return files_; }
  // Lists the names matching a wildcard such as "BAKS\*.BK" on the screen at the cursor, in
  // columns of 18 characters ("NAME    .EXT" for DOS-shaped names), as the DOS FILES command does,
  // and ends the line. Throws PlatformError(53) when nothing matches and 76 when the folder is
  // missing.
  void listFiles(std::string_view pattern);
  // Runs the command interpreter and returns when it exits.
  virtual void runCommandInterpreter() = 0;
  // Free memory figures for the status display (bytes): the free memory of the machine as the PC
  // would show it (at most 655360) and the free string space (at most 65535).
  long freeMemoryBytes() const;
  long freeStringSpaceBytes() const;

 protected:
  // Adapter hooks.
  virtual bool acceptsMode(ScreenMode mode) const;
  virtual std::string readDeviceKey() = 0;              // "" when none
  virtual void playTone(float hertz, float ticks) = 0;  // after it is logged
  virtual void playBell() = 0;
  // Sleeps up to limitSeconds of real time or until input arrives on the given file descriptors or
  // the adapter's own event source.
  virtual void sleepForInput(float limitSeconds, const std::vector<int>& fds) = 0;
  // True once the run must end (the window was closed); idle then throws RunEnd.
  virtual bool runEndRequested() { return false; }

 private:
  struct Impl;
  PlatformOptions options_;
  Screen screen_;
  DosFiles files_;
  std::unique_ptr<Impl> impl_;
  void recordTone(const ToneRecord& record);
  std::unique_ptr<class DeviceChannel> openLineService(const std::string& device, int blockSize,
                                                       bool openNow);
  std::vector<ToneRecord> toneLog_;
  float lastKeySeconds_ = 0;
};

// Makes the adapter the options ask for: --headless gives HeadlessPlatform, otherwise the window
// module (velt-sdl.so, loaded now) makes the window. Throws std::runtime_error with a message
// that says what to do when no window can be opened (no display, the module missing).
std::unique_ptr<Platform> makePlatform(const PlatformOptions& options, bool headless);

}  // namespace velt
