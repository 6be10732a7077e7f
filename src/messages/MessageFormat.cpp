/*
 * Walks the template byte by byte, copying CP932 double-byte characters whole. Each conversion is
 * rebuilt as a printf spec with a 64-bit length and fed the next typed argument. A '*' for width
 * or precision also consumes an argument. The whole output is trimmed last to fit maxBytes without
 * splitting a character.
 */
#include "messages/MessageFormat.h"

#include <cstdio>

#include "base/ShiftJis.h"

namespace vx {

namespace {

bool isFlag(char c) {
  return c == '-' || c == '0' || c == '+' || c == ' ' || c == '#';
}

// Reads digits or '*' (taking the next integer argument) for width and precision.
int readCount(std::string_view f, size_t& i, std::span<const MessageArg> args, size_t& next) {
  // The '*' consumes the next argument even when it is text, and the count is then 0.
  if (i < f.size() && f[i] == '*') {
    ++i;
    if (next < args.size()) {
      const MessageArg& a = args[next++];
      if (auto* v = std::get_if<int64_t>(&a)) return static_cast<int>(*v);
    }
    return 0;
  }
  int n = 0;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9' && n < 10000) n = n * 10 + (f[i++] - '0');
  return n;
}

void cutToSize(std::string& out, size_t maxBytes) {
  if (maxBytes == 0) {
    out.clear();
    return;
  }
  // Output shorter than maxBytes already leaves room for a terminator. Otherwise whole characters
  // are kept up to maxBytes-1 bytes. For example, with maxBytes 4 and "ab" plus a double-byte
  // character, keep reaches 2, the character would end at 4 > 3, and "ab" remains.
  if (out.size() < maxBytes) return;
  size_t keep = 0;
  while (keep < out.size()) {
    size_t n = sjis::charLength(out, keep);
    if (keep + n > maxBytes - 1) break;
    keep += n;
  }
  out.resize(keep);
}

}  // namespace

std::string formatMessage(std::string_view f, std::span<const MessageArg> args, size_t maxBytes) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < f.size();) {
    // Double-byte characters are copied whole: a trail byte may equal '%'.
    if (sjis::isLeadByte(f[i]) && i + 1 < f.size()) {
      out.append(f.substr(i, 2));
      i += 2;
      continue;
    }
    if (f[i] != '%') {
      out.push_back(f[i++]);
      continue;
    }
    size_t start = i++;
    // "%%" prints one '%' and consumes no argument.
    if (i < f.size() && f[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    std::string conversion = "%";
    while (i < f.size() && isFlag(f[i])) conversion.push_back(f[i++]);
    int width = readCount(f, i, args, next);
    int precision = -1;
    if (i < f.size() && f[i] == '.') {
      ++i;
      precision = readCount(f, i, args, next);
    }
    // Length modifiers are accepted and ignored: arguments are always 64-bit.
    while (i < f.size() &&
           (f[i] == 'l' || f[i] == 'h' || f[i] == 'I' || f[i] == '6' || f[i] == '4' || f[i] == 'z'))
      ++i;
    if (i >= f.size()) {
      // A template that ends inside a spec is copied unchanged from its '%'.
      out.append(f.substr(start));
      break;
    }
    char conv = f[i++];
    // A zero width is left out; a negative width taken from '*' keeps its minus sign and so
    // left-aligns.
    if (width) conversion += std::to_string(width);
    if (precision >= 0) conversion += "." + std::to_string(precision);
    // Each conversion takes the next argument in order; when none are left it gets null.
    const MessageArg* arg = next < args.size() ? &args[next++] : nullptr;
    char buffer[128];
    switch (conv) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'c': {
        // A text argument is appended as is, ignoring width and precision.
        if (arg && std::holds_alternative<std::string>(*arg)) {
          out += std::get<std::string>(*arg);
          break;
        }
        long long v = arg ? std::get<int64_t>(*arg) : 0;
        if (conv == 'c') {
          // Only the low byte of the integer is output.
          out.push_back(static_cast<char>(v));
          break;
        }
        // For example, "%05x" with 255 becomes "%05llx" and prints "000ff".
        conversion += (conv == 'd' || conv == 'i')
                          ? "lld"
                          : (conv == 'u' ? "llu" : (conv == 'x' ? "llx" : "llX"));
        std::snprintf(buffer, sizeof buffer, conversion.c_str(), v);
        out += buffer;
        break;
      }
      case 's': {
        std::string text;
        if (arg) {
          if (auto* s = std::get_if<std::string>(arg))
            text = *s;
          else
            text = std::to_string(std::get<int64_t>(*arg));
        }
        // %s is padded by hand; precision and width both count bytes, not characters.
        if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.resize(precision);
        int pad = width - static_cast<int>(text.size());
        bool left = conversion.find('-') != std::string::npos;
        if (pad > 0 && !left) out.append(pad, ' ');
        out += text;
        if (pad > 0 && left) out.append(pad, ' ');
        break;
      }
      default:
        // Unknown conversions are shown as written and consume nothing.
        if (arg) --next;
        out.append(f.substr(start, i - start));
        break;
    }
  }
  cutToSize(out, maxBytes);
  return out;
}

}  // namespace vx
