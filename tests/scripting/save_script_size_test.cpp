// A save script is held to the size that a save could have, before it is compiled: a script
// built to be slow to compile (string literals that all fall into one chain of Lua's string
// table) is refused at once, and the worst such script that fits the bound compiles in a
// small fraction of the trial's budget. Processor time, so that a busy machine does not count.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/user_files.h"
#include "platform/system/clock.h"
#include "scripting/engine.h"
#include "scripting/sandbox.h"
#include "support/files.h"

namespace {

// A twentieth of the 100 ms of processor time that a save script's trial may take.
constexpr int64_t kMostLoadMicros = 5000;

// `count` distinct strings of `length` bytes (at least 64) that Lua 5.1 hashes alike: it seeds
// a string's hash with the length and mixes in only every ((length >> 5) + 1)-th byte,
// counting back from the last, so strings that differ only in the two bytes before the last
// collide. They are alike up to there, so that each comparison along the chain reads them
// almost whole.
std::vector<std::string> CollidingStrings(size_t count, size_t length) {
  static const std::string digits =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::vector<std::string> strings;
  for (size_t i = 0; i < count; ++i) {
    std::string s(length, 'x');
    s[length - 3] = digits[i / digits.size() % digits.size()];
    s[length - 2] = digits[i % digits.size()];
    strings.push_back(s);
  }
  return strings;
}

// The strings as literals in a table inside a function that is never called: compiling is
// all the work there is.
std::string UncalledFunctionOf(const std::vector<std::string>& strings) {
  std::string text = "local function f() local t = {\n";
  for (const std::string& s : strings) text += "'" + s + "',\n";
  return text + "} end\n";
}

class SaveScriptSize : public ::testing::Test {
protected:
  struct Load {
    bool loaded;
    std::string said;
    int64_t cpuMicros;
  };

  // `sized` runs once the script's size was checked, before it is read.
  Load LoadScript(const std::string& text, const std::function<void()>& sized = {}) {
    testsupport::WriteFileBytes(path, text);
    TSaveScript script(engine);
    testing::internal::CaptureStderr();
    const int64_t before = ThreadCpuMicros();
    const bool loaded = script.Load(path, sized);
    const int64_t cpu = ThreadCpuMicros() - before;
    return {loaded, testing::internal::GetCapturedStderr(), cpu};
  }

  TLuaScriptEngine engine;
  const std::string path = testsupport::ScratchDir("save_script_size") + "/0.HERO.sav.lua";
};

// 2000 strings of 300 bytes: within the trial's megabyte of memory, so that only the time they
// take could stop them.
TEST_F(SaveScriptSize, CollidingStringsAreRefusedBeforeTheyAreCompiled) {
  const std::string text = UncalledFunctionOf(CollidingStrings(2000, 300));
  const Load load = LoadScript(text);
  EXPECT_FALSE(load.loaded);
  EXPECT_EQ(load.said, "Could not load the save script " + path + ": it holds " +
                           std::to_string(text.size()) + " bytes, and a save script holds " +
                           std::to_string(SCRIPT_FILE_BYTES) + " at most\n");
  EXPECT_LT(load.cpuMicros, kMostLoadMicros);
}

// The most colliding strings that fit, padded with a comment to the bound: they still load,
// and quickly; one byte more is refused.
TEST_F(SaveScriptSize, TheBoundIsTheLastByteThatLoads) {
  std::vector<std::string> strings = CollidingStrings(SCRIPT_FILE_BYTES / 64, 64);
  while (UncalledFunctionOf(strings).size() + 3 > SCRIPT_FILE_BYTES) strings.pop_back();
  std::string text = UncalledFunctionOf(strings);
  text += "--" + std::string(SCRIPT_FILE_BYTES - text.size() - 2, '-');
  ASSERT_EQ(text.size(), SCRIPT_FILE_BYTES);

  const Load atBound = LoadScript(text);
  EXPECT_TRUE(atBound.loaded) << atBound.said;
  EXPECT_EQ(atBound.said, "");
  EXPECT_LT(atBound.cpuMicros, kMostLoadMicros);

  const Load past = LoadScript(text + "-");
  EXPECT_FALSE(past.loaded);
  EXPECT_NE(past.said.find(": it holds " + std::to_string(SCRIPT_FILE_BYTES + 1) +
                           " bytes, and a save script holds "),
            std::string::npos)
      << past.said;
}

// A script within the bound when its size was checked, grown past it (by a comment, which
// would compile) before it is read: the read stops at the bound, and the script is refused
// with one line.
TEST_F(SaveScriptSize, AScriptThatGrowsAfterItsSizeWasCheckedIsReadNoFurther) {
  std::string text = "PlayMusic(4)\n--";
  text += std::string(SCRIPT_FILE_BYTES - text.size(), '-');
  const std::string growth = "\n--" + std::string(100000, '-');
  const Load grown =
      LoadScript(text, [&] { std::ofstream(path, std::ios::app) << growth; });
  EXPECT_FALSE(grown.loaded);
  EXPECT_EQ(grown.said, "Could not load the save script " + path + ": it holds " +
                            std::to_string(text.size() + growth.size()) + " bytes, more than " +
                            std::to_string(SCRIPT_FILE_BYTES) + "\n");
}

}  // namespace
