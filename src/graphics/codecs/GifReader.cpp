/*
 * Parses a GIF held in memory into a GifResult. GifParser reads the screen descriptor and global
 * palette, then walks the blocks; graphic control values wait in pending_ until the next image
 * descriptor takes them. Each image's pixels flow from GifLzwDecoder into FrameSink, which undoes
 * interlacing, drops what lies off the logical screen and grows the frame's index storage row by
 * row. That growth is charged to allowance_, a byte budget shared by every frame of the file.
 * finishImage() then sets the loop count and the alpha flag. paintGifFrame turns a frame's indices
 * into B, G, R, A pixels for drawGifFrame and the canvas.
 */
#include "graphics/codecs/GifReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/ByteReader.h"
#include "graphics/LayerSurface.h"
#include "graphics/codecs/GifLzw.h"

namespace vx::codecs {
namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kCommentLabel = 0xFE;
constexpr uint8_t kPlainTextLabel = 0x01;
constexpr uint8_t kApplicationLabel = 0xFF;
// The same bit is used in the screen and image descriptor flags; the low three bits n then give a
// table of 2 << n entries.
constexpr uint8_t kColourTableFlag = 0x80;
constexpr uint8_t kInterlaceFlag = 0x40;

// Application identifiers (eight letters plus three authentication bytes) whose first
// data sub-block, when it starts with 1, carries the loop count.
constexpr std::array<std::string_view, 2> kLoopingApplications{"NETSCAPE2.0", "ANIMEXTS1.0"};

// Interlaced images store every 8th row from 0, every 8th from 4, every 4th from 2 and
// every 2nd from 1, in that order.
struct InterlacePass {
  int start;
  int step;
};
// For height 10 the passes hold 2, 1, 2 and 5 rows, so the data order is 0, 8, 4, 2, 6, 1, 3, 5,
// 7, 9.
constexpr std::array<InterlacePass, 4> kInterlacePasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};

int64_t rowsInPass(const InterlacePass& pass, int64_t height) {
  // Ceiling division of the rows from start to the bottom; a pass starting below the image has
  // none, e.g. pass {4, 8} at height 3.
  return pass.start < height ? (height - pass.start + pass.step - 1) / pass.step : 0;
}

// The image row that the data's n-th row fills.
int64_t imageRowOfDataRow(int64_t n, int64_t height, bool interlaced) {
  if (!interlaced) return n;
  for (const auto& pass : kInterlacePasses) {
    const int64_t rows = rowsInPass(pass, height);
    // For height 10 and n = 3: pass one takes 2, leaving 1; pass two takes 1, leaving 0; pass
    // three gives row 2 + 0 * 4 = 2.
    if (n < rows) return pass.start + n * pass.step;
    n -= rows;
  }
  // Only a data row past every pass ends here; height lies outside any kept row.
  return height;
}

// The position in the data of the image's row `row`.
int64_t dataRowOfImageRow(int64_t row, int64_t height, bool interlaced) {
  if (!interlaced) return row;
  int64_t before = 0;
  for (const auto& pass : kInterlacePasses) {
    // For height 10 and row 6: passes one and two do not match and count 3 rows before; pass three
    // matches, giving 3 + (6 - 2) / 4 = 4.
    if (row >= pass.start && (row - pass.start) % pass.step == 0)
      return before + (row - pass.start) / pass.step;
    before += rowsInPass(pass, height);
  }
  return before;
}

// Places decoded indices into a frame record: skips what lies off the screen (images
// start inside or right/below of it, so only their right and bottom parts can be cut),
// undoes the interlacing and grows the record's rows only as the data reaches them,
// charging every byte to the allowance the whole file shares.
class FrameSink final : public GifPixelSink {
 public:
  // frame arrives with its width and height already clipped to the screen, while imageWidth and
  // imageHeight are the block's full size that the data is laid out in.
  FrameSink(GifFrame& frame, int64_t imageWidth, int64_t imageHeight, bool interlaced,
            size_t& allowance)
      : frame_(frame),
        imageWidth_(imageWidth),
        imageHeight_(imageHeight),
        clipWidth_(frame.width),
        clipHeight_(frame.height),
        interlaced_(interlaced),
        allowance_(allowance),
        total_(imageWidth * imageHeight),
        coversImage_(clipWidth_ == imageWidth && clipHeight_ == imageHeight) {
    // From here on frame height counts the rows storage holds, grown by reachRow as pixels land.
    frame_.height = 0;
  }

  bool keeps(size_t count) override {
    // An unclipped block keeps every pixel, so no walk is needed.
    if (coversImage_) return true;
    bool kept = false;
    // The walk stops at the first piece inside the kept rectangle.
    walk(count, [&](int64_t, int64_t, int64_t, int64_t) {
      kept = true;
      return false;
    });
    return kept;
  }

  bool put(const uint8_t* run, size_t count) override {
    if (coversImage_ && !interlaced_) {
      // The common case: kept rows are whole image rows in data order.
      const int64_t end = std::min(total_, position_ + static_cast<int64_t>(count));
      if (end > static_cast<int64_t>(frame_.indices.size()) && !reachRow((end - 1) / imageWidth_))
        return false;
      uint8_t* target = frame_.indices.data() + position_;
      const size_t length = static_cast<size_t>(end - position_);
      // Copying byte by byte for short runs avoids a call to memcpy.
      if (length <= 8) {
        for (size_t i = 0; i < length; ++i) target[i] = run[i];  // most codes are short
      } else {
        std::memcpy(target, run, length);
      }
      position_ = end;
      // False once the image is full, which makes the decoder stop.
      return position_ < total_;
    }
    // A null run means keeps() said no; only the position advances.
    if (run != nullptr) {
      walk(count, [&](int64_t runOffset, int64_t row, int64_t column, int64_t length) {
        if (!reachRow(row)) return false;
        std::memcpy(frame_.indices.data() + row * clipWidth_ + column, run + runOffset,
                    static_cast<size_t>(length));
        return true;
      });
      // reachRow failing inside the walk stops it; the flag then stops decoding so the parser can
      // fail the file.
      if (overAllowance_) return false;
    }
    position_ = std::min(total_, position_ + static_cast<int64_t>(count));
    return position_ < total_;
  }

  bool overAllowance() const { return overAllowance_; }

  // Called once the data is done: notes which pixels of the kept rows never arrived.
  void finish() {
    // When every pixel arrived, rowFill stays empty.
    if (position_ >= total_) return;
    // Fewer stored rows than the clipped height already means pixels are missing.
    bool allArrived = frame_.height == clipHeight_;
    std::vector<uint16_t> fill(static_cast<size_t>(frame_.height));
    for (int64_t y = 0; y < frame_.height; ++y) {
      const int64_t dataRow = dataRowOfImageRow(y, imageHeight_, interlaced_);
      // This is how much of the row's data arrived. Without interlacing, with width 100 and
      // position 250, row 2 gets 50 and row 3 clamps to 0.
      const int64_t inRow = std::clamp<int64_t>(position_ - dataRow * imageWidth_, 0, imageWidth_);
      // Narrowing to uint16_t holds because the clipped width comes from a 16-bit field.
      fill[static_cast<size_t>(y)] = static_cast<uint16_t>(std::min(inRow, clipWidth_));
      allArrived = allArrived && fill[static_cast<size_t>(y)] == clipWidth_;
    }
    // One short row is enough to record every row's fill.
    if (!allArrived) frame_.rowFill = std::move(fill);
  }

 private:
  // Calls visit(offset in run, kept row, kept column, length) for every piece of the
  // next `count` pixels that lands inside the kept rectangle; stops when visit says so.
  template <typename Visit>
  void walk(size_t count, Visit&& visit) {
    // The walk works on a copy; put() moves position_ once the pieces are handled.
    int64_t position = position_;
    const int64_t end = std::min(total_, position_ + static_cast<int64_t>(count));
    while (position < end) {
      const int64_t dataRow = position / imageWidth_;
      const int64_t column = position % imageWidth_;
      // A piece never crosses the end of a data row.
      const int64_t length = std::min(end - position, imageWidth_ - column);
      const int64_t row = imageRowOfDataRow(dataRow, imageHeight_, interlaced_);
      // The right part past the screen is cut; a column already past it gives an empty piece.
      const int64_t to = std::min(column + length, clipWidth_);
      // Rows below the screen are skipped. With interlacing, the kept rows arrive out of order.
      if (row < clipHeight_ && column < to &&
          !visit(position - position_, row, column, to - column))
        return;
      position += length;
    }
  }

  bool reachRow(int64_t row) {
    if (row < frame_.height) return true;
    // Storage covers every row up to this one, so an interlaced row 8 arriving first at clipped
    // width 100 charges 900 bytes at once; earlier rows fill in later.
    const size_t wanted = static_cast<size_t>((row + 1) * clipWidth_);
    const size_t more = wanted - frame_.indices.size();
    // The allowance is a reference to the parser's budget, so earlier frames' storage counts too.
    if (more > allowance_) {
      overAllowance_ = true;
      return false;
    }
    allowance_ -= more;
    frame_.indices.resize(wanted);
    frame_.height = static_cast<int>(row + 1);
    return true;
  }

  GifFrame& frame_;
  const int64_t imageWidth_, imageHeight_;
  const int64_t clipWidth_, clipHeight_;
  const bool interlaced_;
  size_t& allowance_;
  const int64_t total_;
  const bool coversImage_;
  int64_t position_ = 0;
  bool overAllowance_ = false;
};

// Graphic control values waiting for the next image block.
struct PendingControl {
  uint8_t disposal = 0;
  bool transparent = false;
  uint16_t delay = 0;
  uint8_t transparentIndex = 0;
};

struct SubBlock {
  std::span<const uint8_t> bytes;
  // Defaulting to true lets an empty result stand for the end of the chain.
  bool last = true;  // the chain's terminator, or the data ended
};

SubBlock readSubBlock(ByteReader& reader) {
  const uint8_t length = reader.u8();
  if (!reader.ok() || length == 0) return {};
  const auto bytes = reader.bytes(length);
  // A failed read marks the block as the last one.
  return {bytes, !reader.ok()};
}

void copyPalette(std::span<const uint8_t> table, std::array<uint8_t, 256 * 3>& palette) {
  // Entries a shorter table does not cover stay black; a 4-entry table fills 12 bytes.
  palette.fill(0);
  std::memcpy(palette.data(), table.data(), std::min(table.size(), palette.size()));
}

class GifParser {
 public:
  explicit GifParser(std::span<const uint8_t> file) : reader_(file) {}

  GifResult parse() {
    if (!readScreen()) return std::move(result_);
    bool more = true;
    // Reaching the end of the data also ends reading, like a trailer.
    while (more && !reader_.atEnd()) {
      const uint8_t introducer = reader_.u8();
      switch (introducer) {
        case kExtensionIntroducer:
          more = readExtension();
          break;
        case kImageSeparator:
          more = readImage();
          break;
        case kTrailer:
          more = false;
          break;
        default:
          more = false;  // no block starts with this byte: the usable data ends here
      }
      // An error set while reading a block (fail) ends the parse at once.
      if (result_.error != GifError::None) return std::move(result_);
    }
    // Runs after a trailer, an unknown byte or the end of the data alike.
    finishImage();
    return std::move(result_);
  }

 private:
  bool readScreen() {
    const auto signature = reader_.text(6);
    const int width = reader_.u16();
    const int height = reader_.u16();
    const uint8_t flags = reader_.u8();
    reader_.skip(2);  // background index (frames clear to transparent) and aspect ratio
    // One ok() check after all reads covers every field.
    if (!reader_.ok() || (signature != "GIF87a" && signature != "GIF89a"))
      return fail(GifError::Damaged);
    // The size check comes before the zero check and before any table is read.
    if (width > kGifMaxSide || height > kGifMaxSide) return fail(GifError::BadSize);
    if (width == 0 || height == 0) return fail(GifError::Damaged);
    result_.image.screenWidth = width;
    result_.image.screenHeight = height;
    if (flags & kColourTableFlag) {
      // With n = 7 this reads 256 entries, 768 bytes.
      const auto table = reader_.bytes(3 * (size_t{2} << (flags & 7)));
      if (!reader_.ok()) return fail(GifError::Damaged);
      copyPalette(table, globalPalette_);
    }
    return true;
  }

  bool fail(GifError error) {
    result_.error = error;
    return false;
  }

  // Returns false when the data ended inside the extension.
  bool readExtension() {
    const uint8_t label = reader_.u8();
    // The data ended right after the introducer.
    if (!reader_.ok()) return false;
    // The first sub-block holds the graphic control fields or the application identifier.
    SubBlock block = readSubBlock(reader_);
    if (label == kGraphicControlLabel && block.bytes.size() >= 4) {
      // In the packed byte, bits 2 to 4 are the disposal and bit 0 is the transparency flag.
      pending_.disposal = (block.bytes[0] >> 2) & 7;
      pending_.transparent = block.bytes[0] & 1;
      // The delay is little-endian.
      pending_.delay = static_cast<uint16_t>(block.bytes[1] | (block.bytes[2] << 8));
      pending_.transparentIndex = block.bytes[3];
    } else if (label == kPlainTextLabel) {
      pending_ = {};  // the text is the graphic the control values belonged to
    }
    const bool comment = label == kCommentLabel;
    const std::string_view identifier(reinterpret_cast<const char*>(block.bytes.data()),
                                      block.bytes.size());
    const bool looping = label == kApplicationLabel &&
                         std::find(kLoopingApplications.begin(), kLoopingApplications.end(),
                                   identifier) != kLoopingApplications.end();
    // Every sub-block of a comment is appended, the first included.
    for (;;) {
      if (comment)
        result_.image.comment.append(reinterpret_cast<const char*>(block.bytes.data()),
                                     block.bytes.size());
      if (block.last) break;
      block = readSubBlock(reader_);
      // Any later sub-block starting with 1 sets the count, the last one winning; bytes 1, 0, 0
      // give 0, loop forever.
      if (looping && block.bytes.size() >= 3 && block.bytes[0] == 1)
        loopCount_ = block.bytes[1] | (block.bytes[2] << 8);
    }
    // False ends the parse when the data ran out inside the chain.
    return reader_.ok();
  }

  // Returns false when reading has to stop after this block.
  bool readImage() {
    const int64_t left = reader_.u16();
    const int64_t top = reader_.u16();
    const int64_t width = reader_.u16();
    const int64_t height = reader_.u16();
    const uint8_t flags = reader_.u8();
    if (!reader_.ok()) return false;

    GifFrame frame;
    frame.left = static_cast<int>(left);
    frame.top = static_cast<int>(top);
    const int64_t screenWidth = result_.image.screenWidth;
    const int64_t screenHeight = result_.image.screenHeight;
    // Only the part on the screen is kept; a block wholly outside keeps no pixels.
    frame.width = static_cast<int>(std::clamp<int64_t>(screenWidth - left, 0, width));
    frame.height = static_cast<int>(std::clamp<int64_t>(screenHeight - top, 0, height));
    // Both sides are zeroed so an off-screen block is plainly empty.
    if (frame.width == 0 || frame.height == 0) frame.width = frame.height = 0;
    frame.disposal = pending_.disposal;
    frame.transparent = pending_.transparent;
    frame.delay = pending_.delay;
    frame.transparentIndex = pending_.transparentIndex;
    frame.loopCount = loopCount_;
    frame.interlaced = flags & kInterlaceFlag;
    // Control values apply to one image only.
    pending_ = {};
    // Blocks past the limit are still read through so later data is reached.
    const bool kept = result_.image.frames.size() < kGifMaxFrames;

    // The global palette stays when there is no local table or it was cut short.
    frame.palette = globalPalette_;
    if (flags & kColourTableFlag) {
      const auto table = reader_.bytes(3 * (size_t{2} << (flags & 7)));
      if (reader_.ok()) copyPalette(table, frame.palette);
    }
    const int minCodeSize = reader_.u8();
    if (!reader_.ok()) {
      // With no code size, the frame is kept without rows, so it draws nothing.
      frame.height = 0;
      keep(std::move(frame), kept);
      return false;
    }

    GifSubBlocks data(reader_);
    // An invalid code size is ignored for a block without pixels, which is never decoded.
    const bool hasPixels = width > 0 && height > 0;
    if (hasPixels && !gifLzwCodeSizeValid(minCodeSize)) return fail(GifError::Damaged);
    // Frames that are not kept or lie off the screen have their data only skipped.
    if (kept && frame.width > 0) {
      FrameSink sink(frame, width, height, frame.interlaced, allowance_);
      GifLzwDecoder decoder(minCodeSize);
      // How the decoder ended (bad code, data end, full image) is not checked; the pixels simply
      // stop there.
      decoder.run(data, sink);
      if (sink.overAllowance()) return fail(GifError::Damaged);
      sink.finish();
    }
    // Reads past what the decoder left, including data after the end code.
    data.skipRest();
    keep(std::move(frame), kept);
    // A truncated chain keeps this frame but ends the parse.
    return !data.truncated();
  }

  void keep(GifFrame&& frame, bool kept) {
    if (kept) result_.image.frames.push_back(std::move(frame));
  }

  void finishImage() {
    GifImage& image = result_.image;
    image.loopCount = loopCount_;
    // With no frames at all, the layer gets alpha.
    bool alpha = image.frames.empty();
    if (!alpha) {
      const GifFrame& first = image.frames.front();
      alpha = first.left != 0 || first.top != 0 || first.width != image.screenWidth ||
              first.height != image.screenHeight || !first.rowFill.empty();
    }
    for (const GifFrame& frame : image.frames) alpha = alpha || frame.transparent;
    image.hasAlpha = alpha;
  }

  ByteReader reader_;
  GifResult result_;
  std::array<uint8_t, 256 * 3> globalPalette_{};
  PendingControl pending_;
  int loopCount_ = -1;
  // One budget for the whole file.
  size_t allowance_ = kGifMaxDecodedBytes;
};

}  // namespace

GifResult decodeGif(std::span<const uint8_t> file) {
  return GifParser(file).parse();
}

void paintGifFrame(const GifFrame& frame, uint8_t* bgra, int width, int height, size_t pitch,
                   GifPaint mode) {
  const size_t frameWidth = static_cast<size_t>(std::max(frame.width, 0));
  const size_t frameHeight = static_cast<size_t>(std::max(frame.height, 0));
  // A frame whose storage is smaller than its size or rows claim is not drawn.
  if (frame.indices.size() < frameWidth * frameHeight ||
      (!frame.rowFill.empty() && frame.rowFill.size() < frameHeight))
    return;
  std::array<uint32_t, 256> colours;
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint8_t* rgb = frame.palette.data() + i * 3;
    // Palette R, G, B becomes a word with B in the low byte and alpha 255 on top.
    colours[i] = rgb[2] | (rgb[1] << 8) | (rgb[0] << 16) | 0xFF000000u;
  }
  const bool keepUnder = mode == GifPaint::KeepUnderTransparent;
  // A negative position skips the columns and rows left of and above the target.
  const int firstColumn = std::max(0, -frame.left);
  const int firstRow = std::max(0, -frame.top);
  // Rows below the target's bottom are cut off.
  const int64_t lastRow = std::min<int64_t>(frame.height, int64_t{height} - frame.top);
  for (int64_t y = firstRow; y < lastRow; ++y) {
    // Limited by the row's delivered pixels and the target's right edge; with width 100, left 80
    // and a fill of 50, 20 are drawn.
    const int64_t count =
        std::min<int64_t>(frame.pixelsInRow(static_cast<int>(y)), int64_t{width} - frame.left);
    const uint8_t* source = frame.indices.data() + static_cast<size_t>(y) * frameWidth;
    uint8_t* target = bgra + static_cast<size_t>(frame.top + y) * pitch;
    for (int64_t x = firstColumn; x < count; ++x) {
      const uint8_t index = source[x];
      uint32_t colour = colours[index];
      if (frame.transparent && index == frame.transparentIndex) {
        if (keepUnder) continue;
        // Replace keeps the colour but clears alpha to 0.
        colour &= 0x00FFFFFFu;
      }
      uint8_t* pixel = target + static_cast<size_t>(frame.left + x) * 4;
      // Written as B, G, R, A bytes.
      pixel[0] = colour & 0xFF;
      pixel[1] = (colour >> 8) & 0xFF;
      pixel[2] = (colour >> 16) & 0xFF;
      pixel[3] = colour >> 24;
    }
  }
}

void drawGifFrame(const GifFrame& frame, LayerSurface& surface) {
  paintGifFrame(frame, surface.data(), surface.width(), surface.height(), surface.pitch(),
                GifPaint::Replace);
}

}  // namespace vx::codecs
