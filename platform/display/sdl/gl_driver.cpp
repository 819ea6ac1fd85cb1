// Mesa's GL drivers ("*_dri.so") are loaded with the first GL renderer and unloaded when the
// X display closes at the end. Kept loaded instead, they are still there when LeakSanitizer
// checks the process at exit: what they hold is found through their globals, and what they
// might lose is reported under their name, not as frames of a module that is gone.
#include "platform/display/sdl/sdl_video.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

int NoteGlDriver(dl_phdr_info* info, size_t, void* names) {
  const std::string_view name = info->dlpi_name;
  auto& found = *static_cast<std::vector<std::string>*>(names);
  if (name.ends_with("_dri.so")) found.emplace_back(name);
  return 0;
}

}  // namespace

void KeepGlDriversLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(NoteGlDriver, &names);
  // A driver already loaded becomes one that is never unloaded; the handle is not needed.
  for (const std::string& name : names)
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
