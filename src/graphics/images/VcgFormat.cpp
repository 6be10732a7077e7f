/*
 * Reads, checks, unpacks and writes the two-part .vcg picture. A caller reads the header with
 * readVcgHeader, then checks it with checkVcgLayout (unpackVcg repeats that check), so no header
 * size is used before it is bounded by the file and by width x height x 4. unpackVcg then cuts the
 * body into two PartJobs held in an UnpackContext and unpacks them either on two pool workers or
 * one after the other on the calling thread. encodeVcg does the reverse: it splits the rows into
 * an upper and a lower half, packs each half by itself, and writes the header ahead of the two
 * packed parts.
 */
#include "graphics/images/VcgFormat.h"

#include <algorithm>
#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "graphics/WorkerPool.h"
#include "resources/codecs/BlockCompressor.h"
#include "resources/codecs/WebP.h"
#include "resources/codecs/Zlib.h"

namespace vx::images {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'C', 'G', 0};
constexpr size_t kWidthAt = 4, kHeightAt = 8, kMethodAt = 16;
constexpr size_t kPartAt[2] = {32, 48};  // unpacked size, then packed size

// One part's job: where its packed bytes lie in the file and where its pixels go.
struct PartJob {
  std::span<const uint8_t> packed;
  uint8_t* target = nullptr;
  uint32_t unpacked = 0;  // capacity of target, already checked against the picture
  // Stays false until unpackPart's result is stored, so unpackVcg reports any part left untouched
  // as failed.
  bool ok = false;
};

struct UnpackContext {
  uint32_t method = 0;
  std::array<PartJob, 2> parts;
};

bool unpackPart(uint32_t method, PartJob& job) {
  // An empty part, such as the lower half of a one-row picture, succeeds without reading packed or
  // writing target.
  if (job.unpacked == 0) return true;
  switch (static_cast<VcgMethod>(method)) {
    case VcgMethod::Stored:
      // Copies exactly unpacked bytes; unpackVcg cut packed to that length from a body already
      // checked to hold the whole picture.
      std::memcpy(job.target, job.packed.data(), job.unpacked);
      return true;
    case VcgMethod::Zlib: {
      // The target's capacity goes in as the output length; success is decided only by the codec's
      // status, and the length it writes back is not used.
      uint32_t length = job.unpacked;
      return codecs::zlibUncompress(job.target, length, job.packed.data(),
                                    static_cast<uint32_t>(job.packed.size())) == codecs::kZlibOk;
    }
    case VcgMethod::Block: {
      uint32_t length = job.unpacked;
      return codecs::blockUncompress(job.packed.data(), static_cast<uint32_t>(job.packed.size()),
                                     job.target, length) == 0;
    }
    case VcgMethod::WebP: {
      int w = 0, h = 0;
      if (!codecs::readWebPHeader(job.packed, w, h)) return false;
      // The part's picture must fit in the bytes the header promised for it.
      if (uint64_t{static_cast<uint32_t>(w)} * static_cast<uint32_t>(h) * 4 > job.unpacked)
        return false;
      return codecs::decodeWebP(job.packed, job.target, w, h);
    }
  }
  // Reached only for a method outside the enum, which checkVcgLayout already turns away.
  return false;
}

// Worker i takes "rows" [firstRow, endRow) of a job of one row per worker: workers 0
// and 1 get the two parts, any further worker gets nothing.
void unpackOnWorker(const void* context, int firstRow, int endRow, int) {
  // The pool passes the context as const void*, but each worker must write its part's ok flag;
  // different workers touch different parts.
  auto* c = static_cast<UnpackContext*>(const_cast<void*>(context));
  // With one row per worker, worker 0 gets part 0 and worker 1 gets part 1; the bound of 2 keeps
  // any further worker from indexing past parts.
  for (int part = firstRow; part < endRow && part < 2; ++part)
    c->parts[part].ok = unpackPart(c->method, c->parts[part]);
}

}  // namespace

bool readVcgHeader(std::span<const uint8_t> file, VcgHeader& header) {
  // A file that is too short leaves header untouched.
  if (file.size() < kVcgHeaderBytes) return false;
  ByteReader r(file);
  // The magic is only recorded, not enforced; reading goes on either way and the caller decides
  // what a mismatch means.
  header.magicOk = std::memcmp(file.data(), kMagic, sizeof kMagic) == 0;
  r.seek(kWidthAt);
  header.width = r.u32();
  r.seek(kHeightAt);
  header.height = r.u32();
  r.seek(kMethodAt);
  header.method = r.u32();
  for (size_t i = 0; i < 2; ++i) {
    r.seek(kPartAt[i]);
    header.parts[i].unpacked = r.u32();
    header.parts[i].packed = r.u32();
  }
  return r.ok();
}

namespace {

// The most bytes one packed byte can unpack to, by method: zlib's deflate reaches 1032
// (a 258-byte match in two bits), the block compressor (LZ4) 255 per length byte. WebP
// parts have no such bound; their own header is checked against the part when unpacked.
constexpr uint64_t kBestRatio[kVcgMethodCount] = {1, 1032, 256, 0};

bool partCanHold(uint32_t method, const VcgPart& part) {
  // Empty parts and WebP parts (ratio 0) pass here. Example: a zlib part of 10 packed bytes may
  // claim up to 10320 unpacked bytes, and 10321 fails.
  if (part.unpacked == 0 || kBestRatio[method] == 0) return true;
  return uint64_t{part.packed} * kBestRatio[method] >= part.unpacked;
}

}  // namespace

VcgUnpackResult checkVcgLayout(const VcgHeader& header, std::span<const uint8_t> file) {
  // The size limits come first, so pixelBytes() is at most 8192 x 8192 x 4. The file length check
  // keeps the body subtraction below from wrapping.
  if (!header.sizeAllowed() || file.size() < kVcgHeaderBytes) return {1};
  // An unknown method would also index past kBestRatio, so it is rejected before partCanHold runs.
  if (header.method >= kVcgMethodCount) return {1};
  const uint64_t total = header.pixelBytes();
  const uint64_t bodyBytes = file.size() - kVcgHeaderBytes;
  // Stored needs only width x height x 4 bytes after the header; the part fields are ignored and
  // trailing bytes are allowed.
  if (header.method == static_cast<uint32_t>(VcgMethod::Stored))
    return bodyBytes < total ? VcgUnpackResult{1} : VcgUnpackResult{};
  uint64_t packedAt = 0, unpackedAt = 0;
  // Parts lie end to end in both the body and the pixels, so each part is checked against what the
  // earlier part left. The running totals never pass total or bodyBytes, so the subtractions
  // cannot wrap. Example: with total 400, part 1 at 300 and part 2 at 150, the check fails on part
  // 2 (150 > 100).
  for (int i = 0; i < 2; ++i) {
    const VcgPart& part = header.parts[i];
    if (part.unpacked > total - unpackedAt || part.packed > bodyBytes - packedAt ||
        !partCanHold(header.method, part))
      return {i + 1};
    packedAt += part.packed;
    unpackedAt += part.unpacked;
  }
  return {};
}

VcgUnpackResult unpackVcg(const VcgHeader& header, std::span<const uint8_t> file, uint8_t* pixels,
                          WorkerPool* pool) {
  // Repeating the layout check here means every subspan below lies inside the body, even if the
  // caller skipped checkVcgLayout.
  if (VcgUnpackResult layout = checkVcgLayout(header, file); !layout.ok()) return layout;
  const uint64_t total = header.pixelBytes();
  const std::span<const uint8_t> body = file.subspan(kVcgHeaderBytes);
  UnpackContext c;
  c.method = header.method;
  if (header.method == static_cast<uint32_t>(VcgMethod::Stored)) {
    // Stored pixels are one block; the two workers copy its upper and lower rows.
    const uint64_t upper = uint64_t{(header.height + 1) / 2} * header.width * 4;
    c.parts[0] = {body.first(upper), pixels, static_cast<uint32_t>(upper)};
    c.parts[1] = {body.subspan(upper, total - upper), pixels + upper,
                  static_cast<uint32_t>(total - upper)};
  } else {
    uint64_t packedAt = 0, unpackedAt = 0;
    for (int i = 0; i < 2; ++i) {
      const VcgPart& part = header.parts[i];
      // Part i's packed bytes start where part i-1's ended, and its pixels land right after part
      // i-1's unpacked bytes, matching the order encodeVcg writes.
      c.parts[i] = {body.subspan(packedAt, part.packed), pixels + unpackedAt, part.unpacked};
      packedAt += part.packed;
      unpackedAt += part.unpacked;
    }
  }
  if (pool && pool->threadCount() > 1) {
    // There is one job row per thread, so only workers 0 and 1 do work. The job code is ImagePart
    // offset by the method number. Because the caller waits, c, a local, stays alive for the
    // workers.
    pool->run(
        static_cast<JobCode>(static_cast<int>(JobCode::ImagePart) + static_cast<int>(c.method)),
        pool->threadCount(), unpackOnWorker, &c);
  } else {
    for (auto& part : c.parts) part.ok = unpackPart(c.method, part);
  }
  // When both parts fail, part 1 is reported.
  for (int i = 0; i < 2; ++i)
    if (!c.parts[i].ok) return {i + 1};
  return {};
}

std::vector<uint8_t> encodeVcg(const uint8_t* bgra, int width, int height, size_t pitch,
                               VcgMethod method) {
  // Rejects null pixels, sides outside 1 ... 8192, and a pitch shorter than one row of 4-byte
  // pixels.
  if (!bgra || width < 1 || height < 1 || static_cast<uint32_t>(width) > kVcgMaxSide ||
      static_cast<uint32_t>(height) > kVcgMaxSide || pitch < size_t(width) * 4)
    return {};
  const size_t rowBytes = size_t(width) * 4;
  // Copying the rows into one tight buffer makes each half a single contiguous span for the
  // codecs, whatever the caller's pitch.
  std::vector<uint8_t> pixels(rowBytes * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.data() + rowBytes * y, bgra + pitch * y, rowBytes);

  // This is the same rounding-up split that unpackVcg uses for stored files, so both agree on
  // where the halves meet.
  const int upperRows = (height + 1) / 2;
  const int rows[2] = {upperRows, height - upperRows};
  const uint8_t* starts[2] = {pixels.data(), pixels.data() + rowBytes * upperRows};
  std::array<std::vector<uint8_t>, 2> packed;
  for (int i = 0; i < 2; ++i) {
    const std::span<const uint8_t> raw(starts[i], rowBytes * rows[i]);
    // With height 1 the lower half is empty: it is not packed, and its header sizes stay 0.
    if (raw.empty()) continue;
    switch (method) {
      case VcgMethod::Stored:
        packed[i].assign(raw.begin(), raw.end());
        break;
      case VcgMethod::Zlib:
        packed[i] = codecs::zlibCompress(raw, 9);
        break;
      case VcgMethod::Block: {
        // The codec's worst-case length sizes the buffer; after compressing, length holds the real
        // size, and the buffer is trimmed to it.
        uint32_t length = codecs::blockCompressedLength(static_cast<uint32_t>(raw.size()));
        packed[i].resize(length);
        if (length == 0 || codecs::blockCompress(raw.data(), static_cast<uint32_t>(raw.size()),
                                                 packed[i].data(), length) != 0)
          return {};
        packed[i].resize(length);
        break;
      }
      case VcgMethod::WebP:
        packed[i] =
            codecs::encodeWebP(raw.data(), width, rows[i], static_cast<int>(rowBytes), 6, -1);
        break;
    }
    // Any codec that returns nothing fails the whole encode, and an empty vector is returned.
    if (packed[i].empty()) return {};
  }

  // Fields go out in offset order: magic at 0, width at 4, height at 8, a zero word at 12, method
  // at 16, twelve zero bytes up to 32, then two 16-byte part records at 32 and 48.
  ByteWriter w;
  w.bytes(kMagic, sizeof kMagic);
  w.u32(static_cast<uint32_t>(width));
  w.u32(static_cast<uint32_t>(height));
  w.u32(0);
  w.u32(static_cast<uint32_t>(method));
  w.zeros(12);
  for (int i = 0; i < 2; ++i) {
    w.u32(static_cast<uint32_t>(rowBytes * rows[i]));
    w.u32(static_cast<uint32_t>(packed[i].size()));
    w.zeros(8);
  }
  // The second part's trailing 8 unused bytes are not part of the header.
  std::vector<uint8_t> out = w.take();
  out.resize(kVcgHeaderBytes);
  // The packed parts follow back to back, part 1 first, where the reader's running offsets expect
  // them.
  for (const auto& p : packed) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace vx::images
