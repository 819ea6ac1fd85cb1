// The dialog frame and the modal text box.
#include "dialogs/dialogs.h"
#include <algorithm>
#include "core/game.h"
#include "core/globals.h"
#include "core/quest_files.h"
#include "dialogs/text.h"
#include "platform/display/display.h"
#include "platform/events/events.h"
#include "platform/system/app.h"

// Centres a box of the content's height plus 64 (the 32-pixel top and bottom pieces) in the
// 416-pixel play field: content of 100 gives top (416 - 164) / 2 = 126; content over 352 makes the
// top negative.
TDialogFrame DialogFrame(int contentHeight) {
  TDialogFrame frame;
  frame.width = ImageWidth(imgDialogMiddle);
  frame.height = contentHeight;
  frame.left = (640 - frame.width) / 2;
  frame.top = (416 - (contentHeight + 64)) / 2;
  return frame;
}

void DrawDialogFrame(const TDialogFrame& frame) {
  // The top and bottom pieces are centred by their own widths, not by frame.left, so they need not
  // match the middle piece's width.
  DrawImage(imgDialogTop, (640 - ImageWidth(imgDialogTop)) / 2, frame.top, 0);
  DrawImageRect(imgDialogMiddle, frame.left, frame.ContentTop(), frame.width, frame.height, 0);
  DrawImage(imgDialogBottom, (640 - ImageWidth(imgDialogBottom)) / 2,
            frame.ContentTop() + frame.height, 0);
}

TDialogContent DialogContent(const std::string& image, int imageRight) {
  TDialogContent content;
  content.lineHeight = TextHeight("Wg");
  // The text keeps 32 pixels of margin on each side of the middle piece; a portrait takes its own
  // width and a 32-pixel gap more.
  content.textWidth = ImageWidth(imgDialogMiddle) - 64;
  content.imageRight = imageRight;
  // No portrait is named by an empty image name.
  if (!image.empty()) content.portrait = LoadQuestImage(settings->imageDir + image);
  if (content.portrait) content.textWidth -= ImageWidth(content.portrait) + 32;
  return content;
}

int TDialogContent::FrameHeight(int textHeight) const {
  return portrait ? std::max(textHeight, ImageHeight(portrait)) : textHeight;
}

// With no portrait the text is centred on the screen; with the portrait on the left the text
// starts past margin, portrait and gap.
int TDialogContent::TextX(const TDialogFrame& frame) const {
  if (!portrait) return (640 - textWidth) / 2;
  if (imageRight) return frame.left + 32;
  return frame.left + 64 + ImageWidth(portrait);
}

// Only called with a portrait loaded: DrawDialogPortrait returns first without one.
int TDialogContent::PortraitX(const TDialogFrame& frame) const {
  if (imageRight) return frame.left + frame.width - ImageWidth(portrait) - 32;
  return frame.left + 32;
}

void DrawDialogBackground(int menuBackground) {
  SetColor(255, 255, 255);
  if (menuBackground)
    DrawImage(imgMenu, 0, 0, 0);
  else
    DrawScreen();
}

void DrawDialogPortrait(const TDialogContent& content, const TDialogFrame& frame) {
  if (!content.portrait) return;
  SetColor(255, 255, 255);
  DrawImage(content.portrait, content.PortraitX(frame), frame.ContentTop(), 0);
}

void DrawShadowedText(const std::string& text, int x, int y, int width, int r, int g, int b) {
  SetColor(0, 0, 0);
  // The shadow is drawn first so the coloured text covers all but its offset edge; height and
  // flags 0 keep both at the top left.
  DrawTextEx(text, x + 1, y + 1, width, 0, 0);
  SetColor(r, g, b);
  DrawTextEx(text, x, y, width, 0, 0);
}

int DisplayText(const std::string& text, int r, int g, int b, const std::string& image,
                int imageRight, int menuBackground) {
  const TDialogContent content = DialogContent(image, imageRight);
  // The lines are counted with the same wrap DrawTextEx draws, so the frame fits them exactly.
  const int textHeight = CountLinesEx(text, content.textWidth) * content.lineHeight;
  const TDialogFrame frame = DialogFrame(content.FrameHeight(textHeight));
  const int x = content.TextX(frame);
  // Everything is redrawn each pass, as ShowAndTakeKey shows the picture without waiting.
  for (;;) {
    DrawDialogBackground(menuBackground);
    SetColor(255, 255, 255);
    DrawDialogFrame(frame);
    DrawDialogPortrait(content, frame);
    DrawShadowedText(text, x, frame.ContentTop(), content.textWidth, r, g, b);
    SetColor(255, 255, 255);
    const int key = ShowAndTakeKey();
    // A key of -1 means no press this pass.
    if (key >= 0 && (key == settings->kEnter || key == settings->kExit)) {
      FixedRateLogic->Init();
      return 1;
    }
  }
}

void SayFailure(const std::string& text, int menuBackground) {
  WriteError(text);
  DisplayText(text, 255, 255, 255, "", 0, menuBackground);
}
