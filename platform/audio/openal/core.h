#pragma once
// The OpenAL backend's open device, shared by its driver, channels and stream sources.
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <vector>

#include "platform/audio/sound.h"

// Sources of the channels' pool; stream sources are made besides them.
inline constexpr int kMaxSources = 128;

// The open device; channels and buffers hold it weakly and do nothing once it has closed.
struct TALCore {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> freeSources;
  int sourceCount = 0;

  ALuint TakeSource() {
    if (!freeSources.empty()) {
      ALuint source = freeSources.back();
      freeSources.pop_back();
      return source;
    }
    if (sourceCount >= kMaxSources) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++sourceCount;
    return source;
  }

  void GiveSource(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources.push_back(source);
  }
};
using TALCorePtr = std::shared_ptr<TALCore>;

// A stream source on the device; null when it has closed or has no source left.
TStreamSourcePtr MakeOpenALStreamSource(const TALCorePtr& core);
