// The .vcg format on its own: every method restores the exact pixels with one worker
// and with two, and damaged headers are refused on the part that does not fit.
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "graphics/WorkerPool.h"
#include "graphics/images/VcgFormat.h"
#include "resources/codecs/Zlib.h"

namespace vx::images {
namespace {

using test::patternPixels;
using test::vcgFile;

TEST(VcgFormat, EveryMethodRoundTripsWithOneAndTwoWorkers) {
  auto one = WorkerPool::start(1);
  auto two = WorkerPool::start(2);
  ASSERT_TRUE(one && two);
  struct Size {
    int width, height;
  };
  // 37 x 23 has odd sides, 5 x 1 is a single row and 1 x 2 a single column.
  for (Size size : {Size{37, 23}, Size{5, 1}, Size{1, 2}}) {
    const auto pixels = patternPixels(size.width, size.height);
    for (uint32_t method = 0; method < kVcgMethodCount; ++method) {
      // The row stride is exactly width × 4 bytes, with no padding.
      auto file = encodeVcg(pixels.data(), size.width, size.height, size_t(size.width) * 4,
                            static_cast<VcgMethod>(method));
      ASSERT_FALSE(file.empty()) << "method " << method;
      VcgHeader header;
      ASSERT_TRUE(readVcgHeader(file, header));
      EXPECT_TRUE(header.magicOk);
      EXPECT_EQ(header.method, method);
      // Each file is unpacked with no pool, with one worker and with two, and each run must give
      // the same exact pixels.
      for (WorkerPool* pool : {static_cast<WorkerPool*>(nullptr), one.get(), two.get()}) {
        // The buffer is filled with 0xEE first, so bytes that unpacking never writes show up as a
        // mismatch unless the picture holds 0xEE there.
        std::vector<uint8_t> out(pixels.size(), 0xEE);
        ASSERT_TRUE(unpackVcg(header, file, out.data(), pool).ok())
            << "method " << method << " workers " << (pool ? pool->threadCount() : 0);
        EXPECT_EQ(out, pixels) << "method " << method << " " << size.width << "x" << size.height;
      }
    }
  }
  // With two workers each part ran on its own worker.
  EXPECT_GT(two->jobsRun(0), 0u);
  // jobsRun counts per worker across all the unpacks above, so each of the two workers must have
  // run at least one job.
  EXPECT_GT(two->jobsRun(1), 0u);
}

TEST(VcgFormat, HostileHeadersFailOnThePartThatDoesNotFit) {
  const std::vector<uint8_t> zeros(64, 0);
  const auto stream = codecs::zlibCompress(zeros, 9);  // 64 bytes of 0 = 16 pixels
  const uint32_t s = static_cast<uint32_t>(stream.size());
  std::vector<uint8_t> twoStreams = stream;
  twoStreams.insert(twoStreams.end(), stream.begin(), stream.end());
  std::vector<uint8_t> garbage(40, 0x5A);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int failedPart;
  };
  // The picture is 4 x 8 = 32 pixels = 128 bytes, which two zlib parts of 64 bytes fill exactly,
  // and failedPart 0 means success. 64 + 65 = 129 bytes overshoots the picture and is blamed on
  // part 2. In the 8 x 8 case, part 1 claims 32 bytes while its stream inflates to 64.
  const Case cases[] = {
      {"two good zlib parts of 4x8", vcgFile(4, 8, 1, 64, s, 64, s, twoStreams), 0},
      {"part 1 packed size past the file", vcgFile(4, 8, 1, 64, 9999, 64, s, twoStreams), 1},
      {"part 2 packed size past the file", vcgFile(4, 8, 1, 64, s, 64, 0xFFFFFFFF, twoStreams), 2},
      {"part 1 unpacks past the picture", vcgFile(4, 8, 1, 129, s, 0, 0, twoStreams), 1},
      {"parts together past the picture", vcgFile(4, 8, 1, 64, s, 65, s, twoStreams), 2},
      {"huge unpacked size", vcgFile(4, 8, 1, 0xFFFFFFF0, s, 0xFFFFFFF0, s, twoStreams), 1},
      {"zlib garbage in part 1", vcgFile(4, 8, 1, 64, 40, 0, 0, garbage), 1},
      {"zlib garbage in part 2",
       vcgFile(4, 8, 1, 64, s, 64, 40,
               [&] {
                 auto b = stream;
                 b.insert(b.end(), garbage.begin(), garbage.end());
                 return b;
               }()),
       2},
      {"stream larger than its part", vcgFile(8, 8, 1, 32, s, 0, 0, stream), 1},
      {"block garbage", vcgFile(4, 8, 2, 64, 40, 0, 0, garbage), 1},
      {"WebP garbage in part 2", vcgFile(4, 8, 3, 0, 0, 64, 40, garbage), 2},
      {"stored pixels cut short", vcgFile(4, 8, 0, 0, 0, 0, 0, garbage), 1},
      {"unknown method", vcgFile(4, 8, 7, 0, 0, 0, 0, garbage), 1},
  };
  auto pool = WorkerPool::start(2);
  for (const Case& c : cases) {
    VcgHeader header;
    // The header reader accepts every one of these, and the sizes are caught while unpacking.
    ASSERT_TRUE(readVcgHeader(c.file, header)) << c.what;
    // The same part must be blamed with and without the pool.
    for (WorkerPool* p : {static_cast<WorkerPool*>(nullptr), pool.get()}) {
      std::vector<uint8_t> out(header.pixelBytes());
      EXPECT_EQ(unpackVcg(header, c.file, out.data(), p).failedPart, c.failedPart) << c.what;
    }
  }
}

TEST(VcgFormat, HeaderLimits) {
  VcgHeader header;
  // A header is 56 bytes, so 55 bytes cannot be read.
  EXPECT_FALSE(readVcgHeader(std::vector<uint8_t>(55, 0), header));  // shorter than a header
  struct Case {
    uint32_t width, height;
    bool allowed;
  };
  // Sides from 1 to 8192 are allowed, but 0 or 8193 on either side is not. readVcgHeader still
  // succeeds and leaves that decision to sizeAllowed.
  for (Case c : {Case{8192, 8192, true}, Case{8193, 1, false}, Case{1, 8193, false},
                 Case{0, 5, false}, Case{5, 0, false}, Case{0xFFFFFFFF, 0xFFFFFFFF, false}}) {
    ASSERT_TRUE(readVcgHeader(vcgFile(c.width, c.height, 1, 0, 0, 0, 0), header));
    EXPECT_EQ(header.sizeAllowed(), c.allowed) << c.width << "x" << c.height;
  }
  // With "XCG" in place of the magic the header still reads, only marked as not matching.
  ASSERT_TRUE(readVcgHeader(vcgFile(1, 1, 0, 0, 0, 0, 0, {1, 2, 3, 4}, false), header));
  EXPECT_FALSE(header.magicOk);
  // The encoder keeps the same 8192 limit and returns an empty file for a width of 8193.
  EXPECT_EQ(encodeVcg(std::vector<uint8_t>(4).data(), 8193, 1, 8193 * 4, VcgMethod::Zlib).size(),
            0u);
}

}  // namespace
}  // namespace vx::images
