// libjpeg-turbo behind status values. libjpeg's error routine must not return, so ours
// long-jumps back to the setjmp of the one C-style step that is running. Each such
// step (startDecode, beginRows, finishRows, compressInto) keeps only C structs and plain
// pointers live across its setjmp, and the state a jump abandons is released by
// libjpeg's own abort/destroy calls, so nothing with a C++ destructor is skipped.
#include "resources/codecs/Jpeg.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vx::codecs {

namespace {

// A stream with more scans than this is hostile: each progressive scan walks the whole
// coefficient buffer, so thousands of tiny scans would stall the player.
constexpr int kMaxScans = 500;
// Coefficient buffers of progressive pictures are the one large allocation libjpeg
// makes on its own; a header that asks for more than this is refused.
constexpr long kMaxLibraryMemory = 1L << 30;

struct ErrorBridge {
  jpeg_error_mgr base;  // first member: libjpeg hands us a pointer to it
  std::jmp_buf jump;
};

[[noreturn]] void exitByJump(j_common_ptr info) {
  ErrorBridge* bridge = reinterpret_cast<ErrorBridge*>(info->err);
  std::longjmp(bridge->jump, 1);
}

void silent(j_common_ptr) {}

void limitScans(j_common_ptr info) {
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
    exitByJump(info);
}

void installErrorBridge(ErrorBridge& bridge) {
  jpeg_std_error(&bridge.base);
  bridge.base.error_exit = exitByJump;
  bridge.base.output_message = silent;
}

}  // namespace

struct JpegDecoder::State {
  jpeg_decompress_struct info;
  ErrorBridge error;
  jpeg_progress_mgr progress;
  bool started = false;
  // Set by readFirstRow(): the output has begun and row 0 waits in `scratch`.
  bool firstRowRead = false;
  JpegPlanes planes = JpegPlanes::Colour;
  JSAMPARRAY scratch = nullptr;
};

namespace {

bool createDecoder(jpeg_decompress_struct* info, ErrorBridge* error) {
  if (setjmp(error->jump)) {
    jpeg_destroy_decompress(info);
    return false;
  }
  jpeg_create_decompress(info);
  return true;
}

bool startDecode(jpeg_decompress_struct* info, ErrorBridge* error, const uint8_t* data,
                 size_t size) {
  if (setjmp(error->jump)) {
    jpeg_abort_decompress(info);
    return false;
  }
  // A picture started but never decoded leaves the decoder mid-way; begin afresh.
  jpeg_abort_decompress(info);
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
    jpeg_abort_decompress(info);
    return false;
  }
  return true;
}

// Starts the output and decodes scan line 0 into `scratch` (one row of the output's
// width, allocated from the picture's pool). The first row is the proof that the data
// holds a picture of the size its header claims: a stream that runs out of data (or
// hits a marker) before that row is complete only raises a libjpeg warning and would
// be padded with grey, so a warning here counts as a failure.
bool beginRows(jpeg_decompress_struct* info, ErrorBridge* error, JpegPlanes planes,
               JSAMPARRAY* scratch) {
  if (setjmp(error->jump)) {
    jpeg_abort_decompress(info);
    return false;
  }
  if (info->num_components != 1 && info->num_components != 3) {
    jpeg_abort_decompress(info);
    return false;
  }
  info->out_color_space = planes == JpegPlanes::Colour ? JCS_EXT_BGRA : JCS_GRAYSCALE;
  jpeg_start_decompress(info);
  *scratch = (*info->mem->alloc_sarray)(
      reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
      info->output_width * static_cast<JDIMENSION>(info->output_components), 1);
  const long warningsBefore = error->base.num_warnings;
  if (jpeg_read_scanlines(info, *scratch, 1) != 1 || error->base.num_warnings != warningsBefore) {
    jpeg_abort_decompress(info);
    return false;
  }
  return true;
}

void copyRow(JpegPlanes planes, const uint8_t* from, uint8_t* row, JDIMENSION copyWidth) {
  if (planes == JpegPlanes::Colour) {
    std::memcpy(row, from, size_t{copyWidth} * 4);
  } else {
    for (JDIMENSION x = 0; x < copyWidth; ++x) row[x * 4 + 3] = from[x];
  }
}

// Writes the row beginRows() decoded and decodes the rest.
bool finishRows(jpeg_decompress_struct* info, ErrorBridge* error, JpegPlanes planes,
                JSAMPARRAY scratch, uint8_t* destination, size_t pitch, int width, int height) {
  if (setjmp(error->jump)) {
    jpeg_abort_decompress(info);
    return false;
  }
  const JDIMENSION outWidth = info->output_width;
  const JDIMENSION copyWidth = std::min<JDIMENSION>(outWidth, static_cast<JDIMENSION>(width));
  const bool direct = planes == JpegPlanes::Colour && outWidth <= static_cast<JDIMENSION>(width);
  copyRow(planes, scratch[0], destination, copyWidth);
  while (info->output_scanline < info->output_height) {
    const JDIMENSION y = info->output_scanline;
    if (y >= static_cast<JDIMENSION>(height)) break;  // the rest would be clipped anyway
    uint8_t* row = destination + pitch * y;
    if (direct) {
      JSAMPROW target = row;
      jpeg_read_scanlines(info, &target, 1);
      continue;
    }
    jpeg_read_scanlines(info, scratch, 1);
    copyRow(planes, scratch[0], row, copyWidth);
  }
  if (info->output_scanline < info->output_height)
    jpeg_abort_decompress(info);
  else
    jpeg_finish_decompress(info);
  return true;
}

}  // namespace

JpegDecoder::JpegDecoder() : state_(std::make_unique<State>()) {
  std::memset(&state_->info, 0, sizeof state_->info);
  installErrorBridge(state_->error);
  state_->info.err = &state_->error.base;
  if (!createDecoder(&state_->info, &state_->error)) {
    state_.reset();  // only an out-of-memory failure of the library's first pool
    return;
  }
  state_->info.mem->max_memory_to_use = kMaxLibraryMemory;
  state_->progress = {};
  state_->progress.progress_monitor = limitScans;
  state_->info.progress = &state_->progress;
}

JpegDecoder::~JpegDecoder() {
  if (state_) jpeg_destroy_decompress(&state_->info);
}

bool JpegDecoder::start(std::span<const uint8_t> file, JpegInfo& info) {
  if (!state_ || file.empty()) return false;
  state_->firstRowRead = false;
  state_->started = startDecode(&state_->info, &state_->error, file.data(), file.size());
  if (!state_->started) return false;
  info.width = static_cast<int>(state_->info.image_width);
  info.height = static_cast<int>(state_->info.image_height);
  info.components = state_->info.num_components;
  return true;
}

bool JpegDecoder::readFirstRow(JpegPlanes planes) {
  if (!state_ || !state_->started) return false;
  if (state_->firstRowRead) return state_->planes == planes;
  state_->planes = planes;
  state_->firstRowRead = beginRows(&state_->info, &state_->error, planes, &state_->scratch);
  if (!state_->firstRowRead) state_->started = false;
  return state_->firstRowRead;
}

bool JpegDecoder::decode(JpegPlanes planes, uint8_t* destination, size_t pitch, int width,
                         int height) {
  if (!state_ || !state_->started || !destination || width <= 0 || height <= 0 ||
      pitch < static_cast<size_t>(width) * 4)
    return false;
  if (!readFirstRow(planes)) return false;
  state_->started = false;
  state_->firstRowRead = false;
  return finishRows(&state_->info, &state_->error, planes, state_->scratch, destination, pitch,
                    width, height);
}

bool readJpegInfo(std::span<const uint8_t> file, JpegInfo& info) {
  JpegDecoder decoder;
  return decoder.start(file, info);
}

namespace {

// A destination that grows a malloc'd block; plain C data so that a jump may leave it.
struct GrowingOutput {
  jpeg_destination_mgr manager;  // first member
  unsigned char* data;
  size_t capacity;
  size_t size;
};

constexpr size_t kFirstOutputBlock = 64 * 1024;

void initOutput(j_compress_ptr info) {
  auto* out = reinterpret_cast<GrowingOutput*>(info->dest);
  out->data = static_cast<unsigned char*>(std::malloc(kFirstOutputBlock));
  if (!out->data) exitByJump(reinterpret_cast<j_common_ptr>(info));
  out->capacity = kFirstOutputBlock;
  out->manager.next_output_byte = out->data;
  out->manager.free_in_buffer = out->capacity;
}

boolean growOutput(j_compress_ptr info) {
  auto* out = reinterpret_cast<GrowingOutput*>(info->dest);
  size_t larger = out->capacity * 2;
  auto* grown = static_cast<unsigned char*>(std::realloc(out->data, larger));
  if (!grown) exitByJump(reinterpret_cast<j_common_ptr>(info));
  out->data = grown;
  out->manager.next_output_byte = grown + out->capacity;
  out->manager.free_in_buffer = larger - out->capacity;
  out->capacity = larger;
  return TRUE;
}

void termOutput(j_compress_ptr info) {
  auto* out = reinterpret_cast<GrowingOutput*>(info->dest);
  out->size = out->capacity - out->manager.free_in_buffer;
}

bool compressInto(jpeg_compress_struct* info, ErrorBridge* error, GrowingOutput* out,
                  const uint8_t* bgra, int width, int height, size_t pitch, int quality,
                  JpegPlanes planes) {
  if (setjmp(error->jump)) {
    jpeg_destroy_compress(info);
    return false;
  }
  jpeg_create_compress(info);
  out->manager.init_destination = initOutput;
  out->manager.empty_output_buffer = growOutput;
  out->manager.term_destination = termOutput;
  info->dest = &out->manager;
  info->image_width = static_cast<JDIMENSION>(width);
  info->image_height = static_cast<JDIMENSION>(height);
  const bool colour = planes == JpegPlanes::Colour;
  // The extended input space reads B, G, R, A rows as they lie in the surface; the
  // result is the same three-component RGB picture a row-by-row conversion gives.
  info->input_components = colour ? 4 : 1;
  info->in_color_space = colour ? JCS_EXT_BGRA : JCS_GRAYSCALE;
  jpeg_set_defaults(info);
  jpeg_set_quality(info, quality, TRUE);
  jpeg_start_compress(info, TRUE);
  JSAMPARRAY grey =
      colour ? nullptr
             : (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                          static_cast<JDIMENSION>(width), 1);
  while (info->next_scanline < info->image_height) {
    const uint8_t* row = bgra + pitch * info->next_scanline;
    JSAMPROW line;
    if (colour) {
      line = const_cast<JSAMPROW>(row);
    } else {
      for (int x = 0; x < width; ++x) grey[0][x] = row[x * 4 + 3];
      line = grey[0];
    }
    jpeg_write_scanlines(info, &line, 1);
  }
  jpeg_finish_compress(info);
  jpeg_destroy_compress(info);
  return true;
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const uint8_t* bgra, int width, int height, size_t pitch,
                                int quality, JpegPlanes planes) {
  if (!bgra || width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION ||
      height > JPEG_MAX_DIMENSION || pitch < static_cast<size_t>(width) * 4)
    return {};
  jpeg_compress_struct info;
  std::memset(&info, 0, sizeof info);
  ErrorBridge error;
  installErrorBridge(error);
  info.err = &error.base;
  GrowingOutput out{};
  const bool ok = compressInto(&info, &error, &out, bgra, width, height, pitch,
                               std::clamp(quality, 1, 100), planes);
  std::vector<uint8_t> result;
  if (ok) result.assign(out.data, out.data + out.size);
  std::free(out.data);
  return result;
}

}  // namespace vx::codecs
