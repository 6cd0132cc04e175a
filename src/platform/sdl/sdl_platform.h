// The window adapter: an SDL2 window showing the framebuffer at 4:3, the keyboard, the tone queue
// on the audio device, and the command interpreter in a terminal.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/window_size.h"

namespace velt {

class SdlPlatform : public Platform {
 public:
  // Opens the window (640 x 480 to start, resizable) and the audio device (without sound when
  // there is none). Throws std::runtime_error when no window can be opened.
  explicit SdlPlatform(PlatformOptions options);
  ~SdlPlatform() override;

  // Draws the framebuffer into the window when it has changed (or the window needs it): the
  // largest 4:3 area that fits, at whole multiples of 640 x 480 where the window allows, nearest
  // pixels, black around it. At most once per display frame (1/60 s): a change made within the
  // frame is shown at its end, when the program next waits.
  void present() override;
  // Runs $SHELL in a terminal emulator, or in the terminal that started the program when there is
  // no X terminal, and returns when it exits; the window stays responsive meanwhile.
  void runCommandInterpreter() override;
  bool showsWindow() const override { return true; }

 protected:
  std::string readDeviceKey() override;
  void playTone(float hertz, float ticks) override;
  void playBell() override;
  void sleepForInput(float limitSeconds, const std::vector<int>& fds) override;
  bool runEndRequested() override { return closed_; }

 private:
  // Converts the framebuffer rows that differ from what was last shown and uploads them; false
  // when nothing changed.
  bool uploadChangedRows();
  void handleEvent(const SDL_Event& event);
  void pumpEvents();
  // pumpEvents, unless it ran within this millisecond (each fetch asks the display server).
  void pumpEventsOncePerMs();
  void flushPendingRightAlt();
  // F11: the window fills the screen, or is a window again.
  void toggleFullScreen();
  // The window's size while it is neither full screen nor maximized, as the operator left it.
  void noteWindowedSize();
  // Keeps that size for the next run when it differs from the size the window opened at.
  void rememberWindowSize();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  WindowSize openedSize_;            // the size the window opened at
  WindowSize windowedSize_;          // its size as a window (not full screen), as last seen
  std::vector<std::uint8_t> shown_;  // the framebuffer as last presented
  std::uint64_t shownChanges_ = 0;   // its count of changes then
  std::string title_ = "VELT";       // the window title as last set
  bool redraw_ = true;
  // Frames are presented at most once per display frame; a change within a frame waits for the
  // frame's end (framePending_), and the sleep is cut short for it.
  Uint32 lastPresentMs_ = 0;
  Uint32 lastPumpMs_ = 0;  // when the window's events were last fetched
  bool framePending_ = false;
  bool closed_ = false;
  bool dropTypedText_ = false;  // the key press just handled had Alt or Ctrl: its text is not typed
  std::deque<std::string> keys_;
  // A right-Alt key press waiting for its typed text: on layouts where right Alt is AltGr the
  // press types a character ("@", "\\", "{") and is not an Alt key.
  std::string pendingRightAlt_;
  SDL_Keycode pendingRightAltKey_ = 0;
  // One watcher thread for the whole run polls the serial descriptors while the main thread waits
  // for events, and pushes wakeEvent_ when one has input; the pipe interrupts its poll.
  void watchDescriptors();
  Uint32 wakeEvent_ = static_cast<Uint32>(-1);  // pushed when a serial descriptor has input
  int wakePipe_[2] = {-1, -1};                  // interrupts the watcher's poll
  std::thread watcher_;
  std::mutex watchMutex_;
  std::condition_variable watchRequest_;
  std::vector<int> watchedFds_;  // what the waiting main thread wants watched
  bool watching_ = false;        // the main thread waits and wants a wake event on input
  bool stopWatcher_ = false;
  // Opens the audio device (at the first wait); without one the run goes on silently.
  void openAudio();
  bool audioTried_ = false;
  // Closes the audio subsystem when no device opened (see openAudio).
  std::thread audioCloser_;
  bool pictureShown_ = false;  // the first frame has been presented
  SDL_AudioDeviceID audio_ = 0;
  std::unique_ptr<SquareWaveQueue> tones_;
};

}  // namespace velt
