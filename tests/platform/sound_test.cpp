// Tests of the sound file: the run's tones as the speaker sounded them, in a WAV file.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/platform_error.h"
#include "temp_folder.h"

namespace velt {
namespace {

std::uint32_t little(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

struct Wav {
  std::uint32_t rate = 0, channels = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

Wav readWav(const std::string& bytes) {
  Wav wav;
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(little(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(little(bytes, 20, 2), 1u);  // PCM
  wav.channels = little(bytes, 22, 2);
  wav.rate = little(bytes, 24, 4);
  wav.bits = little(bytes, 34, 2);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(little(bytes, 40, 4), bytes.size() - 44);
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    wav.samples.push_back(static_cast<std::int16_t>(little(bytes, at, 2)));
  }
  return wav;
}

// The number of sign changes in samples [from, to): two for every wave of a square tone.
int crossings(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int count = 0;
  for (std::size_t i = from + 1; i < to && i < samples.size(); ++i) {
    if ((samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 && samples[i - 1] != 0) {
      ++count;
    }
  }
  return count;
}

bool silent(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < samples.size(); ++i) {
    if (samples[i] != 0) return false;
  }
  return true;
}

TEST(SoundWav, TonesQueuedTogetherFollowEachOtherAndTheTimeBetweenIsSilence) {
  test::TempFolder folder;
  // 1 s of 1000 Hz and 1 s of silence queued at 0, 1 s of 500 Hz at 3 s, the bell at 5 s.
  const std::vector<ToneRecord> tones = {
      {0, 1000, 18.2f}, {0, 20000, 18.2f}, {3, 500, 18.2f}, {5, 0, 0}};
  writeSoundWav(tones, 6, folder / "run.wav", 8000);
  const Wav wav = readWav(folder.read("run.wav"));
  EXPECT_EQ(wav.rate, 8000u);
  EXPECT_EQ(wav.channels, 1u);
  EXPECT_EQ(wav.bits, 16u);
  ASSERT_EQ(wav.samples.size(), 6u * 8000);
  EXPECT_NEAR(crossings(wav.samples, 0, 8000), 2000, 2);
  EXPECT_TRUE(silent(wav.samples, 8000, 24000));
  EXPECT_NEAR(crossings(wav.samples, 24000, 32000), 1000, 2);
  EXPECT_TRUE(silent(wav.samples, 32000, 40000));
  // The bell: 800 Hz for a quarter of a second.
  EXPECT_NEAR(crossings(wav.samples, 40000, 42000), 400, 2);
  EXPECT_TRUE(silent(wav.samples, 42001, 48000));
}

TEST(SoundWav, ATimeLaterThanTheQueueStartsRightAfterTheToneBefore) {
  test::TempFolder folder;
  // The second tone is queued while the first still sounds: it waits for it, and the file runs
  // past the end of the run to the end of the last tone.
  const std::vector<ToneRecord> tones = {{0, 1000, 18.2f}, {0.5f, 2000, 18.2f}};
  writeSoundWav(tones, 1, folder / "run.wav", 8000);
  const Wav wav = readWav(folder.read("run.wav"));
  ASSERT_EQ(wav.samples.size(), 16000u);
  EXPECT_NEAR(crossings(wav.samples, 0, 8000), 2000, 2);
  EXPECT_NEAR(crossings(wav.samples, 8000, 16000), 4000, 2);
}

TEST(SoundWav, TheRunWritesItsSoundFileWhenItEndsAndRefusesAFileItCannotCreate) {
  test::TempFolder folder;
  PlatformOptions options;
  options.virtualClockStart = "2024-03-09 12:00:00";
  options.com1Device = options.com2Device = "none";
  options.soundWavPath = folder / "run.wav";
  HeadlessPlatform platform(options);
  platform.tone(800, 18.2f);
  platform.idle(2);
  platform.writeEndOfRunFiles();
  const Wav wav = readWav(folder.read("run.wav"));
  EXPECT_EQ(wav.rate, static_cast<std::uint32_t>(soundWavSampleRate));
  EXPECT_EQ(wav.samples.size(), 2u * soundWavSampleRate);

  options.soundWavPath = folder / "no-such-folder/run.wav";
  EXPECT_THROW(HeadlessPlatform{options}, std::invalid_argument);
}

}  // namespace
}  // namespace velt
