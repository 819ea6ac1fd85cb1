#pragma once
// Root passes over file modes: CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH let it read a file of
// mode 000 and write into a folder of mode 555. A test of what a player meets under such
// modes gives them up while it runs, and so do the programs it starts.
#include <filesystem>
#include <string>

namespace testsupport {

// Gives the file or folder the mode while it lives and its own mode back when it goes, so
// that a test's scratch folders stay removable whatever the test asserted.
class TemporaryMode {
public:
  TemporaryMode(const std::filesystem::path& path, std::filesystem::perms mode);
  ~TemporaryMode();
  TemporaryMode(const TemporaryMode&) = delete;
  TemporaryMode& operator=(const TemporaryMode&) = delete;

private:
  std::filesystem::path path_;
  std::filesystem::perms before_;
};

// While it lives, the calling thread has neither capability in effect, and a GameProcess
// started meanwhile has neither at all. For a user who is not root the modes are in force
// already. InForce() is false when they could not be put in force; Why() then says why, for
// the test's skip.
class FileModesInForce {
public:
  FileModesInForce();
  ~FileModesInForce();
  FileModesInForce(const FileModesInForce&) = delete;
  FileModesInForce& operator=(const FileModesInForce&) = delete;
  bool InForce() const { return why_.empty(); }
  const std::string& Why() const { return why_; }

private:
  std::string why_;
  bool dropped_ = false;
};

// True while a FileModesInForce lives: the child of a GameProcess gives the two
// capabilities up before it starts the program.
bool FileModesWanted();
// In a child before exec: takes the two capabilities out of its bounding set, so that the
// program it starts (as root) never has them. Only system calls; false when refused.
bool DropFileOverridesForExec();

}  // namespace testsupport
