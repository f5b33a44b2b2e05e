#include "textlines.h"

#include "text.h"

#include <algorithm>
#include <cstring>

namespace fw {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where to cut a line of more than kMaxTextLineBytes bytes so that no
// character is split: before the character that straddles the limit.
size_t CutBeforeCharacter(std::string_view bytes) {
  size_t k = kMaxTextLineBytes;
  for (int back = 0; back < 3 && IsContinuationByte(bytes[k]); ++back) --k;
  return IsContinuationByte(bytes[k]) ? kMaxTextLineBytes : k; // not UTF-8 there anyway
}

// Where c first stands among the first n bytes; n when it does not.
size_t Find(std::string_view bytes, char c, size_t n) {
  const void *at = n > 0 ? std::memchr(bytes.data(), c, n) : nullptr;
  return at ? size_t(static_cast<const char *>(at) - bytes.data()) : n;
}

// The line at the start of bytes: its length, and where the next line
// starts (past its line end).
struct LineSpan {
  size_t length;
  size_t next;
};
LineSpan NextLine(std::string_view bytes) {
  const size_t avail = bytes.size();
  const size_t limit = std::min(avail, kMaxTextLineBytes);
  const size_t end = Find(bytes, '\r', Find(bytes, '\n', limit));
  if (end < limit) {
    const bool crlf = bytes[end] == '\r' && end + 1 < avail && bytes[end + 1] == '\n';
    return LineSpan{end, end + (crlf ? 2 : 1)};
  }
  if (avail > kMaxTextLineBytes) {
    const size_t cut = CutBeforeCharacter(bytes);
    return LineSpan{cut, cut};
  }
  return LineSpan{avail, avail}; // the last line
}

size_t ByteOrderMarkLength(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

} // namespace

TextLines::TextLines(std::string_view fileBytes) : rest_(fileBytes.substr(ByteOrderMarkLength(fileBytes))) {}

std::string TextLines::ReadLine() {
  const LineSpan line = NextLine(rest_);
  std::string text = DecodeText(rest_.substr(0, line.length));
  rest_.remove_prefix(line.next);
  return text;
}

} // namespace fw
