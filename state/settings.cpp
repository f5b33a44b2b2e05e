#include "settings.h"

#include "state/globals.h"
#include "state/printchoices.h"

#include "framework/runtime.h"
#include "framework/text.h"
#include "framework/textlines.h"
#include "framework/window.h"

#include <cstddef>
#include <optional>
#include <tuple>

std::vector<std::shared_ptr<directiveClass>> Directives;

namespace {

const char *const kFileName = "pellowin.txt";

// Set when the settings file is there but could not be read (no rights to
// it, a disk error): the run goes on with the defaults, and the file keeps
// the user's settings.
bool g_keepUnreadFile = false;

// A settings file holds six lines. These bounds only matter for a file that
// is no settings file at all (a huge or endless one): reading stops there,
// so it can neither hold up the start nor fill memory. A single line is
// already bounded by the line reader (fw::kMaxTextLineBytes).
constexpr int kMaxLines = 10000;
constexpr size_t kMaxBytes = 1024 * 1024;

// How much of the file is taken in: more than the reading can get to
// within the bounds above, so that the rest of a longer file could not
// change what is read. A line counts its decoded text and one byte for its
// end. Decoding never shrinks a line except by a byte order mark at its
// start (3 bytes), and a line end takes at most 2 bytes, so each line takes
// at most 4 bytes of the file more than it counts. The last line read thus
// starts within the file's own byte order mark, kMaxBytes and 4 bytes per
// line, and where it ends is known within a longest line and 1 byte more.
constexpr size_t kReadBytes = 2 * 1024 * 1024;
static_assert(kReadBytes > 3 + kMaxBytes + 4 * size_t(kMaxLines) + fw::kMaxTextLineBytes + 1);

// Whatever the controls hold must come back whole: the longest line written
// is a colour box's 32,767 UTF-16 units, each of up to 3 bytes in UTF-8,
// after the longest key.
static_assert(fw::kMaxTextLineBytes >= sizeof("#BottomLabelColor ") - 1 + 3 * 32767);

std::shared_ptr<fw::FolderItem> SettingsFile() {
  auto prefs = fw::SpecialFolder::Preferences();
  return prefs ? prefs->Child(kFileName) : nullptr;
}

int32_t IntegerValue(const std::string &text) { return fw::CvtReal64ToSInt32(fw::StringVal(text)); }

void SetDefaults() {
  Window1Top = 70;
  Window1Left = 50;
  PrintBatchSize = 1;
  MyTopLabelText = "Fun BINGO 1";
  MyBottomLabelText = "Fun BINGO 2";
  MyTopLabelColor = "Black";
  MyBottomLabelColor = "Black";
  MyPrintFormat = "US Letter";
}

void Apply(const directiveClass &d) {
  using fw::StringEquals;
  if (StringEquals(d.name, "Window1Position")) {
    Window1Top = IntegerValue(fw::StringNthField(d.text, ",", 1));
    Window1Left = IntegerValue(fw::StringNthField(d.text, ",", 2));
  } else if (StringEquals(d.name, "PrintBatchSize")) {
    PrintBatchSize = BatchSizeItemFor(IntegerValue(d.text)).sheets;
  } else if (StringEquals(d.name, "Labels")) {
    std::tie(MyTopLabelText, MyBottomLabelText) = SplitLabels(d.text);
  } else if (StringEquals(d.name, "TopLabelColor")) {
    MyTopLabelColor = d.text;
  } else if (StringEquals(d.name, "BottomLabelColor")) {
    MyBottomLabelColor = d.text;
  } else if (StringEquals(d.name, "MyPrintFormat")) {
    MyPrintFormat = d.text;
  }
}

void EscapeInto(std::string &out, const std::string &label) {
  for (char c : label) {
    if (c == ',' || c == '\\') out += '\\';
    out += c;
  }
}

} // namespace

std::string JoinLabels(const std::string &top, const std::string &bottom) {
  std::string out;
  EscapeInto(out, top);
  out += ',';
  EscapeInto(out, bottom);
  return out;
}

// Only "\," and "\\" are escapes. Files written before labels were escaped
// hold none where a label had no "\" followed by "," or "\", so they read
// as they always did; any other backslash is kept as it stands.
std::pair<std::string, std::string> SplitLabels(const std::string &value) {
  std::string fields[2];
  int field = 0;
  for (size_t i = 0; i < value.size() && field < 2; ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size() && (value[i + 1] == ',' || value[i + 1] == '\\')) {
      fields[field] += value[++i];
    } else if (c == ',') {
      ++field;
    } else {
      fields[field] += c;
    }
  }
  return {fields[0], fields[1]};
}

void ParseDirectives(std::string_view fileBytes, void (*eachLine)()) {
  if (Directives.empty()) InitDirectives(); // records start at index 1
  fw::TextLines text(fileBytes);
  size_t bytes = 0;
  for (int lines = 0; lines < kMaxLines && bytes <= kMaxBytes; ++lines) {
    if (text.Eof()) break;
    const std::string line = text.ReadLine();
    bytes += line.size() + 1;
    const char first = line.empty() ? '\0' : line[0];
    if (first != '#' && first != '\'') break;
    if (first == '#') {
      const size_t blank = line.find(' ');
      if (blank != std::string::npos) {
        auto d = std::make_shared<directiveClass>();
        Directives.push_back(d);
        d->name = fw::StringLCase(line.substr(1, blank - 1));
        d->text = line.substr(blank + 1);
      }
    }
    if (eachLine) eachLine();
  }
}

void ApplyDirectives(void (*eachRecord)()) {
  SetDefaults();
  for (size_t i = 1; i < Directives.size(); ++i) {
    if (Directives[i]) Apply(*Directives[i]);
    if (eachRecord) eachRecord();
  }
}

bool ReadDirectives(const std::shared_ptr<fw::FolderItem> &file) {
  if (!file) return false;
  const std::optional<std::string> bytes = file->ReadBytes(kReadBytes);
  if (!bytes) return false;
  ParseDirectives(*bytes, fw::RuntimeBackgroundTask);
  return true;
}

void LoadSettings() {
  const auto file = SettingsFile();
  g_keepUnreadFile = false;
  if (!ReadDirectives(file)) {
    g_keepUnreadFile = file && file->Exists();
    SetDefaults();
    return;
  }
  ApplyDirectives(fw::RuntimeBackgroundTask);
}

std::optional<std::string> SaveSettings() {
  auto file = SettingsFile();
  if (!file) return "The settings could not be saved: there is no preferences folder.";
  const auto notSaved = [&file](const std::string &why) {
    return "The settings could not be saved to \"" + file->NativePath() + "\": " + why + ".";
  };
  std::string why;
  auto out = file->CreateTextFile(&why);
  if (!out) return notSaved(why);
  // The file holds settings this run never saw; keeping them matters more
  // than today's changes, which the user is told are not kept. The stream
  // is dropped unclosed, which leaves the file as it was.
  if (g_keepUnreadFile) return notSaved("it could not be read when Pellowin started, so it is left as it was");
  // The main window as the registry holds it, so the store needs nothing
  // from the windows above it. Without one (a save before it opened) the
  // position is the one it would open at.
  const auto window = fw::RuntimeGetImplicitWindow(kWindow1ClassName);
  const int32_t top = window ? window->Top() : Window1Top;
  const int32_t left = window ? window->Left() : Window1Left;
  out->WriteLine("#Window1Position " + fw::StringStrInt32(top) + "," + fw::StringStrInt32(left));
  out->WriteLine("#PrintBatchSize " + fw::StringStrInt32(PrintBatchSize));
  // A line break inside a value would end the reading there at the next
  // start and lose every setting after it, so each value stays on its line.
  using fw::StringOneLine;
  out->WriteLine("#Labels " + StringOneLine(JoinLabels(MyTopLabelText, MyBottomLabelText)));
  out->WriteLine("#TopLabelColor " + StringOneLine(MyTopLabelColor));
  out->WriteLine("#BottomLabelColor " + StringOneLine(MyBottomLabelColor));
  out->WriteLine("#MyPrintFormat " + StringOneLine(MyPrintFormat));
  if (!out->Close()) return notSaved(out->ErrorText());
  return std::nullopt;
}

void InitDirectives() { Directives.assign(1, nullptr); }

void ReleaseDirectives() {
  Directives.clear();
  Directives.shrink_to_fit();
}
