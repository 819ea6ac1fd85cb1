// Thin OpenAL calls for streaming channels; guarded by the driver being OpenAL.
#include "platform/audio/openal/sources.h"

#include <AL/al.h>

#include "platform/audio/audio.h"

namespace {

// Each call below asks only this: whether the device is still there is asked once a refill.
bool Open() { return AudioDriverName() == "OpenAL"; }

}  // namespace

// Runs the device check first, so a device that has gone puts the silent driver in place and this
// returns false; the other calls below only compare the driver's name.
bool ALReady() {
  CheckAudioDevice();
  return Open();
}

// Returns 0 when the driver is not OpenAL or OpenAL reports an error; the error flag is cleared
// first so that an earlier call's error is not blamed on this generation.
uint32_t ALGenSource() {
  if (!Open()) return 0;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  return alGetError() == AL_NO_ERROR ? source : 0;
}

void ALDeleteSource(uint32_t source) {
  ALuint id = source;
  if (Open() && id != 0) alDeleteSources(1, &id);
}

// Each entry is zeroed first, so with another driver, or a count of zero or less, the caller gets
// only zeros.
void ALGenBuffers(int count, uint32_t* buffers) {
  for (int i = 0; i < count; ++i) buffers[i] = 0;
  // The cast relies on ALuint having the same width as uint32_t.
  if (Open() && count > 0) alGenBuffers(count, reinterpret_cast<ALuint*>(buffers));
}

void ALDeleteBuffers(int count, const uint32_t* buffers) {
  if (Open() && count > 0) alDeleteBuffers(count, reinterpret_cast<const ALuint*>(buffers));
}

// Only 8- or 16-bit mono or stereo gets a format: channels 2 with bits 16 gives
// AL_FORMAT_STEREO16, while 24 bits or 3 channels leave format 0 and upload nothing.
void ALBufferPcm(uint32_t buffer, int channels, int bits, const void* data, int bytes, int rate) {
  ALenum format = 0;
  if (channels == 1) format = bits == 8 ? AL_FORMAT_MONO8 : bits == 16 ? AL_FORMAT_MONO16 : 0;
  if (channels == 2) format = bits == 8 ? AL_FORMAT_STEREO8 : bits == 16 ? AL_FORMAT_STEREO16 : 0;
  if (Open() && format != 0) alBufferData(buffer, format, data, bytes, rate);
}

void ALQueueBuffers(uint32_t source, int count, const uint32_t* buffers) {
  if (Open() && count > 0) {
    alSourceQueueBuffers(source, count, reinterpret_cast<const ALuint*>(buffers));
  }
}

void ALUnqueueBuffers(uint32_t source, int count, uint32_t* buffers) {
  if (Open() && count > 0) {
    alSourceUnqueueBuffers(source, count, reinterpret_cast<ALuint*>(buffers));
  }
}

// With another driver, processed stays 0, so a refill finds no buffer to take back.
int ALBuffersProcessed(uint32_t source) {
  ALint processed = 0;
  if (Open()) alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  return processed;
}

int ALBuffersQueued(uint32_t source) {
  ALint queued = 0;
  if (Open()) alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

// Maps OpenAL's states onto this layer's AL_STATE_ values; with another driver the state stays 0
// and falls to the default, returning 0, as does any state not listed.
int ALSourceState(uint32_t source) {
  ALint state = 0;
  if (Open()) alGetSourcei(source, AL_SOURCE_STATE, &state);
  switch (state) {
    case AL_INITIAL: return AL_STATE_INITIAL;
    case AL_PLAYING: return AL_STATE_PLAYING;
    case AL_PAUSED: return AL_STATE_PAUSED;
    case AL_STOPPED: return AL_STATE_STOPPED;
    default: return 0;
  }
}

void ALPlay(uint32_t source) {
  if (Open()) alSourcePlay(source);
}

void ALStop(uint32_t source) {
  if (Open()) alSourceStop(source);
}

void ALPause(uint32_t source) {
  if (Open()) alSourcePause(source);
}

void ALSetPosition(uint32_t source, float x, float y, float z) {
  if (Open()) alSource3f(source, AL_POSITION, x, y, z);
}

void ALSetVelocity(uint32_t source, float x, float y, float z) {
  if (Open()) alSource3f(source, AL_VELOCITY, x, y, z);
}

void ALSetDirection(uint32_t source, float x, float y, float z) {
  if (Open()) alSource3f(source, AL_DIRECTION, x, y, z);
}

void ALSetGain(uint32_t source, float gain) {
  if (Open()) alSourcef(source, AL_GAIN, gain);
}

void ALSetPitch(uint32_t source, float pitch) {
  if (Open()) alSourcef(source, AL_PITCH, pitch);
}

void ALSetRolloff(uint32_t source, float factor) {
  if (Open()) alSourcef(source, AL_ROLLOFF_FACTOR, factor);
}

void ALSetRelative(uint32_t source, bool relative) {
  if (Open()) alSourcei(source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
}
