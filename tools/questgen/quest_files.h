#pragma once
// The built quest as the checks of the generator read it: the game's globals pointed at it,
// and its folders' files.
#include <filesystem>
#include <string>
#include <vector>

// Points the game's folders at the quest built in `resources` and loads its tile table.
void UseBuiltQuest(const std::string& resources);
// The files of a folder with the extension, by name.
std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& dir,
                                           const std::string& extension);
// A whole file as it stands.
std::string Text(const std::filesystem::path& path);
