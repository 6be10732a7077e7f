// MATH (functions, random numbers, CRC-32, integer expression text) and the
// projection command of slot 61.
#include <cmath>

#include "base/Hash.h"
#include "script/IntegerExpressionText.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {

constexpr int kMathSlot = 60, kProjectionSlot = 61;

int8_t storeReal(ScriptMachine& m, const VariableReference& dest, double value) {
  m.storeRealNumber(dest, value);
  return m.engineAborted() ? -1 : 0;
}
int8_t storeInteger(ScriptMachine& m, const VariableReference& dest, int64_t value) {
  m.storeNumber(dest, value);
  return m.engineAborted() ? -1 : 0;
}

}  // namespace

int8_t math(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kMathSlot) != 0) return -1;
  int sel = 4;
  while (sel <= 22 && !m.args.has(sel)) ++sel;
  if (sel > 22) return 0;
  VariableReference dest = m.args.destination(0);
  if (sel == 20) {
    int64_t x = m.args.integer(1, 0), y = m.args.integer(2, 0);
    if (evaluationStopped(m)) return -1;
    int64_t lo = x < y ? x : y, hi = x < y ? y : x;
    uint64_t range = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
    uint64_t r = m.random.next();
    return storeInteger(m, dest, static_cast<int64_t>(static_cast<uint64_t>(lo) + (range == 0 ? r : r % range)));
  }
  if (sel == 21) {
    std::string_view t = m.args.text(3);
    return storeInteger(m, dest, static_cast<int64_t>(crc32(t.data(), t.size())));
  }
  if (sel == 22) return storeInteger(m, dest, evaluateIntegerText(m.args.text(3)));
  double x = m.args.real(1, 0.0);
  if (evaluationStopped(m)) return -1;
  double y = m.args.real(2, 0.0);
  if (evaluationStopped(m)) return -1;
  double r = 0.0;
  switch (sel) {
    case 4: r = std::sin(x); break;
    case 5: r = std::asin(x); break;
    case 6: r = std::sinh(x); break;
    case 7: r = std::cos(x); break;
    case 8: r = std::acos(x); break;
    case 9: r = std::cosh(x); break;
    case 10: r = std::tan(x); break;
    case 11: r = std::atan(x); break;
    case 12: r = std::atan2(x, y); break;
    case 13: r = std::tanh(x); break;
    case 14: r = x; break;
    case 15: r = std::fabs(x); break;
    case 16: r = std::exp(x); break;
    case 17: r = std::log(x); break;
    case 18: r = std::log10(x); break;
    case 19: r = std::pow(x, y); break;
    default: return 0;
  }
  return storeReal(m, dest, r);
}

int8_t projection(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kProjectionSlot) != 0) return -1;
  if (!m.args.has(0) || !m.args.has(1)) return 0;
  int64_t settings = m.args.destination(0).variable;
  int64_t values = m.args.destination(1).variable;
  if (m.engineAborted()) return -1;
  auto A = [&](int k) { return m.readInteger(settings, k); };
  auto B = [&](int k) { return m.readReal(values, k); };
  double X, Y, SX, SY;
  if (A(7) != 0) {
    X = B(13) - B(18) * B(16) / 100;
    Y = B(14) - B(19) * B(17) / 100;
    SX = B(16);
    SY = B(17);
  } else {
    double z20 = B(20) / 100, z21 = B(21) / 100;
    double e0 = B(27) + B(5) + B(30);
    double S1 = std::pow(2.0, (e0 - B(8)) / 100);
    double S = std::pow(2.0, (e0 - B(15)) / 100);
    X = static_cast<double>(A(5)) / 2 + B(11) * z20 + S1 * (B(6) - B(9) - z20 * (B(3) + B(28)));
    Y = static_cast<double>(A(6)) / 2 + B(12) * z21 + S1 * (B(7) - B(10) - z21 * (B(4) + B(29)));
    if (A(1) != A(2)) {
      X += S1 * B(9);
      Y += S1 * B(10);
      if (A(4) == 0) {
        X += S * (B(13) * z20 - B(18));
        Y += S * (B(14) * z21 - B(19));
      } else {
        S = std::pow(2.0, (e0 - B(24)) / 100);
        X += S * ((B(13) + B(22)) * z20 - B(18) - B(25));
        Y += S * ((B(14) + B(23)) * z21 - B(19) - B(26));
      }
    }
    X += (100 - B(16)) * B(18) * S / 100;
    Y += (100 - B(17)) * B(19) * S / 100;
    SX = B(16) * S;
    SY = B(17) * S;
  }
  const double results[4] = {X, Y, SX, SY};
  for (int k = 0; k < 4; ++k) {
    m.storeReal(values, 31 + k, results[k]);
    if (m.engineAborted()) return -1;
  }
  return 0;
}

}  // namespace vx::script::commands
