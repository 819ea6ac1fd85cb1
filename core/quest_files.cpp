// Loading of the quest's images, sounds and music, with a line for each file that fails.
#include "core/quest_files.h"

#include "core/globals.h"
#include "media/media.h"
#include "platform/files/files.h"
#include "platform/system/app.h"
#include "platform/system/text.h"

namespace {

const char* const kNoImage = "not a PNG, JPEG, BMP or TGA image";
const char* const kNoSound = "not a WAV or Ogg Vorbis file";

}  // namespace

void ReportFileFailure(const std::string& action, const std::string& path,
                       const std::string& unusable, int64_t maxBytes) {
  const std::string why = ReadFailure(path, maxBytes);
  WriteError("Could not " + action + " " + path + ": " + (why.empty() ? unusable : why));
}

void ReportUnreadableQuestFolders() {
  const TConfig& c = *settings;
  const struct {
    const char* kind;
    const std::string& path;
  } folders[] = {{"map", c.mapDir},     {"image", c.imageDir},     {"sound", c.soundDir},
                 {"music", c.musicDir}, {"trigger", c.triggerDir}};
  for (const auto& folder : folders) {
    const std::string why = ListFailure(folder.path);
    if (!why.empty())
      WriteError("Could not read the " + std::string(folder.kind) + " folder " + folder.path +
                 ": " + why);
  }
}

namespace {

// The reader's reason, or `unknown` when it has none: the file is of no kind it reads.
std::string Or(const std::string& why, const char* unknown) { return why.empty() ? unknown : why; }

}  // namespace

TImagePtr LoadQuestImage(const std::string& path) {
  std::string why;
  TImagePtr image = LoadImage(path, -1, ANY_SIZE, ANY_SIZE, &why);
  if (!image) WriteError("Could not load the image " + path + ": " + Or(why, kNoImage));
  return image;
}

TImagePtr LoadOptionalQuestImage(const std::string& path) {
  return FileType(path) == FILETYPE_NONE ? nullptr : LoadQuestImage(path);
}

TImagePtr LoadQuestAnimImage(const std::string& path, int w, int h, int count, bool optional) {
  if (optional && FileType(path) == FILETYPE_NONE) return nullptr;
  std::string why;
  TImagePtr image = LoadAnimImage(path, w, h, 0, count, -1, &why);
  if (image) return image;
  if (why.empty() && LoadImage(path, -1, ANY_SIZE, ANY_SIZE, &why))
    why = "it holds fewer than " + StringFromInt(count) + " frames of " + StringFromInt(w) + " x " +
          StringFromInt(h) + " pixels";
  WriteError("Could not load the image " + path + ": " + Or(why, kNoImage));
  return nullptr;
}

TSoundPtr LoadQuestSound(const std::string& path, int flags) {
  std::string why;
  TSoundPtr sound = LoadSound(path, flags, &why);
  if (!sound) WriteError("Could not load the sound " + path + ": " + Or(why, kNoSound));
  return sound;
}

TChannelPtr CreateMusicStream(const std::string& path, int loop, int flag) {
  TChannelPtr stream = CreateAudioStream(path, loop, flag);
  if (stream) return stream;
  // Without a stream either the file is at fault or the driver plays none: a file that the
  // readers take is not reported.
  std::string why;
  if (const TMusicPtr music = LoadMusic(TMusicUrl(path), &why)) {
    FreeMusic(music);
    return nullptr;
  }
  ReportFileFailure("load the music", path, Or(why, kNoSound));
  return nullptr;
}
