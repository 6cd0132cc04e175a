// The window adapter: SDL2 video, keyboard and audio, and the command interpreter in a terminal.
#include "platform/sdl/sdl_platform.h"

#include <cctype>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/framebuffer.h"
#include "platform/screen_geometry.h"
#include "platform/sdl/sdl_keys.h"

namespace velt {
namespace {

constexpr int windowWidthPx = screenWidthPx;
constexpr int windowHeightPx = 480;
constexpr int audioSampleRate = 44100;
constexpr Uint32 frameMs = 16;  // one display frame at 60 Hz

void fillAudio(void* queue, Uint8* stream, int length) {
  static_cast<SquareWaveQueue*>(queue)->fill(reinterpret_cast<std::int16_t*>(stream),
                                             length / static_cast<int>(sizeof(std::int16_t)));
}

// The first program of the list found on the PATH, or "".
std::string findProgram(std::initializer_list<const char*> names) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  for (const char* name : names) {
    if (!name || !*name) continue;
    std::string_view folders(path);
    while (true) {
      const std::size_t colon = folders.find(':');
      std::string candidate(folders.substr(0, colon));
      if (candidate.empty()) candidate = ".";
      candidate += "/";
      candidate += name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
      if (colon == std::string_view::npos) break;
      folders.remove_prefix(colon + 1);
    }
  }
  return {};
}

// Whether the environment names an X or Wayland display.
bool displayNamed() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Why no window opens, in words that tell what to do.
std::string noWindowMessage(const char* why) {
  if (!displayNamed()) {
    return "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run "
           "velt --headless to work without a window";
  }
  return std::string("cannot open a window (") + why +
         "); run velt --headless to work without a window";
}

// Runs the call with the standard error sent to /dev/null: the display and audio libraries print
// their own complaints there when there is no display or no sound device.
template <typename Call>
void withoutStandardError(Call call) {
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) ::dup2(null, 2);
  if (null >= 0) ::close(null);
  call();
  std::fflush(stderr);
  if (saved >= 0) {
    ::dup2(saved, 2);
    ::close(saved);
  }
}

}  // namespace

SdlPlatform::SdlPlatform(PlatformOptions options) : Platform(std::move(options)) {
  // Without a display SDL would fall back to its invisible offscreen driver and the station would
  // run where nobody sees it; a driver asked for by SDL_VIDEODRIVER is still used.
  const char* askedDriver = std::getenv("SDL_VIDEODRIVER");
  const bool driverAsked = askedDriver && *askedDriver;
  if (!driverAsked && !displayNamed()) throw std::runtime_error(noWindowMessage(""));
  // The display libraries that SDL tries in turn print their own complaints; SDL's error says why.
  int started = -1;
  // The stop signals are the program's own (watched before the window opens); SDL's handlers
  // would turn one that comes while the window opens into a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  withoutStandardError([&started] { started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); });
  if (started != 0) throw std::runtime_error(noWindowMessage(SDL_GetError()));
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverAsked && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    throw std::runtime_error(noWindowMessage("no X or Wayland display answered"));
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // A 640 x 350 picture scaled by whole multiples is cheapest on SDL's own software renderer: it
  // starts faster, holds less memory and idles lighter than a GL context (measured under Xvfb and
  // on Mesa). SDL_RENDER_DRIVER in the environment still chooses another.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  // The software renderer's window surface goes straight to the display, not through a GL
  // texture of its own (which would load the whole GL stack for one picture).
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // --scale N, else the size the operator gave the window last time, else 640 x 480.
  const int scale = std::max(1, Platform::options().windowScale);
  openedSize_ = {windowWidthPx * scale, windowHeightPx * scale};
  if (Platform::options().windowScale == 0 && Platform::options().windowSize.width > 0) {
    openedSize_ = Platform::options().windowSize;
  }
  windowedSize_ = openedSize_;
  window_ =
      SDL_CreateWindow("VELT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, openedSize_.width,
                       openedSize_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!window_ || !renderer_) {
    const std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw std::runtime_error(noWindowMessage(why.c_str()));
  }
  SDL_SetWindowMinimumSize(window_, smallestWindowSize.width, smallestWindowSize.height);
  wakeEvent_ = SDL_RegisterEvents(1);
  if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) wakeEvent_ = static_cast<Uint32>(-1);
  if (wakeEvent_ != static_cast<Uint32>(-1)) watcher_ = std::thread([this] { watchDescriptors(); });
  SDL_StartTextInput();

  // The audio device opens at the first wait or the first tone after the first picture, whichever
  // comes first: opening it (the sound server's connection, or ALSA's device scan) would hold
  // the window back. Tones queued before the first picture play when it opens.
  tones_ = std::make_unique<SquareWaveQueue>(audioSampleRate);
}

void SdlPlatform::openAudio() {
  audioTried_ = true;
  withoutStandardError([this] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = audioSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = fillAudio;
    wanted.userdata = tones_.get();
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  });
  if (audio_ != 0) {
    // Tones queued before the device opened play now, in order.
    SDL_PauseAudioDevice(audio_, 0);
  } else {
    // The program runs on without tones; the sound log and WAV file still record them. Without a
    // device the audio subsystem goes at once: its device watch would wake ten times a second
    // for the rest of the run. It goes on a thread of its own, because closing it waits for the
    // watch to wake (up to 0.1 second), which would hold the window still. Nothing else starts
    // or ends a subsystem until the destructor has joined it.
    audioCloser_ = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
    tones_ = std::make_unique<SquareWaveQueue>(audioSampleRate);
    std::fputs("sound off: no audio device\n", stderr);
  }
}

void SdlPlatform::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) noteWindowedSize();
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

void SdlPlatform::noteWindowedSize() {
  if ((SDL_GetWindowFlags(window_) &
       (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) != 0) {
    return;
  }
  SDL_GetWindowSize(window_, &windowedSize_.width, &windowedSize_.height);
}

void SdlPlatform::rememberWindowSize() {
  // As a window the size is what it is now; full screen or maximized, what it was before.
  noteWindowedSize();
  const std::string& file = options().windowSizeFile;
  if (file.empty() || windowedSize_ == openedSize_) return;
  std::string fault;
  if (!writeWindowSize(file, windowedSize_, fault)) {
    std::fprintf(stderr, "velt: the window size is not kept: %s\n", fault.c_str());
  }
}

SdlPlatform::~SdlPlatform() {
  // A size the operator gave the window (not the full screen) opens the next run's window.
  pumpEvents();
  rememberWindowSize();
  if (watcher_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(watchMutex_);
      stopWatcher_ = true;
    }
    watchRequest_.notify_one();
    const char stop = 1;
    while (::write(wakePipe_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    watcher_.join();
  }
  if (wakePipe_[0] >= 0) ::close(wakePipe_[0]);
  if (wakePipe_[1] >= 0) ::close(wakePipe_[1]);
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  if (audioCloser_.joinable()) audioCloser_.join();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // The audio subsystem is left to the end of the process: ALSA's device-watching thread sleeps
  // in steps of 0.1 second and scans the devices once more before it can be joined, which would
  // hold the program's end back by that much. The device itself is closed above.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!audioTried_) SDL_Quit();
}

bool SdlPlatform::uploadChangedRows() {
  const Framebuffer& pixels = screen().pixels();
  const int width = pixels.width(), height = pixels.height();
  bool whole = redraw_;
  if (!texture_ || textureWidth_ != width || textureHeight_ != height) {
    if (texture_) SDL_DestroyTexture(texture_);
    textureWidth_ = width;
    textureHeight_ = height;
    // Without an alpha channel and without blending, the scaled copy into the window is a plain
    // copy of pixels (a texture with alpha would be blended pixel by pixel on every frame).
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    whole = true;
  }
  if (shown_.size() != pixels.data().size()) {
    shown_.assign(pixels.data().size(), 0);
    whole = true;
  }
  // Nothing drawn since the last frame: nothing to compare.
  if (!whole && pixels.changes() == shownChanges_) return false;
  // The band of rows that changed since the last frame; only it is converted and uploaded.
  const auto rowBytes = static_cast<std::size_t>(width);
  int first = 0, last = height - 1;
  if (!whole) {
    while (first < height &&
           std::memcmp(pixels.rowPixels(first), shown_.data() + first * rowBytes, rowBytes) == 0) {
      ++first;
    }
    if (first == height) {
      shownChanges_ = pixels.changes();
      return false;
    }
    while (last > first &&
           std::memcmp(pixels.rowPixels(last), shown_.data() + last * rowBytes, rowBytes) == 0) {
      --last;
    }
  }
  const SDL_Rect band{0, first, width, last - first + 1};
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &band, &locked, &pitch) != 0) return false;
  for (int y = first; y <= last; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) + (y - first) * pitch);
    const std::uint8_t* source = pixels.rowPixels(y);
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | egaPalette[source[x] & 15];
    std::memcpy(shown_.data() + y * rowBytes, source, rowBytes);
  }
  SDL_UnlockTexture(texture_);
  shownChanges_ = pixels.changes();
  return true;
}

void SdlPlatform::present() {
  // Called after every change of the screen, so once a received line or more: nothing but the
  // clock is asked until the display frame is over.
  const Uint32 now = SDL_GetTicks();
  if (!redraw_ && now - lastPresentMs_ < frameMs) {
    framePending_ = true;
    return;
  }
  pumpEventsOncePerMs();
  // A port whose device has gone stays visible in the title until it is back.
  std::string title = titleText();
  if (title != title_) {
    title_ = std::move(title);
    SDL_SetWindowTitle(window_, title_.c_str());
  }
  framePending_ = false;
  lastPresentMs_ = now;
  const bool wholeWindow = redraw_;
  if (!uploadChangedRows() && !wholeWindow) return;
  redraw_ = false;

  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  // The largest 4:3 area in whole multiples of 640 x 480; a smaller window gets what fits.
  const int whole = std::min(outputWidth / windowWidthPx, outputHeight / windowHeightPx);
  SDL_Rect target;
  if (whole >= 1) {
    target.w = windowWidthPx * whole;
    target.h = windowHeightPx * whole;
  } else {
    target.w = std::min(outputWidth, outputHeight * 4 / 3);
    target.h = target.w * 3 / 4;
  }
  target.x = (outputWidth - target.w) / 2;
  target.y = (outputHeight - target.h) / 2;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  // The first picture is shown: now the audio device may take its time, when tones wait for it.
  pictureShown_ = true;
  if (!audioTried_ && tones_->busy()) openAudio();
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        redraw_ = true;
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) noteWindowedSize();
      break;
    case SDL_KEYDOWN: {
      flushPendingRightAlt();
      const Uint16 modifiers = event.key.keysym.mod;
      // F11 belongs to the window: full screen and back. The station never sees it.
      if (event.key.keysym.sym == SDLK_F11 &&
          (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT)) == 0) {
        if (event.key.repeat == 0) toggleFullScreen();
        dropTypedText_ = true;
        break;
      }
      std::string text = sdlKeyText(event.key.keysym.sym, modifiers);
      const bool rightAltOnly =
          (modifiers & KMOD_RALT) != 0 && (modifiers & (KMOD_LALT | KMOD_CTRL)) == 0;
      if (rightAltOnly) {
        // Decided by the text input that follows (AltGr) or its absence (Alt).
        pendingRightAlt_ = std::move(text);
        pendingRightAltKey_ = event.key.keysym.sym;
        dropTypedText_ = false;
        break;
      }
      dropTypedText_ = !text.empty() || (modifiers & (KMOD_CTRL | KMOD_ALT)) != 0;
      if (!text.empty()) keys_.push_back(std::move(text));
      break;
    }
    case SDL_TEXTINPUT: {
      if (!pendingRightAlt_.empty()) {
        const std::string typed = sdlTypedText(event.text.text);
        // Right Alt that types the key's own character is plain Alt (as on US layouts).
        const bool plainCharacter = typed.size() == 1 && pendingRightAltKey_ < 128 &&
                                    std::tolower(static_cast<unsigned char>(typed[0])) ==
                                        static_cast<int>(pendingRightAltKey_);
        if (plainCharacter) {
          flushPendingRightAlt();
        } else {
          pendingRightAlt_.clear();
          for (char c : typed) keys_.emplace_back(1, c);
        }
        dropTypedText_ = true;
        break;
      }
      if (dropTypedText_) break;
      const std::string typed = sdlTypedText(event.text.text);
      for (char c : typed) keys_.emplace_back(1, c);
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::flushPendingRightAlt() {
  if (pendingRightAlt_.empty()) return;
  keys_.push_back(std::move(pendingRightAlt_));
  pendingRightAlt_.clear();
}

void SdlPlatform::pumpEvents() {
  lastPumpMs_ = SDL_GetTicks();
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
  // A key press and its typed text arrive together; without text the press was an Alt key.
  flushPendingRightAlt();
}

void SdlPlatform::pumpEventsOncePerMs() {
  if (SDL_GetTicks() != lastPumpMs_) pumpEvents();
}

std::string SdlPlatform::readDeviceKey() {
  // The window's events are fetched at most once a millisecond: a busy channel runs many passes
  // a millisecond, and each fetch asks the display server.
  if (keys_.empty()) pumpEventsOncePerMs();
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void SdlPlatform::playTone(float hertz, float ticks) {
  if (!audioTried_ && pictureShown_) openAudio();
  if (audioTried_ && audio_ == 0) return;
  tones_->push(hertz, ticks);
}

void SdlPlatform::playBell() {
  if (!audioTried_ && pictureShown_) openAudio();
  if (audioTried_ && audio_ == 0) return;
  tones_->push(bellHertz, bellTicks);
}

void SdlPlatform::sleepForInput(float limitSeconds, const std::vector<int>& fds) {
  if (!audioTried_) openAudio();
  pumpEventsOncePerMs();
  if (!keys_.empty() || closed_ || redraw_) return;
  // A frame held back waits at most to the end of its display frame.
  if (framePending_) {
    const Uint32 sinceFrame = SDL_GetTicks() - lastPresentMs_;
    const float untilFrame = sinceFrame >= frameMs ? 0 : (frameMs - sinceFrame) / 1000.0f;
    limitSeconds = std::min(limitSeconds, untilFrame);
  }
  const Uint32 start = SDL_GetTicks();
  const auto limitMs = static_cast<Uint32>(std::lround(std::max(limitSeconds, 0.0f) * 1000.0f));
  // The watcher thread polls the serial descriptors meanwhile and wakes the event wait with an
  // event of its own, so the program sleeps in one place whatever arrives first.
  const bool watch = !fds.empty() && watcher_.joinable();
  if (watch) {
    {
      std::lock_guard<std::mutex> lock(watchMutex_);
      watchedFds_ = fds;
      watching_ = true;
    }
    watchRequest_.notify_one();
  }
  while (keys_.empty() && !closed_ && !redraw_) {
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent >= limitMs) break;
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, static_cast<int>(limitMs - spent))) break;
    if (event.type == wakeEvent_) break;
    handleEvent(event);
  }
  if (watch) {
    bool stillPolling;
    {
      std::lock_guard<std::mutex> lock(watchMutex_);
      stillPolling = watching_;
      watching_ = false;
    }
    // The watcher still polls for this wait: its poll is interrupted, and it waits for the next.
    if (stillPolling) {
      const char stop = 1;
      while (::write(wakePipe_[1], &stop, 1) < 0 && errno == EINTR) {
      }
    }
  }
}

void SdlPlatform::watchDescriptors() {
  std::vector<pollfd> polled;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(watchMutex_);
      watchRequest_.wait(lock, [this] { return watching_ || stopWatcher_; });
      if (stopWatcher_) return;
      polled.clear();
      for (int fd : watchedFds_) polled.push_back({fd, POLLIN, 0});
    }
    polled.push_back({wakePipe_[0], POLLIN, 0});
    int ready;
    do {
      ready = ::poll(polled.data(), polled.size(), -1);
    } while (ready < 0 && errno == EINTR);
    if (polled.back().revents != 0) {
      char drained[16];
      while (::read(wakePipe_[0], drained, sizeof drained) > 0) {
      }
    }
    bool input = false;
    for (std::size_t i = 0; i + 1 < polled.size(); ++i) input = input || polled[i].revents != 0;
    std::lock_guard<std::mutex> lock(watchMutex_);
    if (stopWatcher_) return;
    if (input && watching_) {
      // One wake event per wait: the main thread reads the input before it waits again.
      watching_ = false;
      SDL_Event wake{};
      wake.type = wakeEvent_;
      SDL_PushEvent(&wake);
    }
  }
}

void SdlPlatform::runCommandInterpreter() {
  const char* shellVariable = std::getenv("SHELL");
  const std::string shell = shellVariable && *shellVariable ? shellVariable : "/bin/sh";
  const bool graphical = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const std::string terminal =
      graphical ? findProgram({std::getenv("TERMINAL"), "x-terminal-emulator", "xterm"}) : "";
  if (terminal.empty() && !::isatty(STDIN_FILENO)) return;

  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    if (::chdir(options().homeDirectory.c_str()) != 0) _exit(127);
    if (!terminal.empty()) {
      ::execl(terminal.c_str(), terminal.c_str(), "-e", shell.c_str(), static_cast<char*>(nullptr));
    } else {
      ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  // The window stays alive while the command interpreter runs; what is typed into it is dropped.
  while (true) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100)) handleEvent(event);
    present();
  }
  keys_.clear();
}

}  // namespace velt
