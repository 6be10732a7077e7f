/*
 * Decodes one Ogg Theora stream, picked by serial, with libtheora. open finds the stream and runs
 * readHeaders, which fills info_, comment_ and setup_ and derives format_ from them. startDecoding
 * checks the coded size and then calls rewind, which makes the decoder and skips the three headers
 * so that decodeNext can feed one packet per call. countFrames uses its own packet reader, so it
 * leaves the decoding position untouched.
 */
#include "movie/TheoraStream.h"

#include "messages/MessageNumbers.h"

namespace vx::movie {

TheoraStream::TheoraStream(const MovieByteSource& source, int serial)
    : source_(source), serial_(serial), packets_(source, serial) {
  th_info_init(&info_);
  th_comment_init(&comment_);
}

TheoraStream::~TheoraStream() {
  if (decoder_) th_decode_free(decoder_);
  if (setup_) th_setup_free(setup_);
  th_comment_clear(&comment_);
  th_info_clear(&info_);
}

Result<std::unique_ptr<TheoraStream>> TheoraStream::open(const MovieByteSource& source,
                                                         std::string_view name) {
  const OggStreamSerials serials = findOggStreams(source);
  if (!serials.theora) return Failure(msg::kCannotRead, {std::string(name)});
  std::unique_ptr<TheoraStream> stream(new TheoraStream(source, *serials.theora));
  VX_TRY(stream->readHeaders(name));
  return stream;
}

Status TheoraStream::readHeaders(std::string_view name) {
  const Failure damaged(msg::kCannotRead, {std::string(name)});
  ogg_packet packet;
  for (;;) {
    if (!packets_.next(packet)) return damaged;
    // libtheora returns a positive value for each header packet it took, 0 on the first data
    // packet once all headers are in, and a negative value on any error.
    const int result = th_decode_headerin(&info_, &comment_, &setup_, &packet);
    if (result < 0) return damaged;
    if (result == 0) break;
  }
  // The first data packet was consumed by the header reader; it is read again when
  // decoding starts (the stream is rewound then).
  firstPacketPending_ = true;
  format_.codedWidth = static_cast<int>(info_.frame_width);
  format_.codedHeight = static_cast<int>(info_.frame_height);
  format_.pictureX = static_cast<int>(info_.pic_x);
  format_.pictureY = static_cast<int>(info_.pic_y);
  format_.pictureWidth = static_cast<int>(info_.pic_width);
  format_.pictureHeight = static_cast<int>(info_.pic_height);
  format_.rateNumerator = info_.fps_numerator;
  format_.rateDenominator = info_.fps_denominator;
  // libtheora checks this too; the converter relies on it, so it is held here as well.
  if (info_.pic_x + info_.pic_width > info_.frame_width ||
      info_.pic_y + info_.pic_height > info_.frame_height)
    return damaged;
  switch (info_.pixel_fmt) {
    case TH_PF_420:
      format_.layout = ChromaLayout::Yuv420;
      break;
    case TH_PF_422:
      format_.layout = ChromaLayout::Yuv422;
      break;
    case TH_PF_444:
      format_.layout = ChromaLayout::Yuv444;
      break;
    default:
      return damaged;
  }
  return Status::success();
}

uint32_t TheoraStream::countFrames() {
  OggPackets counter(source_, serial_);
  ogg_packet packet;
  uint32_t packets = 0;
  // The count stops at UINT32_MAX instead of wrapping, so a huge stream cannot come back as a
  // small count.
  while (counter.next(packet))
    if (packets < UINT32_MAX) ++packets;
  // The three header packets are not frames.
  return packets > 3 ? packets - 3 : 0;
}

Status TheoraStream::startDecoding() {
  // The product is taken in 64 bits, and the checks run before th_decode_alloc, so no reference
  // frames are made for an oversized header. Example: 4112 x 4112 is exactly kMaxCodedArea and
  // passes; 4128 x 4112 is 16974336 and fails; a zero side fails through codedArea <= 0.
  const int64_t codedArea = int64_t{format_.codedWidth} * format_.codedHeight;
  if (format_.codedWidth > kMaxCodedSide || format_.codedHeight > kMaxCodedSide ||
      codedArea > kMaxCodedArea || codedArea <= 0)
    return Failure(msg::kOutOfMemory);
  return rewind();
}

Status TheoraStream::rewind() {
  if (decoder_) th_decode_free(decoder_);
  // The old decoder is freed first, so if allocation fails decoder_ stays null and decodeNext
  // returns false until a later rewind succeeds.
  decoder_ = th_decode_alloc(&info_, setup_);
  if (!decoder_) return Failure(msg::kOutOfMemory);
  // Skip the three header packets.
  packets_.rewind();
  ogg_packet packet;
  for (int i = 0; i < 3; ++i)
    if (!packets_.next(packet)) break;
  firstPacketPending_ = false;
  nextFrame_ = 0;
  decodedAny_ = false;
  return Status::success();
}

bool TheoraStream::decodeNext(YuvPicture* picture) {
  if (!decoder_) return false;
  ogg_packet packet;
  if (!packets_.next(packet)) return false;
  ogg_int64_t granule = 0;
  // A damaged packet keeps the previous picture, as a dropped frame would.
  const int result = th_decode_packetin(decoder_, &packet, &granule);
  if (result == 0) decodedAny_ = true;
  // The counter advances for every data packet read, damaged or duplicated, which keeps it in step
  // with countFrames' one frame per data packet.
  ++nextFrame_;
  if (picture) {
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(decoder_, planes) != 0) return false;
    picture->luma = {planes[0].data, planes[0].stride};
    picture->cb = {planes[1].data, planes[1].stride};
    picture->cr = {planes[2].data, planes[2].stride};
    picture->layout = format_.layout;
    picture->x = format_.pictureX;
    picture->y = format_.pictureY;
    picture->width = format_.pictureWidth;
    picture->height = format_.pictureHeight;
  }
  return true;
}

}  // namespace vx::movie
