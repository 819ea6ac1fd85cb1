// The configuration record and its file "config.dat".
#include "core/config.h"
#include "core/globals.h"
#include "core/user_files.h"

namespace {

// The folder lines of the file never take effect: the installation's folders are fixed.
void SetFixedFolders(TConfig& c) {
  c.mapDir = baseAppDir + "/Maps/";
  c.imageDir = baseAppDir + "/Images/";
  c.soundDir = baseAppDir + "/Sounds/";
  c.musicDir = baseAppDir + "/Music/";
  c.saveDir = baseHomeDir + "/Save/";
  c.tempDir = baseHomeDir + "/Temporary Files/";
  c.triggerDir = baseAppDir + "/Triggers/";
}

void ResetEditor() {
  editor->currentTile = -1;
  editor->currentLayer = 0;
  editor->currentAlpha = 1.0f;
}

}  // namespace

TConfig::TConfig() {
  for (const TConfigField& field : kConfigFields) {
    if (field.byte) this->*field.byte = field.standard;
  }
  SetFixedFolders(*this);
}

uint8_t ConfigDefault(uint8_t TConfig::*byte) {
  for (const TConfigField& field : kConfigFields) {
    if (field.byte == byte) return field.standard;
  }
  return 0;
}

int LoadConfig(const std::string& path) {
  TConfig& c = *settings;
  TStreamPtr in = FileType(path) == FILETYPE_DIR ? nullptr : ReadStream(path, CONFIG_FILE_BYTES);
  if (!in) {
    // Only a missing file is written with the current settings; one that exists but cannot
    // be read is left alone rather than replaced by the defaults, and said.
    const std::string denied = ReadDenied(path, CONFIG_FILE_BYTES);
    if (!denied.empty())
      WriteError("Could not read the settings in " + path + ": " + denied +
                 "; the defaults are in force");
    if (FileType(path) == FILETYPE_NONE) SaveConfig(path);
  } else {
    for (const TConfigField& field : kConfigFields) {
      if (field.byte) c.*field.byte = static_cast<uint8_t>(ReadByte(in));
      else c.*field.line = ReadLine(in);
    }
    CloseStream(in);
    SetFixedFolders(c);
  }
  ResetEditor();
  return 0;
}

int SaveConfig(const std::string& path) {
  const std::string failure = WriteConfig(path);
  if (!failure.empty()) WriteError(failure);
  return 0;
}

std::string WriteConfig(const std::string& path) {
  const TConfig& c = *settings;
  const std::string failed = "Could not save the settings in " + path + ": ";
  // A file the user may not write (made read-only, say) is kept as it is: the rename below
  // would replace it all the same. The settings in force hold for this session.
  const std::string readOnly = WriteFailure(path);
  if (!readOnly.empty()) return failed + readOnly;
  // Written beside the file and put in its place: never a short "config.dat".
  const std::string temporary = path + ".new";
  TStreamPtr out = WriteStream(temporary);
  if (!out) return failed + FileFailureReason();
  for (const TConfigField& field : kConfigFields) {
    if (field.byte) WriteByte(out, c.*field.byte);
    else WriteLine(out, c.*field.line);
  }
  // On failure the old file stays whole; the settings in force are kept until the next save.
  if (!ReplaceFile(out, temporary, path, TKeep::Kept)) return failed + FileFailureReason();
  return "";
}
