#pragma once
// How the bytes of a text file, read whole into memory, become lines.

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// The longest line handed out, in bytes. A longer line comes out in pieces
// of at most this size (cut between characters), so neither a huge file nor
// one without line ends can make a read take unbounded memory. Well above
// the longest line the program writes: a one-line input holds up to 32,767
// UTF-16 units, which take up to 98,301 bytes of UTF-8.
inline constexpr size_t kMaxTextLineBytes = 256 * 1024;

// The lines of a text file's bytes: a byte order mark skipped, any of the
// three line ends, long lines in pieces.
class TextLines {
public:
  explicit TextLines(std::string_view fileBytes);

  // True once every line has been read.
  bool Eof() const { return rest_.empty(); }
  // The next line without its line end ("\n", "\r\n" or "\r"); the empty
  // text at the end. A line that is not valid UTF-8 is read as Windows-1252
  // (see DecodeText).
  std::string ReadLine();

private:
  std::string_view rest_;
};

} // namespace fw
