/*
 * Builds and reads a layer's picture block. captureLayerImage lays out the uncompressed form,
 * compresses it with the image codec and puts a block header in front; readLayerImage decompresses
 * it and points pixels into the decompressed data. The pixels span therefore stays valid only
 * while StoredImage's data is unchanged.
 */
#include "save/LayerImageBlock.h"

#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "save/BlockCodecs.h"

namespace vx::save {

SaveFailure captureLayerImage(const platform::PictureView& picture, std::vector<uint8_t>& block) {
  // Four bytes per pixel; for width 2 and height 3, rows are 8 bytes, pixels 24, and data ends at
  // 8 + 1680 + 24 = 1712 bytes.
  const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
  const size_t pixelBytes = rowBytes * static_cast<size_t>(picture.height);
  // The head and the record are zeros apart from the sizes; the pixels are appended
  // row by row rather than written over zeros.
  std::vector<uint8_t> data(8 + kLayerRecordBytes, 0);
  data.reserve(data.size() + pixelBytes);
  ByteWriter head;
  head.u32(kLayerRecordBytes);
  head.u32(static_cast<uint32_t>(pixelBytes));
  std::memcpy(data.data(), head.data().data(), 8);
  // Of the record only the size is written: readers use nothing else.
  ByteWriter size;
  size.u32(static_cast<uint32_t>(picture.width));
  size.u32(static_cast<uint32_t>(picture.height));
  std::memcpy(data.data() + 8 + kRecordWidthOffset, size.data().data(), 8);
  for (int y = 0; y < picture.height; ++y) {
    // Rows sit pitch bytes apart in the picture but are copied without that padding, so each
    // stored row is exactly rowBytes long.
    const uint8_t* row = picture.pixels + static_cast<size_t>(picture.pitch) * y;
    data.insert(data.end(), row, row + rowBytes);
  }

  block.assign(kBlockHeaderBytes, 0);
  if (!compressAppend(kImageCodec, data, block)) return SaveFailure::box(texts::kCompressionError);
  BlockHeader h;
  h.kind = kImageBlock;
  // sizeA is the compressed length after the header and sizeB the uncompressed length, which
  // readLayerImage passes to uncompressExact as the exact size to expect.
  h.sizeA = static_cast<uint32_t>(block.size() - kBlockHeaderBytes);
  h.sizeB = static_cast<uint32_t>(data.size());
  writeBlockHeader(block, h);
  return {};
}

bool StoredImage::hasAlpha() const {
  // Index 3 of each four-byte pixel is its alpha byte; with no pixels the result is false.
  for (size_t i = 3; i < pixels.size(); i += 4)
    if (pixels[i] != 255) return true;
  return false;
}

SaveFailure readLayerImage(const FoundBlock& block, StoredImage& out) {
  if (!uncompressExact(kImageCodec.codec, block.bytes.subspan(kBlockHeaderBytes),
                       block.header.sizeB, out.data))
    return SaveFailure::box(texts::kZlibUncompressError);
  ByteReader r(out.data);
  if (r.u32() != kLayerRecordBytes || !r.ok())
    return SaveFailure::message(messages::kBadImageRecord);
  r.u32();  // the pixel byte count; the record's size decides what is read
  const auto record = r.bytes(kLayerRecordBytes);
  if (!r.ok()) return SaveFailure::message(messages::kBadImageRecord);
  ByteReader size(record.subspan(kRecordWidthOffset, 8));
  out.width = static_cast<int32_t>(size.u32());
  out.height = static_cast<int32_t>(size.u32());
  if (out.width <= 0 || out.height <= 0) return SaveFailure::message(messages::kBadImageRecord);
  const uint64_t pixelBytes =
      static_cast<uint64_t>(out.width) * 4 * static_cast<uint64_t>(out.height);
  if (pixelBytes <= r.remaining()) out.pixels = r.bytes(static_cast<size_t>(pixelBytes));
  return {};
}

}  // namespace vx::save
