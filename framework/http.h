#pragma once
// HTTP/1.0 as plain bytes: the request the socket sends and the reading of
// the reply it gets. Pure functions, no network, so they can be tested and
// fuzzed on their own.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// Header fields in the order they came; names compare without regard to
// case.
class InternetHeaders {
public:
  // Replaces the first field of that name, or appends one.
  void SetHeader(const std::string &name, const std::string &value);
  void AppendHeader(const std::string &name, const std::string &value);
  // The first field of that name, or the empty text.
  std::string Value(const std::string &name) const;
  int Count() const { return int(fields_.size()); }
  const std::string &Name(int index) const { return fields_.at(size_t(index)).first; }
  const std::string &Value(int index) const { return fields_.at(size_t(index)).second; }

private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

struct HTTPReply {
  int status = 0; // 0 when the reply has no status line
  InternetHeaders headers;
  std::string content;
};

// No reply body is kept beyond this many bytes; a version file is a few
// hundred. The header block is bounded separately.
constexpr size_t kMaxHTTPContent = size_t(1) << 20;
constexpr size_t kMaxHTTPHeaderBlock = size_t(64) << 10;
// What a socket needs to keep of a reply at most.
constexpr size_t kMaxHTTPReplyBytes = kMaxHTTPHeaderBlock + kMaxHTTPContent;

// "GET path HTTP/1.0", the headers in order, an empty line; every line
// ends in CR LF.
std::string ComposeHTTPGet(const std::string &path, const InternetHeaders &headers);

// Reads the bytes of a reply, whole or cut short. A reply that does not
// start with "HTTP/" is all content (status 0). The content stops at a
// Content-Length that is shorter than what came, and at kMaxHTTPContent.
HTTPReply ParseHTTPReply(std::string_view bytes);

} // namespace fw
