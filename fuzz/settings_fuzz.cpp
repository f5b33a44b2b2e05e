// The settings reader takes whatever lies in "pellowin.txt": a file from an
// older or newer version, a damaged one, one that is no settings file at
// all. Reading it must end quietly, within its bounds, and what it keeps
// must have the shape of a directive: a lower-case key without a blank and
// a value without a line end. The labels then loaded must survive being
// joined for the file and split again.
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include "core/globals.h"
#include "core/settings.h"

#include "framework/text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace {

bool HasLineEnd(const std::string &s) { return s.find_first_of("\r\n") != std::string::npos; }

void CheckLabelsRoundTrip(const std::string &top, const std::string &bottom) {
  FUZZ_CHECK(SplitLabels(JoinLabels(top, bottom)) == std::make_pair(top, bottom));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes = fuzz::ExpandInput(data, size);

  // The file's reading and loading without the file: the bytes as they
  // would lie on disk, read in memory (tests/settings_test.cpp replays the
  // corpus through real files and finds the same).
  ResetSharedValues();
  InitDirectives();
  ParseDirectives(bytes);
  ApplyDirectives();
  FUZZ_CHECK(!Directives.empty() && Directives[0] == nullptr);
  FUZZ_CHECK(Directives.size() <= 10001);
  for (size_t i = 1; i < Directives.size(); ++i) {
    const directiveClass &d = *Directives[i];
    FUZZ_CHECK(d.name.find(' ') == std::string::npos);
    FUZZ_CHECK(fw::StringLCase(d.name) == d.name);
    FUZZ_CHECK(!HasLineEnd(d.name) && !HasLineEnd(d.text));
  }
  // The file was there, so it was read and no default was set: without a
  // directive every value stays zero or empty.
  if (Directives.size() == 1)
    FUZZ_CHECK(PrintBatchSize == 0 && Window1Top == 0 && Window1Left == 0 && MyTopLabelText.empty() &&
               MyBottomLabelText.empty() && MyTopLabelColor.empty() && MyBottomLabelColor.empty() &&
               MyPrintFormat.empty());
  for (const std::string *value :
       {&MyTopLabelText, &MyBottomLabelText, &MyTopLabelColor, &MyBottomLabelColor, &MyPrintFormat})
    FUZZ_CHECK(!HasLineEnd(*value));
  CheckLabelsRoundTrip(MyTopLabelText, MyBottomLabelText);

  // Any two texts come back from the "Labels" value as they went in: the
  // halves of the input, and the two labels the input splits into.
  const std::string raw(reinterpret_cast<const char *>(data), size);
  CheckLabelsRoundTrip(raw.substr(0, size / 2), raw.substr(size / 2));
  const auto [top, bottom] = SplitLabels(raw);
  CheckLabelsRoundTrip(top, bottom);

  // A run frees whatever it allocated, the strings' buffers too (clearing
  // keeps them): otherwise libFuzzer takes the difference for a possible
  // leak and runs the input once more under LeakSanitizer, which costs more
  // than the run itself.
  ReleaseDirectives();
  ResetSharedValues();
  for (std::string *value :
       {&MyTopLabelText, &MyBottomLabelText, &MyTopLabelColor, &MyBottomLabelColor, &MyPrintFormat})
    std::string().swap(*value);
  return 0;
}
