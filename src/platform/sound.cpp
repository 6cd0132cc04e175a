// The sound-log line and the square-wave synthesizer of the tone queue.
#include "platform/sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/platform.h"
#include "platform/platform_error.h"

namespace velt {

std::string soundLogLine(const ToneRecord& tone) {
  char line[96];
  std::snprintf(line, sizeof line, "%.3f %g %g\n", static_cast<double>(tone.atSeconds),
                static_cast<double>(tone.hertz), static_cast<double>(tone.ticks));
  return line;
}

namespace {

// A WAV data chunk holds at most 4 GiB; a run longer than that (about 27 hours at 22050 samples a
// second) is cut there.
constexpr double largestWavSamples = (4294967295.0 - 44) / 2;

void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void writeWavHeader(std::ofstream& out, std::uint32_t sampleCount, int sampleRate) {
  const std::uint32_t dataBytes = sampleCount * 2;
  out.write("RIFF", 4);
  putLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLittleEndian(out, 16, 4);  // the format chunk's size
  putLittleEndian(out, 1, 2);   // PCM
  putLittleEndian(out, 1, 2);   // mono
  putLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
  putLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes a second
  putLittleEndian(out, 2, 2);                                           // bytes a sample
  putLittleEndian(out, 16, 2);                                          // bits a sample
  out.write("data", 4);
  putLittleEndian(out, dataBytes, 4);
}

// Streams samples to the file in blocks, so that a long run needs no more memory than a short one.
class WavSampleWriter {
 public:
  explicit WavSampleWriter(std::ofstream& out) : out_(out) {}
  ~WavSampleWriter() { flush(); }
  void put(std::int16_t sample) {
    const auto bits = static_cast<std::uint16_t>(sample);
    block_[used_++] = static_cast<char>(bits & 0xFF);
    block_[used_++] = static_cast<char>(bits >> 8);
    if (used_ == block_.size()) flush();
  }
  void flush() {
    out_.write(block_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  std::ofstream& out_;
  std::array<char, 8192> block_{};
  std::size_t used_ = 0;
};

}  // namespace

void writeSoundWav(const std::vector<ToneRecord>& tones, double endSeconds, const std::string& path,
                   int sampleRate) {
  // Where each tone starts and how long it lasts, in samples, as the queue plays them.
  struct Placed {
    float hertz;
    double start, length;
  };
  std::vector<Placed> placed;
  placed.reserve(tones.size());
  double end = 0;
  for (const ToneRecord& tone : tones) {
    const bool bell = tone.hertz == 0;
    const double ticks = bell ? bellTicks : std::max(0.0f, tone.ticks);
    const double start =
        std::max(end, std::floor(static_cast<double>(tone.atSeconds) * sampleRate));
    const double length = std::round(ticks / ticksPerSecond * sampleRate);
    placed.push_back({bell ? bellHertz : tone.hertz, start, length});
    end = start + length;
  }
  const double total =
      std::min(largestWavSamples, std::max(end, std::ceil(endSeconds * sampleRate)));
  const auto sampleCount = static_cast<std::uint32_t>(total);

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw PlatformError(dosError::pathNotFound, "cannot write " + path);
  writeWavHeader(out, sampleCount, sampleRate);
  SquareWaveQueue queue(sampleRate);
  {
    WavSampleWriter writer(out);
    std::array<std::int16_t, 4096> chunk{};
    double at = 0;
    std::size_t next = 0;
    while (at < total) {
      // Queue every tone that has started by now; between tones the queue plays silence.
      while (next < placed.size() && placed[next].start <= at) {
        queue.push(placed[next].hertz,
                   static_cast<float>(placed[next].length / sampleRate * ticksPerSecond));
        ++next;
      }
      double until = total;
      if (next < placed.size()) until = std::min(until, placed[next].start);
      const int count = static_cast<int>(std::min<double>(chunk.size(), until - at));
      queue.fill(chunk.data(), count);
      for (int i = 0; i < count; ++i) writer.put(chunk[i]);
      at += count;
    }
  }
  if (!out) throw PlatformError(dosError::pathNotFound, "cannot write " + path);
}

void SquareWaveQueue::push(float hertz, float ticks) {
  const long samples = std::lround(static_cast<double>(ticks) / ticksPerSecond * sampleRate_);
  if (samples <= 0) return;
  std::lock_guard lock(mutex_);
  tones_.push_back({hertz, samples});
}

void SquareWaveQueue::fill(std::int16_t* samples, int count) {
  std::lock_guard lock(mutex_);
  int at = 0;
  while (at < count) {
    if (tones_.empty()) {
      for (; at < count; ++at) samples[at] = 0;
      break;
    }
    Tone& tone = tones_.front();
    const bool audible = tone.hertz >= 20 && tone.hertz < silenceHertz;
    const double step = audible ? tone.hertz / static_cast<double>(sampleRate_) : 0;
    while (at < count && tone.samplesLeft > 0) {
      if (audible) {
        samples[at] = phase_ < 0.5 ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
        phase_ += step;
        phase_ -= std::floor(phase_);
      } else {
        samples[at] = 0;
      }
      ++at;
      --tone.samplesLeft;
    }
    if (tone.samplesLeft <= 0) tones_.pop_front();
  }
}

bool SquareWaveQueue::busy() const {
  std::lock_guard lock(mutex_);
  return !tones_.empty();
}

}  // namespace velt
