/*
 * Turns off root's two file-permission overrides while a test runs. FileModesInForce clears them
 * from the calling thread's effective set and restores them when it is destroyed. A shared counter
 * tells GameProcess children to drop the overrides fully before exec. TemporaryMode sets a path's
 * mode and restores the earlier mode afterwards. Capabilities go through raw capget/capset with
 * the version-3 header, which fills two data words; only word 0 is changed, since both bits are
 * below 32.
 */
#include "support/file_modes.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace testsupport {
namespace {

// Number of live FileModesInForce objects that read the capabilities and did not fail to drop
// them. GameProcess reads it in the parent before fork.
std::atomic<int> wanted{0};

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool GetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool SetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

TemporaryMode::TemporaryMode(const std::filesystem::path& path, std::filesystem::perms mode)
    : path_(path), before_(std::filesystem::status(path).permissions()) {
  std::filesystem::permissions(path_, mode);
}

TemporaryMode::~TemporaryMode() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::permissions(path_, before_, ignored);
}

FileModesInForce::FileModesInForce() {
  __user_cap_data_struct data[2]{};
  if (!GetCaps(data)) {
    why_ = std::string("the capabilities cannot be read: ") + std::strerror(errno);
    return;
  }
  // Counted before the root check, so a user without the overrides also has children drop them.
  ++wanted;
  if ((data[0].effective & kOverrides) == 0) return;  // not root: the modes hold already
  data[0].effective &= ~kOverrides;
  if (!SetCaps(data)) {
    why_ = std::string("root cannot give up its file overrides here: ") + std::strerror(errno);
    // Undone here because a non-empty why_ makes the destructor skip its decrement.
    --wanted;
    return;
  }
  dropped_ = true;
}

FileModesInForce::~FileModesInForce() {
  if (!why_.empty()) return;
  --wanted;
  if (!dropped_) return;
  __user_cap_data_struct data[2]{};
  if (GetCaps(data)) {
    // Only the bits still in the permitted set come back.
    data[0].effective |= kOverrides & data[0].permitted;
    SetCaps(data);
  }
}

bool FileModesWanted() { return wanted.load() > 0; }

bool DropFileOverridesForExec() {
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    if (prctl(PR_CAPBSET_READ, cap, 0, 0, 0) == 1 && prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
      return false;
  }
  // What it has now goes too; an exec as root would give back only what the bounding set holds.
  __user_cap_data_struct data[2]{};
  if (!GetCaps(data)) return false;
  data[0].effective &= ~kOverrides;
  data[0].permitted &= ~kOverrides;
  data[0].inheritable &= ~kOverrides;
  return SetCaps(data);
}

}  // namespace testsupport
