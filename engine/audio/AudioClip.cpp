/*
 * Turns raw samples or WAV bytes into immutable 16-bit clips. Bad input is answered with a log
 * line and null before a clip is made, so a clip that exists has 1 or 2 channels, a rate within
 * the limits and at least one whole frame. LoadWav reads a file into memory and hands it to
 * FromWavBytes, while FromSamples and FromFloats share CheckFormat. The private constructor checks
 * nothing and relies on these factories.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace Korvane {
namespace {

// Little-endian, built byte by byte, so p needs no alignment and the host's byte order does not
// matter: 44 AC gives 0xAC44, which is 44100.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by
  // 24 would run into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {}

AudioClip::~AudioClip() {
  // A buffer of 0 means the clip has no device copy to release.
  if (uploaded_.buffer) AudioInternal::ReleaseClipBuffer(uploaded_.device, uploaded_.buffer);
}

bool AudioClip::CheckFormat(const std::string& name, size_t sampleCount, int channels, int frequency) {
  if (channels != 1 && channels != 2) {
    Log::Error("Audio clip '" + name + "': " + std::to_string(channels) + " channels (1 or 2 supported).");
    return false;
  }
  if (frequency < MIN_FREQUENCY || frequency > MAX_FREQUENCY) {
    Log::Error("Audio clip '" + name + "': unsupported sample rate " + std::to_string(frequency) + ".");
    return false;
  }
  // channels is 1 or 2 by now, so the cast cannot wrap. A single sample given as stereo is less
  // than one frame and is refused.
  if (sampleCount < static_cast<size_t>(channels)) {
    Log::Error("Audio clip '" + name + "' has no samples.");
    return false;
  }
  return true;
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::span<const int16_t> interleaved, int channels,
                                    int frequency) {
  if (!CheckFormat(name, interleaved.size(), channels, frequency)) return nullptr;
  // Rounds down to whole frames: 7 stereo samples become 7 - 1 = 6, three frames.
  size_t whole = interleaved.size() - interleaved.size() % static_cast<size_t>(channels);
  std::vector<int16_t> samples(interleaved.begin(), interleaved.begin() + static_cast<std::ptrdiff_t>(whole));
  return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

AudioClipPtr AudioClip::FromFloats(std::string name, std::span<const float> interleaved, int channels, int frequency) {
  if (!CheckFormat(name, interleaved.size(), channels, frequency)) return nullptr;
  size_t whole = interleaved.size() - interleaved.size() % static_cast<size_t>(channels);
  std::vector<int16_t> samples(whole);
  for (size_t i = 0; i < whole; ++i) {
    float v = interleaved[i];
    // Must come before the clamp, whose comparisons would let NaN through to lrint, which has no
    // meaningful integer for it.
    if (!(v == v)) v = 0;  // NaN
    v = std::clamp(v, -1.f, 1.f);
    // The scale is symmetric: 1 gives 32767 and -1 gives -32767, so -32768 does not occur here.
    samples[i] = static_cast<int16_t>(std::lrint(v * 32767.f));
  }
  return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

AudioClipPtr AudioClip::FromWavBytes(std::string name, std::span<const uint8_t> bytes) {
  // Holds name by reference, so name may be moved from only after the last refusal.
  auto refuse = [&](const std::string& why) -> AudioClipPtr {
    Log::Error("Audio clip '" + name + "' is not usable: " + why + ".");
    return nullptr;
  };
  if (bytes.size() > MAX_WAV_BYTES) return refuse("file too large");
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
    return refuse("not a RIFF/WAVE file");

  bool haveFormat = false;
  uint16_t channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
  size_t pos = 12;
  // Chunk sizes come from the file: every one is checked against what is really there.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    size_t size = ReadU32(chunk + 4);
    size_t body = pos + 8;
    // Cannot wrap below zero, because the loop condition guarantees the 8 header bytes.
    size_t available = bytes.size() - body;
    if (Tag(chunk, "fmt ")) {
      // The fields read below end 16 bytes into the chunk body.
      if (size < 16 || size > available) return refuse("damaged format chunk");
      uint16_t format = ReadU16(chunk + 8);
      channels = ReadU16(chunk + 10);
      rate = ReadU32(chunk + 12);
      blockAlign = ReadU16(chunk + 20);
      bits = ReadU16(chunk + 22);
      if (format == WAVE_FORMAT_EXTENSIBLE) {
        if (size < 40) return refuse("damaged extensible format chunk");
        format = ReadU16(chunk + 8 + 24);  // first two bytes of the sub-format GUID
      }
      if (format != WAVE_FORMAT_PCM) return refuse("not PCM");
      haveFormat = true;
    } else if (Tag(chunk, "data")) {
      if (size > available) {
        Log::Warning("Audio clip '" + name + "': data chunk is cut short; using what is there.");
        // A truncated recording still plays up to its end; the partial last frame is dropped by
        // the division below.
        size = available;
      }
      data = chunk + 8;
      dataBytes = size;
      // The search ends at the first data chunk, so a format chunk placed after it is not seen and
      // the file is refused.
      break;
    }
    // An oversized chunk of another kind ends the search without refusing; the checks below judge
    // what was found so far.
    if (size > available) break;
    // Chunks start at even offsets, so an odd size has a padding byte: a body at 20 with size 5
    // leads to 20 + 5 + 1 = 26.
    pos = body + size + (size & 1);
  }
  if (!haveFormat) return refuse("no format chunk");
  if (!data) return refuse("no data chunk");
  if (bits != 16) return refuse(std::to_string(bits) + "-bit samples (16-bit supported)");
  if (channels != 1 && channels != 2) return refuse(std::to_string(channels) + " channels");
  // Leaves 2 for mono or 4 for stereo, which also keeps the division below from dividing by zero.
  if (blockAlign != channels * 2) return refuse("inconsistent block size");
  if (rate < MIN_FREQUENCY || rate > MAX_FREQUENCY) return refuse("unsupported sample rate");
  size_t frames = dataBytes / blockAlign;
  if (frames == 0) return refuse("no samples");
  std::vector<int16_t> samples(frames * channels);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(ReadU16(data + 2 * i));
  return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, static_cast<int>(rate)));
}

AudioClipPtr AudioClip::LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    Log::Error("Audio clip file '" + path + "' cannot be opened.");
    return nullptr;
  }
  // The file was opened at its end, so this position is its size, checked before any memory is
  // reserved.
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > MAX_WAV_BYTES) {
    Log::Error("Audio clip file '" + path + "' is too large or unreadable.");
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  // An empty file skips the read and is refused by FromWavBytes as too short.
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    Log::Error("Audio clip file '" + path + "' cannot be read.");
    return nullptr;
  }
  return FromWavBytes(path, bytes);
}

int AudioClip::Peak() const {
  int peak = 0;
  for (int16_t s : samples_) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // A sample of -32768 has magnitude 32768, one past the promised range.
  return std::min(peak, 32767);
}

}  // namespace Korvane
