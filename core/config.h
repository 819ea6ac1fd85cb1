#pragma once
// The configuration record, the editing record beside it, and "config.dat".
#include <cstdint>
#include <string>

class TConfig {
public:
  TConfig();  // defaults; needs baseAppDir and baseHomeDir set
  uint8_t fullScreen = 0;
  uint8_t editMode = 0;
  uint8_t joystickMode = 0;
  uint8_t sound = 0;
  uint8_t music = 0;
  std::string mapDir, imageDir, musicDir, saveDir, soundDir, tempDir, triggerDir;
  uint8_t kUp = 0, kDown = 0, kLeft = 0, kRight = 0, kEnter = 0, kInventory = 0, kOption = 0,
          kPrimary = 0, kSecondary = 0, kExit = 0, kSave = 0, kLoad = 0, kEdit = 0, kCheat = 0;
};

class TEdit {
public:
  int32_t currentTile = 0;
  uint8_t currentLayer = 0;
  float currentAlpha = 0.0f;
  int32_t currentTrigger = 0;
  uint8_t currentWalkability = 0;
  uint8_t currentInteraction = 0;
};

// The fields of "config.dat" in file order: a byte of the record with its default, or a
// folder line (written and read, though the installation's folders are always in force),
// each under the name of its member. The record's defaults, the file's reader and writer all
// go by it.
struct TConfigField {
  const char* name;
  uint8_t TConfig::*byte;
  uint8_t standard;
  std::string TConfig::*line;
};
inline constexpr TConfigField kConfigFields[] = {
    {"fullScreen", &TConfig::fullScreen, 1, nullptr},
    {"sound", &TConfig::sound, 1, nullptr},
    {"music", &TConfig::music, 1, nullptr},
    {"joystickMode", &TConfig::joystickMode, 0, nullptr},
    {"editMode", &TConfig::editMode, 0, nullptr},
    {"mapDir", nullptr, 0, &TConfig::mapDir},
    {"imageDir", nullptr, 0, &TConfig::imageDir},
    {"soundDir", nullptr, 0, &TConfig::soundDir},
    {"musicDir", nullptr, 0, &TConfig::musicDir},
    {"saveDir", nullptr, 0, &TConfig::saveDir},
    {"tempDir", nullptr, 0, &TConfig::tempDir},
    {"triggerDir", nullptr, 0, &TConfig::triggerDir},
    {"kUp", &TConfig::kUp, 38, nullptr},
    {"kDown", &TConfig::kDown, 40, nullptr},
    {"kLeft", &TConfig::kLeft, 37, nullptr},
    {"kRight", &TConfig::kRight, 39, nullptr},
    {"kPrimary", &TConfig::kPrimary, 90, nullptr},
    {"kSecondary", &TConfig::kSecondary, 88, nullptr},
    {"kEnter", &TConfig::kEnter, 13, nullptr},
    {"kInventory", &TConfig::kInventory, 73, nullptr},
    {"kOption", &TConfig::kOption, 9, nullptr},
    {"kExit", &TConfig::kExit, 27, nullptr},
    {"kSave", &TConfig::kSave, 83, nullptr},
    {"kLoad", &TConfig::kLoad, 76, nullptr},
    {"kEdit", &TConfig::kEdit, 69, nullptr},
    {"kCheat", &TConfig::kCheat, 67, nullptr},
};
// The default of a byte of the record.
uint8_t ConfigDefault(uint8_t TConfig::*byte);

int LoadConfig(const std::string& path);
// Says on standard error why the settings could not be saved. Always 0.
int SaveConfig(const std::string& path);
// Writes the settings: "" when saved, else "Could not save the settings in <path>: <reason>",
// the old file kept whole.
std::string WriteConfig(const std::string& path);
