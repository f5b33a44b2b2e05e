// The HTTP client reads whatever a server sends. The socket collects the
// bytes until the connection ends or kMaxHTTPReplyBytes have come, and reads
// them as a reply once. So, for any bytes:
//  - the content stays within kMaxHTTPContent and the status within three
//    digits; every header kept has a name;
//  - what the socket keeps is enough: reading only the first
//    kMaxHTTPReplyBytes gives the very same reply;
//  - a reply cut short (the connection dropped) gives a prefix of the
//    content, and the same status and headers once its header block came
//    whole.
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include "framework/http.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool SameHeaders(const fw::InternetHeaders &a, const fw::InternetHeaders &b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a.Name(i) != b.Name(i) || a.Value(i) != b.Value(i)) return false;
  return true;
}

bool SameReply(const fw::HTTPReply &a, const fw::HTTPReply &b) {
  return a.status == b.status && a.content == b.content && SameHeaders(a.headers, b.headers);
}

bool StartsWith(const std::string &s, const std::string &prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Where the header block ends, as a reader of the bytes would look for it:
// the first empty line ("\n\n" or "\n\r\n") within the bound.
bool HeaderBlockComplete(std::string_view bytes) {
  bytes = bytes.substr(0, fw::kMaxHTTPHeaderBlock);
  return bytes.find("\n\n") != std::string_view::npos || bytes.find("\n\r\n") != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes = fuzz::ExpandInput(data, size);
  const fw::HTTPReply whole = fw::ParseHTTPReply(bytes);

  FUZZ_CHECK(whole.content.size() <= fw::kMaxHTTPContent);
  FUZZ_CHECK(whole.status >= 0 && whole.status <= 999);
  for (int i = 0; i < whole.headers.Count(); ++i) FUZZ_CHECK(!whole.headers.Name(i).empty());

  if (bytes.size() > fw::kMaxHTTPReplyBytes)
    FUZZ_CHECK(SameReply(fw::ParseHTTPReply(std::string_view(bytes).substr(0, fw::kMaxHTTPReplyBytes)), whole));

  // Every cut of a short reply, some spread over a longer one, a few over a
  // huge one. A cut inside "HTTP/" leaves bytes that are no status line,
  // another reply altogether.
  const bool http = StartsWith(bytes, "HTTP/");
  const size_t cuts = bytes.size() <= 64 ? bytes.size() : bytes.size() <= 65536 ? 32 : 4;
  for (size_t k = 0; k < cuts; ++k) {
    const size_t cut = bytes.size() * k / cuts;
    if (http && cut < 5) continue;
    const std::string_view prefix = std::string_view(bytes).substr(0, cut);
    const fw::HTTPReply part = fw::ParseHTTPReply(prefix);
    FUZZ_CHECK(StartsWith(whole.content, part.content));
    if (http && HeaderBlockComplete(prefix)) {
      FUZZ_CHECK(part.status == whole.status);
      FUZZ_CHECK(SameHeaders(part.headers, whole.headers));
    }
  }
  return 0;
}
