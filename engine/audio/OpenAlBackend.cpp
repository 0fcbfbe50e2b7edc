// OpenAL Soft voices: one AL source per voice, made when the device opens. Clip samples are
// uploaded to an AL buffer the first time a clip plays on a device. The loopback device mixes into
// memory only when asked, so the frame clock paces it: deterministic, and it needs no sound card.
// OpenAL is right-handed (-z forward); the world is left-handed (+z forward), so z flips here.
#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL has no extension header and no loopback device; the backend only needs the
// render call's type.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#else
#include <AL/alext.h>
#include <AL/efx.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace Korvane::AudioInternal {
namespace {

class OpenAlBackend;
OpenAlBackend* liveBackend = nullptr;
uint64_t nextDeviceId = 1;

constexpr float MAX_PITCH = 10.f;
constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_GAIN = 8.f;

class OpenAlBackend final : public Backend {
 public:
  static std::unique_ptr<OpenAlBackend> Open(ALCdevice* device, const ALCint* attributes, int voices, bool loopback,
                                             int frequency, LPALCRENDERSAMPLESSOFT render) {
    if (liveBackend) {
      Log::Warning("An OpenAL device is already open; only one audio system can use OpenAL at a time.");
      alcCloseDevice(device);
      return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
      if (context) alcDestroyContext(context);
      alcCloseDevice(device);
      return nullptr;
    }
    auto b = std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, loopback, frequency, render));
    alGetError();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (int i = 0; i < voices; ++i) {
      ALuint src = 0;
      alGenSources(1, &src);
      if (alGetError() != AL_NO_ERROR) break;
      alSourcef(src, AL_MAX_GAIN, MAX_GAIN);
      // Some implementations (the browser's) refuse a gain limit above 1: the voice still works, and
      // the refusal must not read as a failed voice on the next check.
      alGetError();
      Voice v;
      v.source = src;
      b->voices_.push_back(v);
    }
    if (b->voices_.empty()) return nullptr;
    if (loopback) b->output_.resize(static_cast<size_t>(b->FramesCapacity()) * 2);
    liveBackend = b.get();
    return b;
  }

  ~OpenAlBackend() override {
    for (Voice& v : voices_) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    if (liveBackend == this) liveBackend = nullptr;
  }

  uint64_t Id() const { return id_; }

  void Release(uint32_t buffer) {
    auto it = std::find(buffers_.begin(), buffers_.end(), buffer);
    if (it == buffers_.end()) return;
    buffers_.erase(it);
    alDeleteBuffers(1, &buffer);
  }

  int VoiceCount() const override { return static_cast<int>(voices_.size()); }

  void Start(int voice, const AudioClip& clip, const VoiceParams& params) override {
    Voice& v = voices_[static_cast<size_t>(voice)];
    ALuint buffer = BufferFor(clip);
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    v.sent = false;
    SetParams(voice, params);
    alSourcePlay(v.source);
  }
  void Pause(int voice) override { alSourcePause(voices_[static_cast<size_t>(voice)].source); }
  void Resume(int voice) override { alSourcePlay(voices_[static_cast<size_t>(voice)].source); }
  void Stop(int voice) override {
    Voice& v = voices_[static_cast<size_t>(voice)];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
  }
  bool Finished(int voice) override {
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[static_cast<size_t>(voice)].source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
  }
  float Offset(int voice) override {
    ALfloat seconds = 0;
    alGetSourcef(voices_[static_cast<size_t>(voice)].source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void SetParams(int voice, const VoiceParams& p) override {
    Voice& v = voices_[static_cast<size_t>(voice)];
    ALuint s = v.source;
    float gain = std::clamp(p.gain, 0.f, MAX_GAIN);
    float pitch = std::clamp(p.pitch, MIN_PITCH, MAX_PITCH);
    // Only changes reach the driver: most voices keep their values from frame to frame.
    if (!v.sent || gain != v.last.gain) alSourcef(s, AL_GAIN, gain);
    if (!v.sent || pitch != v.last.pitch) alSourcef(s, AL_PITCH, pitch);
    if (!v.sent || p.loop != v.last.loop) alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (!v.sent || p.spatial != v.last.spatial) {
      alSourcei(s, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
      if (!p.spatial) alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
    }
    if (p.spatial && (!v.sent || !v.last.spatial || p.position != v.last.position))
      alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    if (!v.sent || p.minDistance != v.last.minDistance) alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance);
    if (!v.sent || p.maxDistance != v.last.maxDistance) alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
    v.last = p;
    v.last.gain = gain;
    v.last.pitch = pitch;
    v.sent = true;
  }

  void SetListener(const Vector3& position, const Quaternion& rotation) override {
    Vector3 f = rotation * Vector3(0, 0, 1);
    Vector3 u = rotation * Vector3(0, 1, 0);
    ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void Advance(float seconds) override {
    if (!loopback_) return;
    double frames = static_cast<double>(seconds) * frequency_ + carry_;
    int n = static_cast<int>(std::floor(frames));
    carry_ = frames - n;
    n = std::clamp(n, 0, FramesCapacity());
    rendered_ = n;
    if (n > 0) render_(device_, output_.data(), n);
  }

  std::span<const float> LastOutput() const override {
    return std::span<const float>(output_.data(), static_cast<size_t>(rendered_) * 2);
  }
  int OutputFrequency() const override { return loopback_ ? frequency_ : 0; }

 private:
  struct Voice {
    ALuint source = 0;
    VoiceParams last;
    bool sent = false;
  };

  OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback, int frequency, LPALCRENDERSAMPLESSOFT render)
      : device_(device), context_(context), render_(render), id_(nextDeviceId++), frequency_(frequency),
        loopback_(loopback) {
    voices_.reserve(256);
  }

  int FramesCapacity() const { return static_cast<int>(std::ceil(Time::MAX_FRAME_STEP * frequency_)) + 16; }

  ALuint BufferFor(const AudioClip& clip) {
    AudioClip::DeviceCopy& copy = clip.Uploaded();
    if (copy.buffer && copy.device == id_) return copy.buffer;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    auto samples = clip.Samples();
    alBufferData(buffer, clip.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
      Log::Error("Audio clip '" + clip.Name() + "' could not be uploaded to the sound device.");
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_.push_back(buffer);
    copy.buffer = buffer;
    copy.device = id_;
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  LPALCRENDERSAMPLESSOFT render_;
  uint64_t id_;
  int frequency_;
  bool loopback_;
  double carry_ = 0;
  int rendered_ = 0;
  std::vector<Voice> voices_;
  std::vector<ALuint> buffers_;
  std::vector<float> output_;
};

}  // namespace

std::unique_ptr<Backend> MakeDeviceBackend(int voices) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  const ALCchar* label = alcGetString(device, ALC_DEVICE_SPECIFIER);
  std::string name = label ? label : "default";
#ifdef __EMSCRIPTEN__
  const ALCint* attributes = nullptr;  // the browser's mixer has no limiter switch
#else
  // The limiter keeps a pile-up of loud sounds (several crashes in one frame) from clipping. Nothing
  // here uses effect slots, so the voices get no auxiliary sends: their state is most of the context's
  // memory (the voices are made at context creation, whatever plays).
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, ALC_MAX_AUXILIARY_SENDS, 0, 0};
#endif
  auto b = OpenAlBackend::Open(device, attributes, voices, false, 0, nullptr);
  if (b) Log::Info("Sound device opened: " + name);
  return b;
}

std::unique_ptr<Backend> MakeLoopbackBackend(int voices, int frequency, bool limiter) {
#ifdef __EMSCRIPTEN__
  (void)voices;
  (void)frequency;
  (void)limiter;
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) return nullptr;
  frequency = std::clamp(frequency, AudioClip::MIN_FREQUENCY, AudioClip::MAX_FREQUENCY);
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  if (!supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return nullptr;
  }
  // Float output, by default without the limiter: integer output would be dithered and delayed by
  // the limiter's look-ahead, and tests read this output sample by sample. With the limiter it
  // gives what the device plays.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, frequency, ALC_OUTPUT_LIMITER_SOFT, limiter ? ALC_TRUE : ALC_FALSE, 0};
  return OpenAlBackend::Open(device, attributes, voices, true, frequency, render);
#endif
}

void ReleaseClipBuffer(uint64_t device, uint32_t buffer) {
  if (liveBackend && liveBackend->Id() == device) liveBackend->Release(buffer);
}

}  // namespace Korvane::AudioInternal
