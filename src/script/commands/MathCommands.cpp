// MATH (functions, random numbers, CRC-32, integer expression text) and the
// PROJECTION command.
#include <cmath>

#include "base/Hash.h"
#include "script/IntegerExpressionText.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {

// MATH binds its arguments, selects one function parameter and stores one result. random, crc32
// and eval store integers; every other function stores a real. PROJECTION reads integer elements
// of a settings array and real elements of a values array. It computes a position pair and a scale
// pair with one of two formulas, chosen by a setting, and writes them back into values at elements
// 31 to 34.
constexpr auto kMath = command("MATH"), kProjection = command("PROJECTION");

// Both helpers store the value and turn an engine abort during the store into -1.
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
  constexpr int kX = kMath.param("x"), kY = kMath.param("y"), kText = kMath.param("text");
  if (m.args.bind(kMath.slot) != 0) return -1;
  // The lowest-numbered function given decides what is computed.
  constexpr int kFirstFunction = kMath.param("sin"), kLastFunction = kMath.param("eval");
  int sel = kFirstFunction;
  while (sel <= kLastFunction && !m.args.has(sel)) ++sel;
  if (sel > kLastFunction) return 0;
  VariableReference dest = m.args.destination(kMath.param("result"));
  if (sel == kMath.param("random")) {
    int64_t x = m.args.integer(kX, 0), y = m.args.integer(kY, 0);
    if (evaluationStopped(m)) return -1;
    int64_t lo = x < y ? x : y, hi = x < y ? y : x;
    // The range is computed unsigned so hi - lo + 1 cannot overflow a signed value. Spanning the
    // full 64-bit range wraps it to 0, and then the raw random value is used. Example: x 5 and y 1
    // give lo 1, range 5 and a result of 1 + r % 5.
    uint64_t range = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
    uint64_t r = m.random.next();
    return storeInteger(
        m, dest, static_cast<int64_t>(static_cast<uint64_t>(lo) + (range == 0 ? r : r % range)));
  }
  if (sel == kMath.param("crc32")) {
    std::string_view t = m.args.text(kText);
    // The checksum covers the raw bytes of the text as given, with no conversion.
    return storeInteger(m, dest, static_cast<int64_t>(crc32(t.data(), t.size())));
  }
  if (sel == kMath.param("eval"))
    return storeInteger(m, dest, evaluateIntegerText(m.args.text(kText)));
  // x and y are evaluated for every real function, even those that use only x, and each evaluation
  // is checked for a stop.
  double x = m.args.real(kX, 0.0);
  if (evaluationStopped(m)) return -1;
  double y = m.args.real(kY, 0.0);
  if (evaluationStopped(m)) return -1;
  double r = 0.0;
  switch (sel) {
    case kMath.param("sin"):
      r = std::sin(x);
      break;
    case kMath.param("asin"):
      r = std::asin(x);
      break;
    case kMath.param("sinh"):
      r = std::sinh(x);
      break;
    case kMath.param("cos"):
      r = std::cos(x);
      break;
    case kMath.param("acos"):
      r = std::acos(x);
      break;
    case kMath.param("cosh"):
      r = std::cosh(x);
      break;
    case kMath.param("tan"):
      r = std::tan(x);
      break;
    case kMath.param("atan"):
      r = std::atan(x);
      break;
    case kMath.param("atan2"):
      r = std::atan2(x, y);
      break;
    case kMath.param("tanh"):
      r = std::tanh(x);
      break;
    case kMath.param("value"):
      r = x;
      break;
    case kMath.param("abs"):
      r = std::fabs(x);
      break;
    case kMath.param("exp"):
      r = std::exp(x);
      break;
    case kMath.param("log"):
      r = std::log(x);
      break;
    case kMath.param("log10"):
      r = std::log10(x);
      break;
    case kMath.param("pow"):
      r = std::pow(x, y);
      break;
    default:
      // Reached only for a parameter number inside the function span that has no case; nothing is
      // stored.
      return 0;
  }
  return storeReal(m, dest, r);
}

int8_t projection(Engine& e) {
  ScriptMachine& m = e.script;
  constexpr int kSettings = kProjection.param("settings"), kValues = kProjection.param("values");
  if (m.args.bind(kProjection.slot) != 0) return -1;
  // Both arrays must be given; otherwise the command does nothing.
  if (!m.args.has(kSettings) || !m.args.has(kValues)) return 0;
  int64_t settings = m.args.destination(kSettings).variable;
  int64_t values = m.args.destination(kValues).variable;
  if (m.engineAborted()) return -1;
  // A reads integer element k of the settings variable, and B reads real element k of the values
  // variable.
  auto A = [&](int k) { return m.readInteger(settings, k); };
  auto B = [&](int k) { return m.readReal(values, k); };
  double X, Y, SX, SY;
  // A nonzero A(7) takes the short form: the position is B(13) and B(14) offset by B(18) and B(19)
  // scaled by the percentages B(16) and B(17).
  if (A(7) != 0) {
    X = B(13) - B(18) * B(16) / 100;
    Y = B(14) - B(19) * B(17) / 100;
    SX = B(16);
    SY = B(17);
  } else {
    double z20 = B(20) / 100, z21 = B(21) / 100;
    double e0 = B(27) + B(5) + B(30);
    // The scales are powers of two with exponents taken as hundredths, so a difference of 100
    // gives a factor of 2.
    double S1 = std::pow(2.0, (e0 - B(8)) / 100);
    double S = std::pow(2.0, (e0 - B(15)) / 100);
    X = static_cast<double>(A(5)) / 2 + B(11) * z20 + S1 * (B(6) - B(9) - z20 * (B(3) + B(28)));
    Y = static_cast<double>(A(6)) / 2 + B(12) * z21 + S1 * (B(7) - B(10) - z21 * (B(4) + B(29)));
    // The extra offsets apply only when A(1) differs from A(2), and A(4) chooses between the two
    // offset sets.
    if (A(1) != A(2)) {
      X += S1 * B(9);
      Y += S1 * B(10);
      if (A(4) == 0) {
        X += S * (B(13) * z20 - B(18));
        Y += S * (B(14) * z21 - B(19));
      } else {
        // S is recomputed from B(24) here, and this new S is also used by the final offset and
        // scale lines below.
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
    // The four results go to elements 31–34 in the order X, Y, SX, SY, and storing stops at the
    // first abort.
    m.storeReal(values, 31 + k, results[k]);
    if (m.engineAborted()) return -1;
  }
  return 0;
}

}  // namespace vx::script::commands
