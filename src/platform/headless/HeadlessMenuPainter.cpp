/*
 * Paints menus straight into a window's B, G, R, A client picture, and every mark, from the border
 * to each ink dash, is one call to the clipped rectangle filler. The pop-up painter sizes its box
 * from the longest label, moves it back inside the picture, then draws the rows top to bottom. The
 * bar painter fills a fixed-height strip and lays labels out left to right. Both painters do
 * nothing when the pixel buffer is smaller than width × height × 4 bytes.
 */
#include "platform/headless/HeadlessMenuPainter.h"

#include <algorithm>
#include <string>

namespace vx::platform::headless {

namespace {

constexpr uint32_t kFace = 0xF0F0F0, kBorder = 0x808080, kInk = 0x202020, kGreyInk = 0xA0A0A0;
constexpr int kInkStep = 7, kInkWidth = 5, kLabelLeft = 20, kRightRoom = 20;

// The box is clipped to the picture before any write, so negative or overhanging rectangles are
// cut off. The colour is stored low byte first: 0x808080 becomes 0x80, 0x80, 0x80 and then alpha
// 0xFF.
void fill(ClientPicture& p, int x, int y, int w, int h, uint32_t rgb) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(p.width, x + w), y1 = std::min(p.height, y + h);
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) {
      uint8_t* px = p.pixels.data() + (size_t(row) * size_t(p.width) + size_t(col)) * 4;
      px[0] = rgb & 0xFF;
      px[1] = (rgb >> 8) & 0xFF;
      px[2] = (rgb >> 16) & 0xFF;
      px[3] = 0xFF;
    }
}

// Characters of a UTF-8 label (continuation bytes are not counted).
int characters(const std::string& text) {
  // Every byte except a 10xxxxxx continuation byte starts a character, so "é" (two bytes) counts
  // as 1.
  return int(std::count_if(text.begin(), text.end(),
                           [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; }));
}

void paintLabel(ClientPicture& p, const MenuEntry& e, int x, int y, int height) {
  const uint32_t ink = e.enabled ? kInk : kGreyInk;
  const int count = characters(e.text);
  for (int i = 0; i < count; ++i) fill(p, x + i * kInkStep, y + height / 2 - 1, kInkWidth, 3, ink);
}

}  // namespace

void paintPopupMenu(ClientPicture p, const std::vector<MenuEntry>& items, int x, int y) {
  if (p.width <= 0 || p.height <= 0 || p.pixels.size() < size_t(p.width) * p.height * 4) return;
  int longest = 0;
  for (const MenuEntry& e : items) longest = std::max(longest, characters(e.text));
  // For example, a longest label of 10 characters gives 20 + 10 × 7 + 20 = 110 pixels.
  const int width = kLabelLeft + longest * kInkStep + kRightRoom;
  // An empty list still gets one row: 1 × 18 + 4 = 22 pixels, so the border and face boxes are
  // never empty.
  const int height = std::max(1, int(items.size())) * kMenuRowHeight + 4;
  // Like a desktop menu, it opens towards where there is room.
  if (x + width > p.width) x = std::max(0, x - width);
  if (y + height > p.height) y = std::max(0, p.height - height);
  fill(p, x, y, width, height, kBorder);
  fill(p, x + 1, y + 1, width - 2, height - 2, kFace);
  int rowY = y + 2;
  for (const MenuEntry& e : items) {
    if (e.separator) {
      fill(p, x + 4, rowY + kMenuRowHeight / 2, width - 8, 1, kBorder);
    } else {
      paintLabel(p, e, x + kLabelLeft, rowY, kMenuRowHeight);
      if (e.checked) fill(p, x + 6, rowY + 6, 6, 6, e.enabled ? kInk : kGreyInk);
      if (e.submenu >= 0)
        for (int i = 0; i < 4; ++i) fill(p, x + width - 12 + i, rowY + 5 + i, 1, 8 - 2 * i, kInk);
    }
    rowY += kMenuRowHeight;
  }
}

void paintMenuBar(ClientPicture p, const std::vector<MenuEntry>& items) {
  if (p.width <= 0 || p.height <= 0 || p.pixels.size() < size_t(p.width) * p.height * 4) return;
  fill(p, 0, 0, p.width, kMenuBarHeight, kFace);
  fill(p, 0, kMenuBarHeight - 1, p.width, 1, kBorder);
  int x = 8;
  for (const MenuEntry& e : items) {
    if (e.separator) {
      fill(p, x, 3, 1, kMenuBarHeight - 6, kBorder);
      x += 8;
      continue;
    }
    paintLabel(p, e, x, 0, kMenuBarHeight);
    // Each label takes 7 pixels per character, plus a 14-pixel gap before the next label.
    x += characters(e.text) * kInkStep + 14;
  }
}

}  // namespace vx::platform::headless
