// Audio: driver selection, sound loading and the channel operations.
#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/audio/audio_driver.h"
#include "platform/audio/sound_data.h"
#include "platform/system/app.h"
#include "platform/system/internal.h"
#include "platform/system/text.h"

namespace {

struct TAudioState {
  std::unique_ptr<TAudioDriver> driver = MakeSilentDriver();
  bool openALEnabled = false;
  bool shutdownHooked = false;
  // The OpenAL device could not be opened or went in play; RestoreAudio tries it again.
  bool missing = false;
  // A loss is said once a run: the line tells that each change of music tries the device
  // again, which holds for a device lost again (one that fails each time it opens, say).
  bool lossSaid = false;
  long played = 0;
};

TAudioState& Audio() {
  // Never destroyed: channels and music streams that globals let go of at exit still find
  // the layer (silent once the shutdown callbacks have run).
  static auto* state = new TAudioState;
  return *state;
}

void CloseAudio() {
  TAudioState& a = Audio();
  a.driver->Shutdown();
  a.driver = MakeSilentDriver();
  a.shutdownHooked = false;
}

// Shuts the current driver down and starts `next`; the silent driver stays when it fails.
bool StartDriver(std::unique_ptr<TAudioDriver> next) {
  TAudioState& a = Audio();
  a.driver->Shutdown();
  a.driver = MakeSilentDriver();
  a.missing = false;
  if (!next->Startup()) return false;
  a.driver = std::move(next);
  if (!a.shutdownHooked) {
    AddShutdownCallback(CloseAudio);
    a.shutdownHooked = true;
  }
  return true;
}

// The driver in use, after a device that has gone was put aside for the silent driver.
TAudioDriver& Driver() {
  CheckAudioDevice();
  return *Audio().driver;
}

}  // namespace

bool EnableOpenALAudio() {
  Audio().openALEnabled = true;
  return true;
}

bool SetAudioDriver(const std::string& name) {
  TAudioState& a = Audio();
  std::string wanted = Lower(name);
  std::unique_ptr<TAudioDriver> next;
  if (wanted == "openal") {
    EnableOpenALAudio();
    next = MakeOpenALDriver();
  } else if (wanted == "null") {
    next = MakeSilentDriver();
  } else {
    return false;
  }
  // Selecting the driver in use keeps it, with its channels, running.
  if (Lower(a.driver->Name()) == wanted) {
    a.missing = false;
    return true;
  }
  if (StartDriver(std::move(next))) return true;
  if (wanted == "openal") {
    WriteError("No sound device could be opened; the game plays without sound.");
    a.missing = true;  // the next change of music tries again, as after a loss
  }
  return false;
}

void CheckAudioDevice() {
  TAudioState& a = Audio();
  if (!a.driver->Lost()) return;
  a.driver->Shutdown();
  a.driver = MakeSilentDriver();
  a.missing = true;
  if (a.lossSaid) return;
  a.lossSaid = true;
  WriteError("The sound device was lost; the game plays without sound until the music changes.");
}

void RestoreAudio() {
  CheckAudioDevice();
  if (!Audio().missing || StartDriver(MakeOpenALDriver())) return;
  Audio().missing = true;  // still gone: the next change of music tries again
}

bool StartAudioCapture(int rate) { return StartDriver(MakeOpenALDriver(rate)); }

std::vector<float> CaptureAudio(int frames) {
  std::vector<float> out(2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
  if (frames > 0) Driver().Render(out.data(), frames);
  return out;
}

std::string AudioDriverName() { return Audio().driver->Name(); }

TSoundPtr LoadSound(const std::string& path, int flags, std::string* why) {
  TSoundData data;
  if (!ReadSoundFile(path, data, why)) return nullptr;
  auto sound = std::make_shared<TSampleSound>();
  sound->loop = (flags & 1) != 0;
  sound->channels = data.channels;
  sound->bits = data.bits;
  sound->rate = data.rate;
  sound->sampleCount = data.Frames();
  sound->pcm = std::move(data.pcm);
  return sound;
}

TChannelPtr PlaySound(const TSoundPtr& sound, const TChannelPtr& channel) {
  auto samples = std::dynamic_pointer_cast<TSampleSound>(sound);
  if (!samples) return nullptr;
  ++Audio().played;
  return Driver().Play(samples, channel);
}

TChannelPtr AllocChannel() { return Driver().AllocChannel(); }

TStreamSourcePtr OpenStreamSource() { return Driver().OpenStreamSource(); }

void StopChannel(const TChannelPtr& channel) {
  if (channel) channel->Stop();
}

void PauseChannel(const TChannelPtr& channel) {
  if (channel) channel->SetPaused(true);
}

void ResumeChannel(const TChannelPtr& channel) {
  if (channel) channel->SetPaused(false);
}

void SetChannelVolume(const TChannelPtr& channel, float volume) {
  if (channel) channel->SetVolume(volume);
}

bool ChannelPlaying(const TChannelPtr& channel) { return channel && channel->Playing(); }

long SoundsPlayed() { return Audio().played; }
