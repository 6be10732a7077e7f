/*
 * Implements the code page 932 helpers: character length, ASCII case and separator edits that
 * touch only single-byte characters, a case-folding comparison, and conversion to and from UTF-8
 * through iconv. Every edit walks the text with charLength, so trail bytes of double-byte
 * characters are never changed, even when they equal an ASCII letter or a backslash.
 */
#include "base/ShiftJis.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace vx::sjis {

size_t charLength(std::string_view text, size_t i) {
  // A lead byte at the very end counts as one byte, so callers never read past the text.
  return (isLeadByte(text[i]) && i + 1 < text.size()) ? 2 : 1;
}

namespace {

template <typename Edit>
void forEachSingleByte(std::string& text, Edit edit) {
  for (size_t i = 0; i < text.size();) {
    size_t n = charLength(text, i);
    if (n == 1) edit(text[i]);
    i += n;
  }
}

// RAII wrapper over one iconv conversion descriptor.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of input; on an unconvertible sequence either fails or, when
  // replacement is given, emits it and skips one input byte.
  std::optional<std::string> convert(std::string_view input, std::string_view replacement = {}) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    // When output does not fit, iconv reports E2BIG; the filled part is appended and the same
    // buffer is reused, so its size only affects the number of rounds.
    std::vector<char> buffer(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (true) {
      char* outPtr = buffer.data();
      size_t outLeft = buffer.size();
      // Once input is used up, a null input pointer asks iconv to flush any pending shift state;
      // for an empty input this is the only call.
      size_t r = iconv(cd_, inLeft ? &in : nullptr, &inLeft, &outPtr, &outLeft);
      out.append(buffer.data(), outPtr);
      if (r != static_cast<size_t>(-1)) {
        if (inLeft == 0) break;
        continue;
      }
      if (errno == E2BIG) continue;
      if (replacement.empty() || inLeft == 0) return std::nullopt;
      out.append(replacement);
      // Skips one byte of the bad sequence and resets the descriptor's state before trying the
      // rest.
      ++in;
      --inLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

void lowerAscii(std::string& text) {
  forEachSingleByte(text, [](char& c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  });
}

std::string lowerAsciiCopy(std::string_view text) {
  std::string s(text);
  lowerAscii(s);
  return s;
}

void upperAscii(std::string& text) {
  forEachSingleByte(text, [](char& c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  });
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size();) {
    size_t n = charLength(a, i);
    if (n == 2) {
      // Sizes are equal, so b[i + 1] exists; characters are split by a's lead bytes only.
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
    } else {
      auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
      if (lower(a[i]) != lower(b[i])) return false;
    }
    i += n;
  }
  return true;
}

void toBackslashes(std::string& text) {
  forEachSingleByte(text, [](char& c) {
    if (c == '/') c = '\\';
  });
}

void toSlashes(std::string& text) {
  forEachSingleByte(text, [](char& c) {
    if (c == '\\') c = '/';
  });
}

std::optional<std::string> toUtf8(std::string_view cp932) {
  return Converter("UTF-8", "CP932").convert(cp932);
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
  return Converter("CP932", "UTF-8").convert(utf8);
}

std::string toUtf8Lossy(std::string_view cp932) {
  return Converter("UTF-8", "CP932").convert(cp932, "\xEF\xBF\xBD").value_or(std::string());
}

}  // namespace vx::sjis
