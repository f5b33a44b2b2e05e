#include "text.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace fw {
namespace {

// Every character of the text, U+FEFF at its start too: QString::fromUtf8
// would take that for a byte order mark and drop it, so that lower-casing
// a text twice, or comparing it, would see a different text each time. A
// byte order mark belongs to a file, and the file reader skips it there.
QString ToQString(const std::string &s) {
  QStringDecoder decoder(QStringConverter::Utf8,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(s.data(), qsizetype(s.size())));
}

std::u32string Chars(const std::string &s) { return ToQString(s).toStdU32String(); }

// The characters come from ToQString, so each is a valid code point. (Going
// back through QString would drop a U+FEFF at the start again.)
std::string Utf8(const std::u32string &s) {
  std::string out;
  out.reserve(s.size());
  for (const char32_t c : s) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// ASCII text is the common case (keys, numbers, colour names) and needs no
// round trip through QString: for it, Qt's decoding, lower-casing and
// case-insensitive comparison are the plain byte operations below.
bool IsAscii(std::string_view s) {
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080u) return false;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) & 0x80) return false;
  return true;
}

unsigned char AsciiLower(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

} // namespace

std::string DecodeText(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8(view);
  if (!utf8.hasError()) return text.toStdString();
  // Windows-1252 comes from ICU; a Qt built without it still reads the
  // Latin-1 letters, which are the same bytes there.
  QStringDecoder windows1252("windows-1252");
  return (windows1252.isValid() ? QString(windows1252(view)) : QString::fromLatin1(view)).toStdString();
}

int StringLen(const std::string &s) { return int(Chars(s).size()); }

std::string StringMid(const std::string &s, int start, int count) {
  const std::u32string c = Chars(s);
  if (start < 1) start = 1;
  if (count <= 0 || size_t(start) > c.size()) return {};
  return Utf8(c.substr(size_t(start - 1), size_t(count)));
}

std::string StringMid(const std::string &s, int start) { return StringMid(s, start, std::numeric_limits<int>::max()); }

int StringInStr(int start, const std::string &s, const std::string &find) {
  const std::u32string c = Chars(s), f = Chars(find);
  if (start < 1) start = 1;
  if (size_t(start - 1) > c.size()) return 0;
  const size_t at = c.find(f, size_t(start - 1));
  return at == std::u32string::npos ? 0 : int(at) + 1;
}

std::string StringNthField(const std::string &s, const std::string &sep, int n) {
  if (n < 1 || sep.empty()) return n == 1 ? s : std::string();
  size_t from = 0;
  for (int field = 1;; ++field) {
    const size_t at = s.find(sep, from);
    if (field == n) return s.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (at == std::string::npos) return {};
    from = at + sep.size();
  }
}

std::string StringLCase(const std::string &s) {
  if (IsAscii(s)) {
    std::string lower(s.size(), '\0');
    for (size_t i = 0; i < s.size(); ++i) lower[i] = char(AsciiLower(s[i]));
    return lower;
  }
  return ToQString(s).toLower().toStdString();
}

std::string StringOneLine(const std::string &s) {
  // Byte by byte, so that everything but the line breaks stays exactly as
  // it was, even bytes that are no valid UTF-8.
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += ' ';
    } else if (s.compare(i, 3, "\xe2\x80\xa8") == 0 || s.compare(i, 3, "\xe2\x80\xa9") == 0) {
      i += 2;
      out += ' ';
    } else {
      out += s[i];
    }
  }
  return out;
}

int StringCompare(const std::string &a, const std::string &b) {
  // ASCII characters fold to themselves, and each byte of a text is at least
  // one character (see ToQString), so up to the first byte that is not
  // ASCII the bytes decide as Qt's comparison would.
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x | y) & 0x80) break;
    const unsigned char lx = AsciiLower(char(x)), ly = AsciiLower(char(y));
    if (lx != ly) return lx < ly ? -1 : 1;
  }
  if (i == n) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  const int r = QString::compare(ToQString(a), ToQString(b), Qt::CaseInsensitive);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

double StringVal(const std::string &s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  const size_t begin = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    ++i;
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  // from_chars reads "." as the decimal point whatever the user's locale;
  // strtod would follow LC_NUMERIC, which Qt sets from the environment.
  size_t from = begin;
  if (s[from] == '+') ++from;
  double v = 0;
  const auto [end, err] = std::from_chars(s.data() + from, s.data() + i, v);
  if (err == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is infinite, saturated below.
    const size_t e = s.find_first_of("eE", from);
    const bool tiny = e < i && s[e + 1] == '-';
    v = tiny ? 0 : (s[from] == '-' ? -HUGE_VAL : HUGE_VAL);
  }
  (void)end;
  return std::isfinite(v) ? v : (v > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max());
}

int32_t CvtReal64ToSInt32(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(d);
}

std::string StringStrInt32(int32_t n) { return std::to_string(n); }

} // namespace fw
