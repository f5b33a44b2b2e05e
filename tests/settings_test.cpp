// The settings file: reading every kind of file into the setting
// variables, and writing it back when the control panel closes.
#include "control_panel_fixture.h"

#include "core/app.h"

#include "framework/qt_convert_native.h"
#include "fuzz/fuzz_input.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

using namespace std::string_literals;

namespace {

struct Values {
  int32_t top = 0, left = 0, batch = 0;
  std::string topLabel = {}, bottomLabel = {}, topColor = {}, bottomColor = {}, format = {};
  friend bool operator==(const Values &, const Values &) = default;
  friend void PrintTo(const Values &v, std::ostream *os) {
    *os << "{" << v.top << "," << v.left << " batch " << v.batch << " labels '" << v.topLabel << "' '" << v.bottomLabel
        << "' colours '" << v.topColor << "' '" << v.bottomColor << "' format '" << v.format << "'}";
  }
};

Values Loaded() {
  return {Window1Top,        Window1Left,     PrintBatchSize,     MyTopLabelText,
          MyBottomLabelText, MyTopLabelColor, MyBottomLabelColor, MyPrintFormat};
}

const Values kDefaults{70, 50, 1, "Fun BINGO 1", "Fun BINGO 2", "Black", "Black", "US Letter"};
const Values kNothing{};

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A preferences "folder" that is a plain file: nothing in it can be opened
// or created.
struct FileAsPreferencesFolder : FakeDesktop {
  std::string PreferencesFolder() override { return prefs.filePath("plain-file").toStdString(); }
};

struct NoPreferencesFolder : FakeDesktop {
  std::string PreferencesFolder() override { return {}; }
};

class Settings : public ControlPanelTest {
protected:
  // A fresh run that reads the file (or its absence) and nothing else.
  Values LoadFrom(const std::optional<std::string> &file) {
    ResetSharedValues();
    InitDirectives();
    QFile::remove(QString::fromStdString(SettingsPath()));
    if (file) WriteSettings(*file);
    LoadSettings();
    return Loaded();
  }
};

struct ReadCase {
  const char *what;
  std::optional<std::string> file; // nullopt: there is no file
  Values expected;
};

TEST_F(Settings, LoadsEveryKindOfFileAsDocumented) {
  const ReadCase cases[] = {
      {"no file (first run)", std::nullopt, kDefaults},
      {"empty file", "", kNothing},
      {"empty first line", "\n#PrintBatchSize 20\n", kNothing},
      {"first line begins with a blank", " #PrintBatchSize 20\n", kNothing},
      {"first line begins with another character", "x\n#PrintBatchSize 20\n", kNothing},
      {"one directive", "#PrintBatchSize 20\n", {.batch = 20}},
      {"key in lower case", "#printbatchsize 5\n", {.batch = 5}},
      {"key in upper case", "#PRINTBATCHSIZE 5\n", {.batch = 5}},
      {"'#' line without a blank is skipped", "#PrintBatchSize\n#TopLabelColor Red\n", {.topColor = "Red"}},
      {"value keeps its blanks", "#MyPrintFormat  A4  \n", {.format = " A4  "}},
      {"values with blanks",
       "#Labels Fun BINGO 1,Fun BINGO 2\n#MyPrintFormat US Letter\n",
       {.topLabel = "Fun BINGO 1", .bottomLabel = "Fun BINGO 2", .format = "US Letter"}},
      {"three label fields", "#Labels Fun,Game,Night\n", {.topLabel = "Fun", .bottomLabel = "Game"}},
      {"one label field", "#Labels Hello\n", {.topLabel = "Hello"}},
      {"empty top label", "#Labels ,Bye\n", {.bottomLabel = "Bye"}},
      {"escaped label separators", "#Labels A\\,B,C\\\\D\n", {.topLabel = "A,B", .bottomLabel = "C\\D"}},
      {"other backslashes stay", "#Labels a\\b,c\\\n", {.topLabel = "a\\b", .bottomLabel = "c\\"}},
      {"later duplicate wins", "#TopLabelColor Blue\n#TopLabelColor Red\n", {.topColor = "Red"}},
      {"comment skipped",
       "#TopLabelColor Blue\n'any comment\n#BottomLabelColor Red\n",
       {.topColor = "Blue", .bottomColor = "Red"}},
      {"empty line ends the reading", "#TopLabelColor Blue\n\n#BottomLabelColor Red\n", {.topColor = "Blue"}},
      {"unknown key", "#Colour Red\n", kNothing},
      {"empty key", "# Red\n", kNothing},
      {"position", "#Window1Position 120,300\n", {.top = 120, .left = 300}},
      {"numbers that are not plain",
       "#Window1Position 1e300,-1e300\n#PrintBatchSize 7.9\n",
       {.top = kMax, .left = kMin, .batch = 7}},
      {"no number", "#Window1Position abc\n#PrintBatchSize\x20\n", kNothing},
      {"negative batch", "#PrintBatchSize -3\n", {.batch = -3}},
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
      {"binary garbage", "\x01" + Garbage(4096, 1), kNothing},
      {"NUL first", "\0#PrintBatchSize 5\n"s, kNothing},
      {"NUL inside a value", "#TopLabelColor Re\0d\n#PrintBatchSize 5\n"s, {.batch = 5, .topColor = "Re\0d"s}},
      {"invalid UTF-8",
       "#Labels \xFF\xFE,ok\n#PrintBatchSize 5\n",
       {.batch = 5, .topLabel = "\xEF\xBF\xBD\xEF\xBF\xBD", .bottomLabel = "ok"}},
      {"invalid UTF-8 in a key",
       "#Print\xFF"
       "BatchSize 5\n",
       kNothing},
      {"U+FEFF before a key", "\xEF\xBB\xBF#PrintBatchSize 5\n#\xEF\xBB\xBFTopLabelColor Red\n", {.batch = 5}},
      {"a 10 MB line that is no directive", tenMegabytes + "\n#PrintBatchSize 5\n", kNothing},
      {"a 10 MB label: the first piece is read, the rest ends the reading",
       "#Labels " + tenMegabytes + "\n#PrintBatchSize 5\n",
       {.topLabel = std::string(size_t(fw::TextInputStream::kMaxLineBytes) - 8, 'A')}},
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
  file += "#TopLabelColor " + std::string(100 * 1024, 'B') + "\n";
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
  fw::SetDesktop(&desktop);
}

TEST_F(Settings, DirectivesLiveFromStartToExit) {
  DefineAllClasses();
  ASSERT_EQ(Directives.size(), 1u);
  EXPECT_EQ(Directives[0], nullptr);
  WriteSettings("#PrintBatchSize 5\n#TopLabelColor Red\n");
  LoadSettings();
  EXPECT_EQ(Directives.size(), 3u);
  ReleaseModuleGlobals();
  EXPECT_TRUE(Directives.empty());
  EXPECT_EQ(MyTopLabelColor, "");
}

// ---- Writing -------------------------------------------------------------

const char *const kExample = "#Window1Position 120,300\n"
                             "#PrintBatchSize 50\n"
                             "#Labels Spring Fair,Hall B\n"
                             "#TopLabelColor Blue\n"
                             "#BottomLabelColor Red\n"
                             "#MyPrintFormat A4\n";

void Retype(QLineEdit *edit, const QString &text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

TEST_F(Settings, ClosingAfterAChangedRunWritesExactlyTheSixLines) {
  WriteSettings("'an old comment\n#SomeOtherKey x\n#PrintBatchSize 5\n");
  auto w = Start();
  w->SetTop(120);
  w->SetLeft(300);
  QCoreApplication::processEvents();
  fw::NotNil(UntitledItem3::Instance())->Trigger(); // "50 Sheets"
  fw::NotNil(PrintFormatA4::Instance())->Trigger();
  Retype(EditOf(w->MyTopLabel()), "Spring Fair");
  Retype(EditOf(w->MyBottomLabel()), "Hall B");
  Retype(qobject_cast<QComboBox *>(fw::WidgetOf(*w->TopLabelColor()))->lineEdit(), "Blue");
  Retype(qobject_cast<QComboBox *>(fw::WidgetOf(*w->BottomLabelColor()))->lineEdit(), "Red");
  w->Close();
  EXPECT_EQ(ReadSettings(), kExample);
}

TEST_F(Settings, WhatIsReadIsWrittenBackUnchanged) {
  const std::string files[] = {
      kExample,
      // values the menus never produce
      "#Window1Position 120,300\n#PrintBatchSize 7\n#Labels Spring Fair,Hall B\n#TopLabelColor Purple\n"
      "#BottomLabelColor \n#MyPrintFormat Letter\n",
      // labels holding the separator and backslashes
      "#Window1Position 120,300\n#PrintBatchSize 1\n#Labels A\\,B,C\\\\D\\,\n#TopLabelColor Black\n"
      "#BottomLabelColor Black\n#MyPrintFormat US Letter\n",
  };
  for (const std::string &file : files) {
    SCOPED_TRACE(file);
    WriteSettings(file);
    InitDirectives();
    Start()->Close();
    EXPECT_EQ(ReadSettings(), file);
  }
}

TEST_F(Settings, ALabelWithACommaComesBackWhole) {
  WriteSettings("");
  auto w = Start();
  Retype(EditOf(w->MyTopLabel()), "A,B");
  Retype(EditOf(w->MyBottomLabel()), "C\\");
  w->Close();
  EXPECT_NE(ReadSettings().find("#Labels A\\,B,C\\\\\n"), std::string::npos) << ReadSettings();

  ResetSharedValues();
  InitDirectives();
  w = Start();
  EXPECT_EQ(MyTopLabelText, "A,B");
  EXPECT_EQ(MyBottomLabelText, "C\\");
  EXPECT_EQ(w->MyTopLabel()->Text(), "A,B");
}

TEST_F(Settings, AFailedSaveLeavesTheOldFileWhole) {
  WriteSettings(kExample);
  auto w = Start();
  Retype(EditOf(w->MyTopLabel()), "Changed");
  {
    FileSizeLimit fullDisk(16);
    w->Close();
  }
  EXPECT_EQ(ReadSettings(), kExample);
  EXPECT_EQ(QDir(desktop.prefs.path()).entryList(QDir::Files), QStringList{"pellowin.txt"})
      << "a temporary file was left behind";
  ASSERT_EQ(desktop.messages.size(), 1u) << "the user is told once";
  EXPECT_EQ(desktop.messages[0],
            "The settings could not be saved to \"" + SettingsPath() + "\": No space left on device.");
}

// The one message names the file and the system's reason.
void ExpectToldOnce(const FakeDesktop &d, const std::string &file, const std::string &reason) {
  ASSERT_EQ(d.messages.size(), 1u) << "the user is told once";
  EXPECT_EQ(d.messages[0], "The settings could not be saved to \"" + file + "\": " + reason + ".");
}

TEST_F(Settings, ASaveThatCannotBeWrittenIsToldAndTheFileKept) {
  // pellowin.txt is a folder: the defaults load, and closing writes nothing.
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(SettingsPath())));
  Start()->Close();
  EXPECT_TRUE(QFileInfo(QString::fromStdString(SettingsPath())).isDir());
  ExpectToldOnce(desktop, SettingsPath(), "Filename refers to a directory");

  {
    // A link pointing nowhere.
    desktop.messages.clear();
    ASSERT_TRUE(QDir().rmdir(QString::fromStdString(SettingsPath())));
    const std::string nowhere = desktop.prefs.path().toStdString() + "/gone/pellowin.txt";
    std::filesystem::create_symlink(nowhere, SettingsPath());
    InitDirectives();
    Start()->Close();
    EXPECT_TRUE(std::filesystem::is_symlink(SettingsPath()));
    ExpectToldOnce(desktop, SettingsPath(), "No such file or directory");
  }
  {
    FileAsPreferencesFolder fileAsFolder;
    WriteFileBytes(fileAsFolder.PreferencesFolder(), "keep me\n");
    InitDirectives();
    Start()->Close();
    EXPECT_EQ(ReadFileBytes(fileAsFolder.PreferencesFolder()), "keep me\n");
    ASSERT_EQ(fileAsFolder.messages.size(), 1u);
    EXPECT_NE(fileAsFolder.messages[0].find(fileAsFolder.PreferencesFolder() + "/pellowin.txt"), std::string::npos);
  }
  {
    NoPreferencesFolder noFolder;
    InitDirectives();
    Start()->Close();
    EXPECT_EQ(noFolder.messages,
              std::vector<std::string>{"The settings could not be saved: there is no preferences folder."});
  }
  fw::SetDesktop(&desktop);
}

} // namespace
