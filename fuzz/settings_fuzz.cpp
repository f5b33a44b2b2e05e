// The settings reader takes whatever lies in "pellowin.txt": a file from an
// older or newer version, a damaged one, one in an 8-bit encoding, one that
// is no settings file at all. Reading it must end quietly, within its
// bounds, and what it keeps must have the shape of a directive: a
// lower-case key without a blank and a value without a line end, both
// UTF-8 whatever the file's bytes were, and taken unchanged from a file
// that is UTF-8. A key the file lacks keeps its default, and the batch size
// is always one the menu offers. The labels then loaded must survive being
// joined for the file and split again.
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include "state/globals.h"
#include "state/printchoices.h"
#include "state/settings.h"

#include "framework/text.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

bool HasLineEnd(const std::string &s) { return s.find_first_of("\r\n") != std::string::npos; }

// Every character kept, a U+FEFF at the start too.
bool IsUtf8(std::string_view s) {
  QStringDecoder utf8(QStringConverter::Utf8,
                      QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  (void)QString(utf8(QByteArrayView(s.data(), qsizetype(s.size()))));
  return !utf8.hasError();
}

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
  // A file that is UTF-8 throughout is read as it is: each value stands in
  // it as it came out.
  const bool utf8File = IsUtf8(bytes);
  for (size_t i = 1; i < Directives.size(); ++i) {
    const directiveClass &d = *Directives[i];
    FUZZ_CHECK(d.name.find(' ') == std::string::npos);
    FUZZ_CHECK(fw::StringLCase(d.name) == d.name);
    FUZZ_CHECK(!HasLineEnd(d.name) && !HasLineEnd(d.text));
    FUZZ_CHECK(IsUtf8(d.name) && IsUtf8(d.text));
    if (utf8File) FUZZ_CHECK(bytes.find(d.text) != std::string::npos);
  }
  // Without a directive, every value is its default.
  if (Directives.size() == 1)
    FUZZ_CHECK(PrintBatchSize == 1 && Window1Top == 70 && Window1Left == 50 && MyTopLabelText == "Fun BINGO 1" &&
               MyBottomLabelText == "Fun BINGO 2" && MyTopLabelColor == "Black" && MyBottomLabelColor == "Black" &&
               MyPrintFormat == "US Letter");
  // Whatever the file says, a run prints a size the menu ticks.
  FUZZ_CHECK(BatchSizeItemFor(PrintBatchSize).sheets == PrintBatchSize);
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
