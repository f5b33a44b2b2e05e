#include "text.h"

#include "qt_convert_native.h"

#include <QString>

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fw {
namespace {

std::u32string Chars(const std::string &s) { return ToQt(s).toStdU32String(); }

std::string Utf8(const std::u32string &s) { return QString::fromStdU32String(s).toStdString(); }

} // namespace

int StringLen(const std::string &s) { return int(Chars(s).size()); }

std::string StringMid(const std::string &s, int start, int count) {
  const std::u32string c = Chars(s);
  if (start < 1) start = 1;
  if (count <= 0 || size_t(start) > c.size()) return {};
  return Utf8(c.substr(size_t(start - 1), size_t(count)));
}

std::string StringMid(const std::string &s, int start) {
  return StringMid(s, start, std::numeric_limits<int>::max());
}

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
  return ToQt(s).toLower().toStdString();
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
  const int r = QString::compare(ToQt(a), ToQt(b), Qt::CaseInsensitive);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

double StringVal(const std::string &s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  const size_t begin = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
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
