#pragma once
// Audio: drivers selected by name, sounds and channels. "OpenAL" plays through OpenAL Soft;
// when no device opens, the silent "Null" driver takes every call and plays nothing.
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/sound.h"

// Makes the OpenAL driver available when OpenAL can be loaded.
bool EnableOpenALAudio();
// Shuts the current driver down and starts the named one (case-insensitive); when it cannot
// start, the silent driver stays in place. True when the named driver runs.
bool SetAudioDriver(const std::string& name);
std::string AudioDriverName();
// Notices a device that has gone in play (unplugged, its sound server ended): says so (the
// first loss of the run only) and goes on with the silent driver. Playing a sound and making a channel ask this
// themselves; music streams ask on each refill.
void CheckAudioDevice();
// After the device was lost, or could not be opened when OpenAL was selected, opens it again
// (a change of music does this), silently; while it stays gone, the driver stays silent.
// Otherwise it does nothing.
void RestoreAudio();
// Starts the OpenAL driver on a device that plays into memory instead of a sound card: it
// mixes only when CaptureAudio asks, so what it renders does not depend on the clock. True
// when it runs; selecting "OpenAL" afterwards keeps it.
bool StartAudioCapture(int rate = 44100);
// The next `frames` frames that the listener hears, left and right interleaved, full scale
// 1.0; silence when the driver is not capturing.
std::vector<float> CaptureAudio(int frames);

// WAV (PCM 8/16 bit, mono/stereo) or Ogg Vorbis; flags 1 = loop. Null on failure; with
// `why`, nothing is said and `why` gets the reason (as ReadSoundFile gives it, NotASound()
// for a file of no kind read).
// The reason given for a file of no sound format read, sound effect or music.
std::string NotASound();
TSoundPtr LoadSound(const std::string& path, int flags = 0, std::string* why = nullptr);
// Plays the sound on the channel, or on a channel of its own when channel is null.
// Returns the channel used (null for a null sound).
TChannelPtr PlaySound(const TSoundPtr& sound, const TChannelPtr& channel = nullptr);
TChannelPtr AllocChannel();
// A source of the current driver for a music stream; null when the driver plays no streams
// or has no source left.
TStreamSourcePtr OpenStreamSource();
// Null channels are ignored.
void StopChannel(const TChannelPtr& channel);
void PauseChannel(const TChannelPtr& channel);
void ResumeChannel(const TChannelPtr& channel);
void SetChannelVolume(const TChannelPtr& channel, float volume);
bool ChannelPlaying(const TChannelPtr& channel);

// Number of sounds started since program start (tests check effects without a device).
long SoundsPlayed();
