// Process-wide services: title, fatal errors, shutdown callbacks and platform start-up.
#include "platform/system/app.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/system/internal.h"
#include "platform/system/text.h"

std::string AppTitle;

namespace {

struct ShutdownEntry {
  int handle;
  std::function<void()> callback;
};

std::vector<ShutdownEntry>& ShutdownCallbacks() {
  static auto* callbacks = new std::vector<ShutdownEntry>;  // never destroyed: usable at exit
  return *callbacks;
}

int nextShutdownHandle = 1;
bool platformReady = false;

// The one way the game's text reaches standard output and standard error. Appends the text
// with every byte that could drive a terminal (a C0 control, DEL, a C1 control raw or as
// UTF-8, ESC among them) and every byte that is no part of well-formed UTF-8 as \xHH, so
// that nothing from a file or a script can; printable ASCII and other UTF-8 characters (a
// player's name in a path) stay as they are, and with `layout` so do tab and line feed.
void AppendHarmless(std::string& out, const std::string& text, bool layout) {
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (layout && (byte == '\t' || byte == '\n')) {
      out += text[at++];
      continue;
    }
    if (const size_t length = PrintableLength(text, at)) {
      out.append(text, at, length);
      at += length;
      continue;
    }
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
    ++at;
  }
}

}  // namespace

int AddShutdownCallback(std::function<void()> callback) {
  int handle = nextShutdownHandle++;
  ShutdownCallbacks().push_back({handle, std::move(callback)});
  return handle;
}

void RemoveShutdownCallback(int handle) {
  auto& list = ShutdownCallbacks();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->handle == handle) {
      list.erase(it);
      return;
    }
  }
}

void RunShutdownCallbacks() {
  // Take the list first: a callback may register or remove others while it runs.
  auto list = std::move(ShutdownCallbacks());
  ShutdownCallbacks().clear();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->callback) it->callback();
  }
}

void WriteError(const std::string& text, const std::vector<std::string>& indented) {
  std::string lines;
  AppendHarmless(lines, text, false);
  lines += '\n';
  for (const std::string& line : indented) {
    lines += '\t';
    AppendHarmless(lines, line, false);
    lines += '\n';
  }
  // A reader that has gone away drops the lines (SIGPIPE is set aside).
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  std::fflush(stderr);
}

void WriteOutput(const std::string& text) {
  std::string lines;
  AppendHarmless(lines, text, true);
  lines += '\n';
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

void RuntimeError(const std::string& message, const std::vector<std::string>& indented) {
  WriteError(message, indented);
  EndFailed();
}

void EndFailed() {
  RunShutdownCallbacks();
  std::exit(-1);
}

void End() {
  RunShutdownCallbacks();
  std::fflush(stdout);
  std::exit(0);
}

void PlatformInit() {
  if (platformReady) return;
  platformReady = true;
  InstallTerminationHandlers();
  // A reader that goes away (of standard output or error, or of a sound pipe) ends nothing:
  // the write fails with EPIPE instead, the game's lines are dropped, and the sound library
  // takes its failed write for a lost device.
  std::signal(SIGPIPE, SIG_IGN);
}
