#pragma once
// How the bytes of a text file become lines. The file stream reads them
// from disk a chunk at a time; TextLines reads a file's bytes already in
// memory. Both cut lines here, so they hand out the very same lines.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// The longest line handed out, in bytes. A longer line comes out in pieces
// of at most this size (cut between characters), so neither a huge file nor
// one without line ends can make a read take unbounded memory. Well above
// the longest line the program writes: a one-line input holds up to 32,767
// UTF-16 units, which take up to 98,301 bytes of UTF-8.
inline constexpr size_t kMaxTextLineBytes = 256 * 1024;

// The line at the start of bytes: its length, and where the next line
// starts (past its line end, "\n", "\r\n" or "\r"). Nothing when bytes may
// hold only part of it and more bytes can follow (atEnd is false).
struct LineSpan {
  size_t length;
  size_t next;
};
std::optional<LineSpan> NextLine(std::string_view bytes, bool atEnd);

// The length of the byte order mark that starts a file's bytes: 3 or 0.
size_t ByteOrderMarkLength(std::string_view bytes);

// The lines of a text file's bytes held in memory, read as the file stream
// reads them from disk: the byte order mark skipped, any of the three line
// ends, long lines in pieces.
class TextLines {
public:
  explicit TextLines(std::string_view fileBytes);

  // True once every line has been read.
  bool Eof() const { return rest_.empty(); }
  // The next line without its line end; the empty text at the end.
  std::string ReadLine();

private:
  std::string_view rest_;
};

} // namespace fw
