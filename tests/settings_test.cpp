// The settings file: reading every kind of file into the setting
// variables. The settings store alone, without the windows or the
// application object; tests/settings_save_test.cpp writes it back from the
// control panel.
#include "settings_values.h"
#include "test_files.h"

#include "state/globals.h"
#include "state/settings.h"

#include "framework/qt_convert_native.h"
#include "framework/textlines.h"
#include "fuzz/fuzz_input.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

using namespace std::string_literals;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class Settings : public ::testing::Test {
protected:
  void SetUp() override {
    ResetSharedValues();
    InitDirectives();
  }
  void TearDown() override {
    ReleaseDirectives();
    ResetSharedValues();
  }

  std::string SettingsPath() const { return desktop.prefs.filePath("pellowin.txt").toStdString(); }
  void WriteSettings(const std::string &bytes) const { WriteFileBytes(SettingsPath(), bytes); }

  // A fresh run that reads the file (or its absence) and nothing else.
  Values LoadFrom(const std::optional<std::string> &file) {
    ResetSharedValues();
    InitDirectives();
    QFile::remove(QString::fromStdString(SettingsPath()));
    if (file) WriteSettings(*file);
    LoadSettings();
    return Loaded();
  }

  FakeDesktop desktop;
};

struct ReadCase {
  const char *what;
  std::optional<std::string> file; // nullopt: there is no file
  Values expected;
};

TEST_F(Settings, LoadsEveryKindOfFileAsDocumented) {
  const ReadCase cases[] = {
      {"no file (first run)", std::nullopt, kDefaults},
      {"empty file", "", kDefaults},
      {"only NUL bytes", std::string(64, '\0'), kDefaults},
      {"a key the file lacks keeps its default", "#TopLabelColor Red\n", {.topColor = "Red"}},
      {"empty first line", "\n#PrintBatchSize 20\n", kDefaults},
      {"first line begins with a blank", " #PrintBatchSize 20\n", kDefaults},
      {"first line begins with another character", "x\n#PrintBatchSize 20\n", kDefaults},
      {"one directive", "#PrintBatchSize 20\n", {.batch = 20}},
      {"key in lower case", "#printbatchsize 5\n", {.batch = 5}},
      {"key in upper case", "#PRINTBATCHSIZE 5\n", {.batch = 5}},
      {"'#' line without a blank is skipped", "#PrintBatchSize\n#TopLabelColor Red\n", {.topColor = "Red"}},
      {"value keeps its blanks", "#MyPrintFormat  A4  \n", {.format = " A4  "}},
      {"values with blanks",
       "#Labels Fun BINGO 1,Fun BINGO 2\n#MyPrintFormat US Letter\n",
       {.topLabel = "Fun BINGO 1", .bottomLabel = "Fun BINGO 2", .format = "US Letter"}},
      {"three label fields", "#Labels Fun,Game,Night\n", {.topLabel = "Fun", .bottomLabel = "Game"}},
      {"one label field", "#Labels Hello\n", {.topLabel = "Hello", .bottomLabel = ""}},
      {"empty top label", "#Labels ,Bye\n", {.topLabel = "", .bottomLabel = "Bye"}},
      {"escaped label separators", "#Labels A\\,B,C\\\\D\n", {.topLabel = "A,B", .bottomLabel = "C\\D"}},
      {"other backslashes stay", "#Labels a\\b,c\\\n", {.topLabel = "a\\b", .bottomLabel = "c\\"}},
      {"later duplicate wins", "#TopLabelColor Blue\n#TopLabelColor Red\n", {.topColor = "Red"}},
      {"comment skipped",
       "#TopLabelColor Blue\n'any comment\n#BottomLabelColor Red\n",
       {.topColor = "Blue", .bottomColor = "Red"}},
      {"empty line ends the reading", "#TopLabelColor Blue\n\n#BottomLabelColor Red\n", {.topColor = "Blue"}},
      {"unknown key", "#Colour Red\n", kDefaults},
      {"empty key", "# Red\n", kDefaults},
      {"position", "#Window1Position 120,300\n", {.top = 120, .left = 300}},
      {"numbers that are not plain",
       "#Window1Position 1e300,-1e300\n#PrintBatchSize 20.9\n",
       {.top = kMax, .left = kMin, .batch = 20}},
      {"no number", "#Window1Position abc\n#PrintBatchSize\x20\n", {.top = 0, .left = 0}},
      // A batch size the menu does not offer is the default, which the menu
      // then ticks and a run prints.
      {"batch size between the menu's", "#PrintBatchSize 3\n", kDefaults},
      {"batch size 0", "#PrintBatchSize 50\n#PrintBatchSize 0\n", kDefaults},
      {"negative batch", "#PrintBatchSize -5\n", kDefaults},
      {"endless batch", "#PrintBatchSize 2000000000\n", kDefaults},
      {"largest batch", "#PrintBatchSize 100\n", {.batch = 100}},
      // The layout and the colours are kept as written; the menu and the
      // print run make what they can of them.
      {"format and colours as written",
       "#MyPrintFormat letter \n#TopLabelColor Purple\n#BottomLabelColor \n",
       {.topColor = "Purple", .bottomColor = "", .format = "letter "}},
      {"Latin-1 labels",
       "#Labels Caf\xE9 Bingo,\x80 5\n",
       {.topLabel = "Caf\xC3\xA9 Bingo", .bottomLabel = "\xE2\x82\xAC 5"}},
      {"a whole file with CRLF line ends",
       "#Window1Position 120,300\r\n#PrintBatchSize 50\r\n#Labels Spring Fair,Hall B\r\n#TopLabelColor Blue\r\n"
       "#BottomLabelColor Red\r\n#MyPrintFormat A4\r\n",
       {120, 300, 50, "Spring Fair", "Hall B", "Blue", "Red", "A4"}},
  };
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadFrom(c.file), c.expected);
  }
  // The directive with the empty key was read, and only then ignored.
  LoadFrom("# Red\n"s);
  ASSERT_EQ(Directives.size(), 2u);
  EXPECT_EQ(Directives[0], nullptr);
  EXPECT_EQ(Directives[1]->name, "");
  EXPECT_EQ(Directives[1]->text, "Red");
}

std::string Garbage(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(n, '\0');
  for (char &c : s) c = char(random() & 0xFF);
  return s;
}

TEST_F(Settings, DamagedFilesLoadQuietly) {
  const std::string tenMegabytes(10 * 1024 * 1024, 'A');
  std::string manyDirectives;
  for (int i = 0; i < 200000; ++i) manyDirectives += "#PrintBatchSize 5\n";
  const ReadCase cases[] = {
      {"binary garbage", "\x01" + Garbage(4096, 1), kDefaults},
      {"NUL first", "\0#PrintBatchSize 5\n"s, kDefaults},
      {"NUL inside a value", "#TopLabelColor Re\0d\n#PrintBatchSize 5\n"s, {.batch = 5, .topColor = "Re\0d"s}},
      {"invalid UTF-8 is Windows-1252",
       "#Labels \xFF\xFE,ok\n#PrintBatchSize 5\n",
       {.batch = 5, .topLabel = "\xC3\xBF\xC3\xBE", .bottomLabel = "ok"}},
      {"invalid UTF-8 in a key",
       "#Print\xFF"
       "BatchSize 5\n",
       kDefaults},
      {"U+FEFF before a key", "\xEF\xBB\xBF#PrintBatchSize 5\n#\xEF\xBB\xBFTopLabelColor Red\n", {.batch = 5}},
      {"a 10 MB line that is no directive", tenMegabytes + "\n#PrintBatchSize 5\n", kDefaults},
      {"a 10 MB label: the first piece is read, the rest ends the reading",
       "#Labels " + tenMegabytes + "\n#PrintBatchSize 5\n",
       {.topLabel = std::string(fw::kMaxTextLineBytes - 8, 'A'), .bottomLabel = ""}},
  };
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadFrom(c.file), c.expected);
  }

  // Garbage after a directive's blank is taken as the value: whatever it
  // is, what comes out is text.
  LoadFrom("#TopLabelColor " + Garbage(4096, 2));
  EXPECT_EQ(fw::ToQt(MyTopLabelColor).toStdString(), MyTopLabelColor);

  // A file of directives far longer than any settings file is read up to a
  // bound, not to its end.
  LoadFrom(manyDirectives);
  EXPECT_EQ(PrintBatchSize, 5);
  EXPECT_LE(Directives.size(), 10001u);
}

using DirectiveList = std::vector<std::pair<std::string, std::string>>;

DirectiveList ReadDirectiveList() {
  DirectiveList list;
  for (size_t i = 1; i < Directives.size(); ++i) list.emplace_back(Directives[i]->name, Directives[i]->text);
  return list;
}

// Many lines, each with a byte order mark in front, which the decoding
// drops, and a two-byte line end: the file that takes the most bytes for
// what its lines count, so its reading reaches furthest into the file.
std::string LinesFarIntoTheFile(size_t padding) {
  std::string file;
  for (int i = 0; file.size() < 3 * 1024 * 1024; ++i)
    file += "\xEF\xBB\xBF#TopLabelColor " + std::to_string(i) + std::string(padding, 'x') + "\r\n";
  return file;
}

// The byte bound is reached just before a line far longer than any line
// handed out.
std::string ALongLineAtTheByteBound() {
  std::string file;
  for (int i = 0; i < 17; ++i) file += "'" + std::string(60 * 1024, 'c') + "\n";
  file += "#TopLabelColor " + std::string(fw::kMaxTextLineBytes + 40 * 1024, 'B') + "\n";
  file += "#PrintBatchSize 5\n" + std::string(2 * 1024 * 1024, 'x');
  return file;
}

// The fuzz target reads its inputs in memory. Read from a real file, each
// of its seeds, and files that reach as far as the reading can, give the
// very same directives and values.
TEST_F(Settings, ReadingTheFileIsReadingItsBytesInMemory) {
  std::vector<std::pair<std::string, std::string>> files{
      {"lines that count 101 bytes: the line bound comes first", LinesFarIntoTheFile(80)},
      {"lines that count 121 bytes: the byte bound comes first", LinesFarIntoTheFile(100)},
      {"a long line at the byte bound", ALongLineAtTheByteBound()},
  };
  for (const auto &entry : std::filesystem::directory_iterator(PELLOWIN_SETTINGS_CORPUS)) {
    const std::string seed = ReadFileBytes(entry.path().string());
    files.emplace_back(entry.path().filename().string(),
                       fuzz::ExpandInput(reinterpret_cast<const uint8_t *>(seed.data()), seed.size()));
  }
  ASSERT_GT(files.size(), 3u) << "no seeds in " PELLOWIN_SETTINGS_CORPUS;
  for (const auto &[name, bytes] : files) {
    SCOPED_TRACE(name);
    const Values fromFile = LoadFrom(bytes);
    const DirectiveList directivesFromFile = ReadDirectiveList();
    ResetSharedValues();
    InitDirectives();
    ParseDirectives(bytes);
    ApplyDirectives();
    EXPECT_EQ(Loaded(), fromFile);
    EXPECT_TRUE(ReadDirectiveList() == directivesFromFile);
  }
}

TEST_F(Settings, AFileThatCannotBeReadGivesTheDefaults) {
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(SettingsPath())));
  LoadSettings();
  EXPECT_EQ(Loaded(), kDefaults) << "pellowin.txt is a folder";

  {
    FileAsPreferencesFolder fileAsFolder;
    WriteFileBytes(fileAsFolder.PreferencesFolder(), "#PrintBatchSize 5\n");
    ResetSharedValues();
    LoadSettings();
    EXPECT_EQ(Loaded(), kDefaults) << "the preferences folder is a file";
  }
  {
    NoPreferencesFolder noFolder;
    ResetSharedValues();
    LoadSettings();
    EXPECT_EQ(Loaded(), kDefaults) << "no preferences folder";
  }
}

// The store saves without any window: with no control panel open, the
// position written is the one it would open at.
TEST_F(Settings, WhatIsLoadedIsSavedBackWithoutTheWindow) {
  const std::string file = "#Window1Position 120,300\n#PrintBatchSize 50\n#Labels A\\,B,C\\\\D\n"
                           "#TopLabelColor Purple\n#BottomLabelColor \n#MyPrintFormat Letter \n";
  LoadFrom(file);
  EXPECT_EQ(SaveSettings(), std::nullopt);
  EXPECT_EQ(ReadFileBytes(SettingsPath()), file);
}

} // namespace
