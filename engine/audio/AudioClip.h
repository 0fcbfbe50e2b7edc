// Sound clips: 16-bit PCM, mono or stereo, made in code from samples (the game's synthesiser fills
// them) or read from WAV bytes. Clips are shared, immutable assets; sources hold them by pointer.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Korvane {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int MIN_FREQUENCY = 8000;
  static constexpr int MAX_FREQUENCY = 192000;
  static constexpr size_t MAX_WAV_BYTES = 64u << 20;

  // Interleaved samples (L, R, L, R, ... for stereo). A trailing partial frame is dropped.
  // Returns null (with a log line) for no samples, a channel count other than 1 or 2, or a
  // frequency outside 8 kHz..192 kHz.
  static AudioClipPtr FromSamples(std::string name, std::span<const int16_t> interleaved, int channels, int frequency);
  // Floats in -1..1, clipped to the range before conversion.
  static AudioClipPtr FromFloats(std::string name, std::span<const float> interleaved, int channels, int frequency);
  // A RIFF/WAVE file with 16-bit PCM; anything else is refused with a log line and null.
  static AudioClipPtr FromWavBytes(std::string name, std::span<const uint8_t> bytes);
  static AudioClipPtr LoadWav(const std::string& path);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  int64_t FrameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
  float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(frequency_); }
  std::span<const int16_t> Samples() const { return samples_; }
  // Peak absolute sample value, 0..32767; handy for checking generated sounds.
  int Peak() const;

  // The audio backend's copy of the samples; owned by whichever device uploaded it.
  struct DeviceCopy {
    uint32_t buffer = 0;
    uint64_t device = 0;
  };
  DeviceCopy& Uploaded() const { return uploaded_; }

 private:
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);
  static bool CheckFormat(const std::string& name, size_t sampleCount, int channels, int frequency);

  std::string name_;
  std::vector<int16_t> samples_;
  int channels_;
  int frequency_;
  mutable DeviceCopy uploaded_;
};

}  // namespace Korvane
