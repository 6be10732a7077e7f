// The published Theora clips: every frame's decoded picture (Y, then Cb, then Cr,
// rows packed) has the checksum of the reference list, and frame 0 converted by our
// BT.601 studio-range rows is close to the reference conversion's PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "movie/OggPackets.h"
#include "movie/TheoraStream.h"
#include "movie/YuvPicture.h"
#include "support/GoldenPng.h"
#include "support/Md5.h"

namespace vx::movie {
namespace {

const std::filesystem::path kVideo = std::filesystem::path(VX_TESTDATA_DIR) / "video";

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The hashes of the reference list, in frame order.
std::vector<std::string> referenceHashes(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> hashes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    hashes.push_back(line.substr(line.rfind(',') + 1));
    hashes.back().erase(0, hashes.back().find_first_not_of(' '));
  }
  return hashes;
}

std::string pictureHash(const YuvPicture& p) {
  test::Md5 md5;
  const int hShift = p.layout == ChromaLayout::Yuv444 ? 0 : 1;
  const int vShift = p.layout == ChromaLayout::Yuv420 ? 1 : 0;
  for (int r = 0; r < p.height; ++r)
    md5.add({p.luma.data + (p.y + r) * p.luma.stride + p.x, size_t(p.width)});
  // The chroma samples that cover the picture.
  const int x0 = p.x >> hShift, x1 = (p.x + p.width + (1 << hShift) - 1) >> hShift;
  const int y0 = p.y >> vShift, y1 = (p.y + p.height + (1 << vShift) - 1) >> vShift;
  for (const YuvPlane* plane : {&p.cb, &p.cr})
    for (int r = y0; r < y1; ++r) md5.add({plane->data + r * plane->stride + x0, size_t(x1 - x0)});
  return md5.hex();
}

class TheoraConformance : public ::testing::TestWithParam<const char*> {};

TEST_P(TheoraConformance, EveryFrameMatchesItsChecksumAndFrameZeroThePicture) {
  const std::string name = GetParam();
  if (!std::filesystem::exists(kVideo)) GTEST_SKIP() << "no conformance data";
  const auto bytes = readAll(kVideo / (name + ".ogv"));
  const auto hashes = referenceHashes(kVideo / (name + ".video.framemd5"));
  ASSERT_FALSE(hashes.empty());
  const MovieByteSource source = memorySource(bytes);
  auto opened = TheoraStream::open(source, name);
  ASSERT_TRUE(opened.ok());
  TheoraStream& stream = **opened;
  ASSERT_TRUE(stream.startDecoding().ok());
  EXPECT_EQ(stream.countFrames(), hashes.size());

  for (size_t frame = 0; frame < hashes.size(); ++frame) {
    YuvPicture picture;
    ASSERT_TRUE(stream.decodeNext(&picture)) << "frame " << frame;
    EXPECT_EQ(pictureHash(picture), hashes[frame]) << "frame " << frame;
    if (frame != 0) continue;
    test::BgraImage reference;
    ASSERT_TRUE(test::readPng((kVideo / (name + ".frame0.png")).string(), reference));
    ASSERT_EQ(reference.width, picture.width);
    ASSERT_EQ(reference.height, picture.height);
    std::vector<uint8_t> ours(size_t(picture.width * picture.height * 4));
    convertPicture(yuvRows(SimdLevel::Plain), picture, ours.data(), size_t(picture.width) * 4);
    // The reference converter uses the same matrix; it interpolates subsampled chroma
    // where we take the covering sample, so 4:2:0 differs by a few steps at edges and
    // 4:4:4 not at all.
    int worst = 0;
    double total = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      if (i % 4 == 3) continue;
      const int d = std::abs(int(ours[i]) - int(reference.pixels[i]));
      worst = std::max(worst, d);
      total += d;
    }
    RecordProperty("worst", worst);
    std::cout << name << ": frame 0 against the reference picture: worst " << worst << ", mean "
              << total / (ours.size() * 3 / 4) << "\n";
    EXPECT_LE(worst, picture.layout == ChromaLayout::Yuv444 ? 0 : 3);
    EXPECT_LE(total / double(ours.size() * 3 / 4), 0.6);
  }
  EXPECT_FALSE(stream.decodeNext(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Clips, TheoraConformance,
                         ::testing::Values("theora_160x120_10fps_vorbis_mono",
                                           "theora_100x60_odd_size_noaudio",
                                           "theora_64x64_yuv444_noaudio"));

}  // namespace
}  // namespace vx::movie
