// Makes and reads "config.dat" for the Xvfb tests through the game's own table of its fields,
// so that no script types the file's layout:
//   config_file PATH NAME=VALUE...  writes PATH as the game saves its defaults, with these
//                                   bytes of the record changed (e.g. fullScreen=0)
//   config_file PATH NAME...        prints the named bytes of PATH, separated by spaces
// NAME is a member of the record as the table names it. Exit status 2 for a name it does not
// know or a file it cannot read or write.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/globals.h"

namespace {

const TConfigField* Field(const std::string& name) {
  for (const TConfigField& field : kConfigFields) {
    if (field.byte && name == field.name) return &field;
  }
  std::fprintf(stderr, "config_file: no byte named %s\n", name.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: config_file PATH NAME=VALUE... | config_file PATH NAME...\n");
    return 2;
  }
  const std::string path = argv[1];
  // The folder lines never take effect; they are written as a game in this folder would.
  baseHomeDir = baseAppDir = std::filesystem::path(path).parent_path().string();
  settings = std::make_unique<TConfig>();
  editor = std::make_unique<TEdit>();
  const bool writing = std::string(argv[2]).find('=') != std::string::npos;
  if (!writing) {
    // Read only a file that is there: the game writes a missing one.
    if (!std::filesystem::is_regular_file(path)) {
      std::fprintf(stderr, "config_file: no file %s\n", path.c_str());
      return 2;
    }
    LoadConfig(path);
  }
  std::string printed;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t equals = arg.find('=');
    if (writing != (equals != std::string::npos)) {
      std::fprintf(stderr, "config_file: either sets or prints bytes, not both\n");
      return 2;
    }
    const TConfigField* field = Field(arg.substr(0, equals));
    if (writing)
      (*settings).*field->byte = static_cast<uint8_t>(std::atoi(arg.c_str() + equals + 1));
    else
      printed += (printed.empty() ? "" : " ") + std::to_string((*settings).*field->byte);
  }
  if (!writing) {
    std::printf("%s\n", printed.c_str());
    return 0;
  }
  const std::string failure = WriteConfig(path);
  if (!failure.empty()) {
    std::fprintf(stderr, "config_file: %s\n", failure.c_str());
    return 2;
  }
  return 0;
}
