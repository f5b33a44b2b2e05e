#pragma once
// What a fuzz input stands for. libFuzzer's inputs stay at a few kilobytes,
// but the readers have bounds far beyond that (a line of 64 KiB, a reply of
// 1 MiB), and what happens at a bound is worth fuzzing too. So an input
// that starts with the byte 0xFF is a recipe for a long text:
//   0xFF, a size byte s, a length byte k, then a text;
// the text's last k bytes (all of it when it is shorter) are repeated after
// it until (8 + s % 8) << (s / 8 % 18) more bytes have been added: from 8
// bytes to nearly 2 MiB, most of the time far less, so that long inputs do
// not eat up the fuzzing time. Any other input stands for itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline std::string ExpandInput(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  if (size < 3 || data[0] != 0xFF) return input;
  const size_t extra = size_t(8 + data[1] % 8) << (data[1] / 8 % 18);
  std::string text = input.substr(3);
  const std::string tail = text.substr(text.size() - std::min(text.size(), size_t(data[2])));
  if (tail.empty()) return text;
  // Whole copies of the tail until at least extra bytes have been added,
  // made by doubling: a tail of one byte repeated two million times would
  // otherwise cost two million appends, which the fuzzer's instrumentation
  // makes slow.
  const size_t copies = (extra + tail.size() - 1) / tail.size();
  std::string repeated = tail;
  repeated.reserve(copies * tail.size());
  while (repeated.size() * 2 <= copies * tail.size()) repeated += repeated;
  repeated.append(repeated, 0, copies * tail.size() - repeated.size());
  return text + repeated;
}

} // namespace fuzz
