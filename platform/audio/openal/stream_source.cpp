// Stream sources: one OpenAL source each, fed by its owner from queued buffers. They hold the
// device weakly and do nothing once it has closed.
#include "platform/audio/openal/core.h"

namespace {

class TOpenALStreamSource : public TStreamSource {
public:
  // Every spatial setting is fixed here: a zero direction makes the source radiate the same way in
  // every direction, and a rolloff factor of 0 keeps distance from lowering its gain, so the
  // listener-relative origin is heard as is.
  TOpenALStreamSource(const TALCorePtr& owner, ALuint id) : core_(owner), id_(id) {
    alSource3f(id_, AL_POSITION, 0, 0, 0);
    alSource3f(id_, AL_VELOCITY, 0, 0, 0);
    alSource3f(id_, AL_DIRECTION, 0, 0, 0);
    alSourcef(id_, AL_ROLLOFF_FACTOR, 0);
    alSourcei(id_, AL_SOURCE_RELATIVE, AL_TRUE);
  }
  // Once the device has closed, the source and buffer names belong to a context that is gone, so
  // nothing is handed back to OpenAL.
  ~TOpenALStreamSource() override {
    if (!Live()) return;
    // Buffers still queued cannot be deleted: the source goes first.
    alDeleteSources(1, &id_);
    if (!buffers_.empty()) {
      alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    }
  }

  bool Live() const override { return !core_.expired(); }

  // Every slot is zeroed first, so a refused or failed call leaves 0 in each. Clearing the error
  // state beforehand means the check below reflects only this alGenBuffers. For example, count 3
  // appends three names to buffers_ for the destructor.
  void GenBuffers(int count, uint32_t* buffers) override {
    for (int i = 0; i < count; ++i) buffers[i] = 0;
    if (!Live() || count <= 0) return;
    std::vector<ALuint> made(static_cast<size_t>(count), 0);
    alGetError();
    alGenBuffers(count, made.data());
    if (alGetError() != AL_NO_ERROR) return;
    buffers_.insert(buffers_.end(), made.begin(), made.end());
    for (int i = 0; i < count; ++i) buffers[i] = made[static_cast<size_t>(i)];
  }

  void BufferPcm(uint32_t buffer, int channels, int bits, const void* data, int bytes,
                 int rate) override {
    // A format of 0 marks a shape that is not read: channels 2 with bits 16 gives
    // AL_FORMAT_STEREO16, while channels 3 or bits 24 stays 0 and the buffer keeps its contents.
    ALenum format = 0;
    if (channels == 1) format = bits == 8 ? AL_FORMAT_MONO8 : bits == 16 ? AL_FORMAT_MONO16 : 0;
    if (channels == 2) {
      format = bits == 8 ? AL_FORMAT_STEREO8 : bits == 16 ? AL_FORMAT_STEREO16 : 0;
    }
    if (Live() && format != 0) alBufferData(buffer, format, data, bytes, rate);
  }

  void Queue(int count, const uint32_t* buffers) override {
    if (Live() && count > 0) {
      alSourceQueueBuffers(id_, count, reinterpret_cast<const ALuint*>(buffers));
    }
  }

  void Unqueue(int count, uint32_t* buffers) override {
    if (Live() && count > 0) alSourceUnqueueBuffers(id_, count, reinterpret_cast<ALuint*>(buffers));
  }

  // This is the number of queued buffers already played, which the owner unqueues and refills.
  int Processed() const override { return Get(AL_BUFFERS_PROCESSED); }
  int Queued() const override { return Get(AL_BUFFERS_QUEUED); }

  // A dead device reads 0 through Get, which falls to the default and gives 0, as does any state
  // OpenAL adds beyond these four.
  int State() const override {
    switch (Get(AL_SOURCE_STATE)) {
      case AL_INITIAL: return kInitial;
      case AL_PLAYING: return kPlaying;
      case AL_PAUSED: return kPaused;
      case AL_STOPPED: return kStopped;
      default: return 0;
    }
  }

  void Play() override {
    if (Live()) alSourcePlay(id_);
  }
  void Stop() override {
    if (Live()) alSourceStop(id_);
  }
  void Pause() override {
    if (Live()) alSourcePause(id_);
  }
  void SetPosition(float x, float y, float z) override {
    if (Live()) alSource3f(id_, AL_POSITION, x, y, z);
  }
  void SetGain(float gain) override {
    if (Live()) alSourcef(id_, AL_GAIN, gain);
  }
  void SetPitch(float pitch) override {
    if (Live()) alSourcef(id_, AL_PITCH, pitch);
  }

private:
  std::weak_ptr<TALCore> core_;
  ALuint id_;
  std::vector<ALuint> buffers_;  // made by GenBuffers, deleted with the source

  // The value starts at 0, so every query answers 0 once the device has closed.
  ALint Get(ALenum what) const {
    ALint value = 0;
    if (Live()) alGetSourcei(id_, what, &value);
    return value;
  }
};

}  // namespace

// A null core gives null. The error state is cleared first, so a failure left by an earlier call
// is not blamed on alGenSources.
TStreamSourcePtr MakeOpenALStreamSource(const TALCorePtr& core) {
  if (!core) return nullptr;
  ALuint id = 0;
  alGetError();
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  return std::make_unique<TOpenALStreamSource>(core, id);
}
