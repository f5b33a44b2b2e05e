#include "http.h"

#include <algorithm>
#include <cctype>

namespace fw {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The end of the header block: the index just past the empty line, and the
// index where the block's last line ends; npos when there is none.
std::pair<size_t, size_t> HeaderEnd(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    size_t j = i + 1;
    if (j < bytes.size() && bytes[j] == '\r') ++j;
    if (j < bytes.size() && bytes[j] == '\n') return {j + 1, i};
  }
  return {std::string_view::npos, std::string_view::npos};
}

// "HTTP/1.1 200 OK": the three digits after the first blank, or 0.
int StatusOf(std::string_view line) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return 0;
  std::string_view rest = Trim(line.substr(blank + 1));
  int status = 0, digits = 0;
  while (digits < 3 && digits < int(rest.size()) && std::isdigit(static_cast<unsigned char>(rest[size_t(digits)])))
    status = status * 10 + (rest[size_t(digits++)] - '0');
  return digits == 3 ? status : 0;
}

// A Content-Length of plain digits, or -1 when there is none to trust.
long long ContentLength(const std::string &value) {
  if (value.empty() || value.size() > 15) return -1;
  long long n = 0;
  for (char c : value) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

} // namespace

void InternetHeaders::SetHeader(const std::string &name, const std::string &value) {
  for (auto &field : fields_)
    if (SameName(field.first, name)) {
      field.second = value;
      return;
    }
  AppendHeader(name, value);
}

void InternetHeaders::AppendHeader(const std::string &name, const std::string &value) {
  fields_.emplace_back(name, value);
}

std::string InternetHeaders::Value(const std::string &name) const {
  for (const auto &field : fields_)
    if (SameName(field.first, name)) return field.second;
  return {};
}

std::string ComposeHTTPGet(const std::string &path, const InternetHeaders &headers) {
  std::string out = "GET " + (path.empty() ? std::string("/") : path) + " HTTP/1.0\r\n";
  for (int i = 0; i < headers.Count(); ++i) out += headers.Name(i) + ": " + headers.Value(i) + "\r\n";
  out += "\r\n";
  return out;
}

HTTPReply ParseHTTPReply(std::string_view bytes) {
  HTTPReply reply;
  if (bytes.substr(0, 5) != "HTTP/") {
    reply.content = std::string(bytes.substr(0, kMaxHTTPContent));
    return reply;
  }
  auto [bodyStart, blockEnd] = HeaderEnd(bytes.substr(0, kMaxHTTPHeaderBlock));
  const bool complete = bodyStart != std::string_view::npos;
  // Without an empty line every byte is header; an oversized header block is
  // read as far as the bound.
  std::string_view block = complete ? bytes.substr(0, blockEnd) : bytes.substr(0, kMaxHTTPHeaderBlock);
  std::string_view body = complete ? bytes.substr(bodyStart) : std::string_view();

  std::vector<std::pair<std::string, std::string>> fields;
  bool first = true;
  while (!block.empty()) {
    const size_t nl = block.find('\n');
    std::string_view line = block.substr(0, nl);
    block = nl == std::string_view::npos ? std::string_view() : block.substr(nl + 1);
    if (first) {
      reply.status = StatusOf(Trim(line));
      first = false;
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      // A folded line continues the field before it.
      if (!fields.empty()) (fields.back().second += ' ') += Trim(line);
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
      // A field needs a name: ": v", and "\r: v" whose "\r" is only a stray
      // line end, are skipped.
      const std::string_view name = Trim(line.substr(0, colon));
      if (!name.empty()) fields.emplace_back(std::string(name), std::string(Trim(line.substr(colon + 1))));
    }
  }
  for (auto &[name, value] : fields) reply.headers.AppendHeader(name, value);

  size_t keep = std::min(body.size(), kMaxHTTPContent);
  const long long declared = ContentLength(reply.headers.Value("Content-Length"));
  if (declared >= 0 && size_t(declared) < keep) keep = size_t(declared);
  reply.content = std::string(body.substr(0, keep));
  return reply;
}

} // namespace fw
