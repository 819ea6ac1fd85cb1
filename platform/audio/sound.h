#pragma once
// The sound types that the audio front end hands out and its drivers make: a loaded sound, a
// channel that plays one, and the queue-fed source a music stream plays through.
#include <cstdint>
#include <memory>
#include <string>

class TSound {
public:
  virtual ~TSound() = default;
  bool loop = false;
  int channels = 0, bits = 0, rate = 0;
  size_t sampleCount = 0;  // frames of sound
};
using TSoundPtr = std::shared_ptr<TSound>;

// A channel plays one sound at a time. Music streams subclass it.
class TChannel {
public:
  virtual ~TChannel() = default;
  virtual void Stop() {}
  virtual void SetPaused(bool paused) { (void)paused; }
  virtual void SetVolume(float volume) { (void)volume; }
  virtual void SetPan(float pan) { (void)pan; }
  virtual void SetDepth(float depth) { (void)depth; }
  virtual void SetRate(float rate) { (void)rate; }
  virtual bool Playing() { return false; }
  // The kind of driver the channel belongs to: "OpenAL" or "Null".
  virtual std::string Kind() const { return "Null"; }
};
using TChannelPtr = std::shared_ptr<TChannel>;

// A source that plays a queue of PCM buffers, refilled by its owner as they are played (music
// streams). It sits on the listener and moves with it, unattenuated. It belongs to the device
// it was made on: once that device has closed, every call does nothing and every query
// answers 0. Deleting it deletes the source, then the buffers it made.
class TStreamSource {
public:
  enum { kInitial = 1, kPlaying = 2, kPaused = 3, kStopped = 4 };
  virtual ~TStreamSource() = default;
  // True while the device it was made on is open.
  virtual bool Live() const = 0;
  // Makes `count` buffers for its queue; their names go into `buffers` (0 where none was
  // made).
  virtual void GenBuffers(int count, uint32_t* buffers) = 0;
  // Fills a buffer with PCM of 1 or 2 interleaved channels: 8-bit samples unsigned, 16-bit
  // ones signed in the host's byte order; `rate` frames a second. Any other shape leaves it
  // as it was.
  virtual void BufferPcm(uint32_t buffer, int channels, int bits, const void* data, int bytes,
                         int rate) = 0;
  virtual void Queue(int count, const uint32_t* buffers) = 0;
  virtual void Unqueue(int count, uint32_t* buffers) = 0;
  virtual int Processed() const = 0;
  virtual int Queued() const = 0;
  // One of kInitial..kStopped, 0 when it cannot be had.
  virtual int State() const = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void SetPosition(float x, float y, float z) = 0;
  virtual void SetGain(float gain) = 0;
  virtual void SetPitch(float pitch) = 0;
};
using TStreamSourcePtr = std::unique_ptr<TStreamSource>;
