// The built quest as the generator's checks read it.
#include "tools/questgen/quest_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/globals.h"
#include "core/tables.h"
#include "platform/graphics/graphics.h"

namespace fs = std::filesystem;

void UseBuiltQuest(const std::string& resources) {
  // Magenta is transparent in every picture, as the game loads them: the masks of the
  // walkability and trigger tests are the game's own.
  SetMaskColor(255, 0, 255);
  baseAppDir = resources;
  settings = std::make_unique<TConfig>();
  Tile = LoadImages(settings->imageDir + "tiles.dat");
}

std::vector<fs::path> FilesOf(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
