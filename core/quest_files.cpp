// Loading of the quest's images, sounds and music, with a line for each file that fails.
#include "core/quest_files.h"

#include "core/globals.h"
#include "media/media.h"
#include "platform/files/files.h"
#include "platform/system/app.h"
#include "platform/system/text.h"

void ReportFileFailure(const std::string& action, const std::string& path,
                       const std::string& unusable, int64_t maxBytes) {
  // The system's read failure comes first. Only a file that reads within maxBytes gets `unusable`
  // as its reason, so an empty `unusable` leaves nothing after the colon.
  const std::string why = ReadFailure(path, maxBytes);
  WriteError("Could not " + action + " " + path + ": " + (why.empty() ? unusable : why));
}

void ReportUnreadableQuestFolders() {
  // settings must already be loaded, as it is dereferenced here. Each path refers to its config
  // string.
  const TConfig& c = *settings;
  const struct {
    const char* kind;
    const std::string& path;
  } folders[] = {{"map", c.mapDir},     {"image", c.imageDir},     {"sound", c.soundDir},
                 {"music", c.musicDir}, {"trigger", c.triggerDir}};
  for (const auto& folder : folders) {
    const std::string why = ListFailure(folder.path);
    // ListFailure gives empty text for a folder it could list, and such a folder is not reported.
    if (!why.empty())
      WriteError("Could not read the " + std::string(folder.kind) + " folder " + folder.path +
                 ": " + why);
  }
}

TImagePtr LoadQuestImage(const std::string& path) {
  std::string why;
  TImagePtr image = LoadImage(path, -1, ANY_SIZE, ANY_SIZE, &why);
  if (!image) WriteError("Could not load the image " + path + ": " + why);
  return image;
}

TImagePtr LoadOptionalQuestImage(const std::string& path) {
  // Only a file that is not there is passed over. One that exists but fails still goes through
  // LoadQuestImage and is reported.
  return FileType(path) == FILETYPE_NONE ? nullptr : LoadQuestImage(path);
}

TImagePtr LoadQuestAnimImage(const std::string& path, int w, int h, int count, bool optional) {
  if (optional && FileType(path) == FILETYPE_NONE) return nullptr;
  std::string why;
  // Frames start at cell 0, and -1 is the same flags value LoadQuestImage passes.
  TImagePtr image = LoadAnimImage(path, w, h, 0, count, -1, &why);
  if (!image) WriteError("Could not load the image " + path + ": " + why);
  return image;
}

TSoundPtr LoadQuestSound(const std::string& path, int flags) {
  std::string why;
  TSoundPtr sound = LoadSound(path, flags, &why);
  if (!sound) WriteError("Could not load the sound " + path + ": " + why);
  return sound;
}

TChannelPtr CreateMusicStream(const std::string& path, int loop, int flag) {
  std::string why;
  // The stream's reason is passed on as `unusable`, so a file the system cannot read reports the
  // system's reason instead.
  TChannelPtr stream = CreateAudioStream(path, loop, flag, &why);
  // Without a stream either the file is at fault or the driver plays none: a file that the
  // readers take leaves no reason and is not reported.
  if (!stream && !why.empty()) ReportFileFailure("load the music", path, why);
  return stream;
}
