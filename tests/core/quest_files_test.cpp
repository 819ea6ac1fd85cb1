// The quest's images, sounds and music that cannot be used say so, one line each on standard
// error with the file and why; those that load, and music that only finds no audio device to
// play it, say nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/quest_files.h"
#include "platform/audio/audio.h"
#include "platform/graphics/graphics.h"
#include "support/files.h"
#include "support/sounds.h"

namespace {

struct FileCase {
  const char* file;
  int frames;        // 0: the whole image
  const char* why;   // null: it loads and nothing is said
};

TEST(QuestFiles, ImagesSayWhyTheyCannotBeUsed) {
  const std::string dir = testsupport::ScratchDir("images") + "/";
  testsupport::WriteFileBytes(dir + "text.png", "no picture here");
  ASSERT_TRUE(SavePixmapPNG(CreatePixmap(64, 32), dir + "strip.png"));  // two frames of 32
  // The header of a run-length BMP, as far as the reader looks.
  std::string rle8 = "BM" + std::string(12, '\0') + std::string("\x28\0\0\0", 4) + std::string(40, '\0');
  rle8[28] = 8;
  rle8[30] = 1;
  testsupport::WriteFileBytes(dir + "rle8.bmp", rle8);
  const std::string notAnImage = NotAnImage();
  const FileCase cases[] = {
      {"none.png", 0, "No such file or directory"},
      {"text.png", 0, notAnImage.c_str()},
      {"strip.png", 0, nullptr},
      {"none.png", 2, "No such file or directory"},
      {"text.png", 2, notAnImage.c_str()},
      {"strip.png", 4, "it holds fewer than 4 frames of 32 x 32 pixels"},
      {"strip.png", 2, nullptr},
      {"rle8.bmp", 0, "an RLE8 BMP: uncompressed BMPs are read"},
      {"rle8.bmp", 2, "an RLE8 BMP: uncompressed BMPs are read"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.frames));
    testing::internal::CaptureStderr();
    const TImagePtr image = c.frames ? LoadQuestAnimImage(dir + c.file, 32, 32, c.frames)
                                     : LoadQuestImage(dir + c.file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              c.why ? "Could not load the image " + dir + c.file + ": " + c.why + "\n" : "");
    EXPECT_EQ(image != nullptr, c.why == nullptr);
  }
}

TEST(QuestFiles, SoundsAndMusicSayWhyTheyCannotBeUsed) {
  const std::string dir = testsupport::ScratchDir("sounds") + "/";
  testsupport::WriteFileBytes(dir + "text.wav", "no sound here");
  testsupport::WriteFileBytes(dir + "tune.wav", testsupport::TinyWav());
  using testsupport::PcmFormat;
  using testsupport::Wav;
  const std::string data = testsupport::TonePcm(2, 44100, 16, 440, 1000);
  testsupport::WriteFileBytes(dir + "s24.wav", Wav(PcmFormat(2, 44100, 24), data));
  // A JUNK chunk before the format chunk, where a writer keeps room for a larger header.
  const std::string junk = Wav(PcmFormat(2, 44100, 16), data);
  testsupport::WriteFileBytes(dir + "junk.wav", junk.substr(0, 12) + "JUNK" + testsupport::U32(28) +
                                                    std::string(28, '\0') + junk.substr(12));
  // The silent driver plays no music streams: a music file that the readers take says
  // nothing then.
  ASSERT_TRUE(SetAudioDriver("Null"));
  const char* const kinds[] = {"sound", "music"};
  const std::string notASound = NotASound();
  for (const char* kind : kinds) {
    const FileCase cases[] = {
        {"none.wav", 0, "No such file or directory"},
        {"", 0, "Is a directory"},
        {"text.wav", 0, notASound.c_str()},
        {"tune.wav", 0, nullptr},
        {"junk.wav", 0, nullptr},
        {"s24.wav", 0, "24-bit samples: 8- and 16-bit PCM are read"},
    };
    for (const FileCase& c : cases) {
      SCOPED_TRACE(std::string(kind) + " " + c.file);
      const std::string path = dir + c.file;
      testing::internal::CaptureStderr();
      const bool sound = std::string(kind) == "sound";
      const bool made = sound ? LoadQuestSound(path, 0) != nullptr
                              : CreateMusicStream(path, 1, 0) != nullptr;
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                c.why ? "Could not load the " + std::string(kind) + " " + path + ": " + c.why + "\n"
                      : "");
      EXPECT_EQ(made, sound && c.why == nullptr);
    }
  }
}

// The authors' guide quotes the words said for a file of no kind that is read, as the
// readers make them from the formats they know.
TEST(QuestFiles, TheGuideQuotesTheWordsForAFileOfNoKindRead) {
  std::ifstream file(std::string(CORVEL_SOURCE_DIR) + "/docs/media.md");
  std::stringstream text;
  text << file.rdbuf();
  std::string words;  // the page with its line breaks as spaces
  for (const char c : text.str()) words += c == '\n' ? ' ' : c;
  for (const std::string& said : {NotAnImage(), NotASound()}) {
    EXPECT_NE(words.find('"' + said + '"'), std::string::npos) << said;
  }
}

}  // namespace
