// The blend modes and the integer lookup tables built once at start-up. Every blend
// mode is a formula F(d, s) over one destination and one source channel; the row
// routines read it from a 256 x 256 table indexed by [s][d], so per-pixel work is a
// lookup. The formulas themselves are kept as data here for the tables and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vx {

constexpr int kBlendModeCount = 19;  // modes 0 ... 18; higher values are not drawn

struct BlendMode {
  int number;
  const char* name;
  int (*formula)(int d, int s);  // d, s in 0 ... 255; result 0 ... 255
};

// The blend modes, in mode order.
extern const std::array<BlendMode, kBlendModeCount> kBlendModes;

class BlendTables {
 public:
  BlendTables();

  // F(d, s) of a mode 1 ... 18 (mode 0 is the source itself and has no table).
  const uint8_t* mode(int m) const { return modes_[m].data(); }
  uint8_t blend(int m, int d, int s) const {
    return m == 0 ? static_cast<uint8_t>(s) : modes_[m][s * 256 + d];
  }

  // Shared arithmetic tables (trunc rounds toward zero):
  // delta256[a][k] = a (k - 255) / 256, delta255[a][k] = a (k - 255) / 255 for a 0 ... 256;
  int16_t delta256(int a, int k) const { return delta256_[a * 512 + k]; }
  int16_t delta255(int a, int k) const { return delta255_[a * 512 + k]; }
  // product[x][y] = x y / 255; quotient[q][k] = k 256 / q for q 1 ... 255. The
  // quotients reach 65280, past 16 bits, so they are kept in 32.
  uint8_t product(int x, int y) const { return product_[x * 256 + y]; }
  int32_t quotient(int q, int k) const { return quotient_[(q - 1) * 256 + k]; }

 private:
  std::array<std::vector<uint8_t>, kBlendModeCount> modes_;
  std::vector<int16_t> delta256_, delta255_;
  std::vector<int32_t> quotient_;
  std::vector<uint8_t> product_;
};

}  // namespace vx
