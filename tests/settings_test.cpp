// The settings file: reading every kind of file into the setting
// variables, and writing it back when the control panel closes.
#include "control_panel_fixture.h"

#include "core/app.h"

#include "framework/qt_convert_native.h"
#include "framework/textlines.h"
#include "fuzz/fuzz_input.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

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

// Every value not named is the default: the values a missing file gives,
// and a file keeps for each key it lacks.
struct Values {
  int32_t top = 70, left = 50, batch = 1;
  std::string topLabel = "Fun BINGO 1", bottomLabel = "Fun BINGO 2", topColor = "Black", bottomColor = "Black",
              format = "US Letter";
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

const Values kDefaults{};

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

QLineEdit *ColourEdit(fw::ComboBox *box) { return qobject_cast<QComboBox *>(fw::WidgetOf(*box))->lineEdit(); }

// Moves the main window to top 120, left 300, and picks a batch size and
// "A4" from the menus.
void MoveAndPickA4(Window1 &w, const std::shared_ptr<fw::MenuItem> &batchSize) {
  w.SetTop(120);
  w.SetLeft(300);
  QCoreApplication::processEvents();
  fw::NotNil(batchSize)->Trigger();
  fw::NotNil(PrintFormatA4::Instance())->Trigger();
}

TEST_F(Settings, ClosingAfterAChangedRunWritesExactlyTheSixLines) {
  WriteSettings("'an old comment\n#SomeOtherKey x\n#PrintBatchSize 5\n");
  auto w = Start();
  MoveAndPickA4(*w, UntitledItem3::Instance()); // "50 Sheets"
  Retype(EditOf(w->MyTopLabel()), "Spring Fair");
  Retype(EditOf(w->MyBottomLabel()), "Hall B");
  Retype(ColourEdit(w->TopLabelColor()), "Blue");
  Retype(ColourEdit(w->BottomLabelColor()), "Red");
  w->Close();
  EXPECT_EQ(ReadSettings(), kExample);
}

TEST_F(Settings, WhatIsReadIsWrittenBackUnchanged) {
  const std::string files[] = {
      kExample,
      // values the menus never produce
      "#Window1Position 120,300\n#PrintBatchSize 20\n#Labels Spring Fair,Hall B\n#TopLabelColor Purple\n"
      "#BottomLabelColor \n#MyPrintFormat Letter \n",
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

// Whatever the controls hold is saved and read back whole: each label
// field full to its 16 characters, each colour box to the 32,767 UTF-16
// units it takes, in characters of every UTF-8 length. The colour lines of
// three-byte characters are longer than 64 KiB.
TEST_F(Settings, EveryValueTheControlsHoldComesBackWhole) {
  const struct {
    const char *what;
    QString labelChar, colourChar; // the labels' "," and "\" need escaping
  } widths[] = {
      {"1-byte", ",", "\\"},
      {"2-byte", QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("\xD0\x96")},
      {"3-byte", QString::fromUtf8("\xE2\x82\xAC"), QString::fromUtf8("\xE4\xB8\xAD")},
      {"4-byte", QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9D\x84\x9E")},
  };
  constexpr int kColourUnits = 32767; // a one-line input's native limit
  for (const auto &c : widths) {
    SCOPED_TRACE(c.what);
    WriteSettings("");
    InitDirectives();
    auto w = Start();
    MoveAndPickA4(*w, UntitledItem4::Instance()); // "100 Sheets"
    // Pasted, one character more than the field takes.
    const auto paste = [](QLineEdit *edit, const QString &text) {
      edit->selectAll();
      edit->insert(text);
    };
    paste(EditOf(w->MyTopLabel()), c.labelChar.repeated(17));
    paste(EditOf(w->MyBottomLabel()), c.labelChar.repeated(17));
    const QString colour = c.colourChar.repeated(kColourUnits / int(c.colourChar.size()));
    paste(ColourEdit(w->TopLabelColor()), colour);
    paste(ColourEdit(w->BottomLabelColor()), colour);
    const Values held = Loaded();
    ASSERT_EQ(held.topLabel, c.labelChar.repeated(16).toStdString()) << "the field holds its 16 characters";
    ASSERT_EQ(held.bottomLabel, held.topLabel);
    ASSERT_EQ(held.topColor, colour.toStdString()) << "the colour box holds all of it";
    ASSERT_EQ(held.bottomColor, held.topColor);
    w->Close();

    ResetSharedValues();
    InitDirectives();
    w = Start();
    EXPECT_EQ(Loaded(),
              (Values{120, 300, 100, held.topLabel, held.bottomLabel, held.topColor, held.bottomColor, "A4"}));
    EXPECT_EQ(w->MyTopLabel()->Text(), held.topLabel);
    EXPECT_EQ(w->BottomLabelColor()->Text(), held.bottomColor);
    EXPECT_TRUE(fw::NotNil(PrintFormatA4::Instance())->Checked());
    EXPECT_TRUE(fw::NotNil(UntitledItem4::Instance())->Checked());
    w->Close();
    EXPECT_EQ(Loaded().bottomColor, held.bottomColor) << "and saved whole again";
  }
}

// Labels kept in Latin-1, as older programs and editors write them, show
// their letters and are saved back as UTF-8.
TEST_F(Settings, ALatin1FileShowsItsLettersAndIsSavedAsUtf8) {
  WriteSettings("#Labels Caf\xE9 Bingo,Stra\xDF\x65\n#TopLabelColor Gr\xFCn\n#MyPrintFormat A4\n");
  auto w = Start();
  EXPECT_EQ(EditOf(w->MyTopLabel())->text(), QString::fromUtf8("Caf\xC3\xA9 Bingo"));
  EXPECT_EQ(EditOf(w->MyBottomLabel())->text(), QString::fromUtf8("Stra\xC3\x9F\x65"));
  EXPECT_EQ(w->TopLabelColor()->Text(), "Gr\xC3\xBCn");
  w->Close();
  EXPECT_EQ(ReadSettings(), "#Window1Position 70,50\n#PrintBatchSize 1\n#Labels Caf\xC3\xA9 Bingo,Stra\xC3\x9F\x65\n"
                            "#TopLabelColor Gr\xC3\xBCn\n#BottomLabelColor Black\n#MyPrintFormat A4\n");
}

// A settings file the run could not read holds settings it never saw: the
// run works on the defaults and leaves the file as it is.
TEST_F(Settings, AFileThatCouldNotBeReadIsNeverReplaced) {
  WriteSettings(kExample);
  ASSERT_EQ(chmod(SettingsPath().c_str(), 0200), 0);
  // The folder open to all, so only the file's own mode keeps a reader out.
  ASSERT_EQ(chmod(desktop.prefs.path().toLocal8Bit().constData(), 0755), 0);
  AsOrdinaryUser([] { LoadSettings(); });
  EXPECT_EQ(Loaded(), kDefaults);
  auto w = Window1::Instance(); // the main window opens on the defaults
  EXPECT_EQ(w->MyTopLabel()->Text(), "Fun BINGO 1");
  Retype(EditOf(w->MyTopLabel()), "Changed");
  w->Close();
  EXPECT_EQ(ReadSettings(), kExample);
  EXPECT_EQ(QDir(desktop.prefs.path()).entryList(QDir::Files), QStringList{"pellowin.txt"});

  // Once it can be read again, the next run saves as ever.
  ASSERT_EQ(chmod(SettingsPath().c_str(), 0600), 0);
  InitDirectives();
  Start()->Close();
  EXPECT_EQ(ReadSettings(), kExample);
}

// pellowin.txt as a link: a dotfile manager's link to a file is read and
// written through; a link to a pipe is neither read nor replaced.
TEST_F(Settings, ASaveGoesThroughALinkOnlyToARegularFile) {
  QTemporaryDir elsewhere;
  const std::string kept = elsewhere.filePath("pellowin.txt").toStdString();
  WriteFileBytes(kept, "#PrintBatchSize 5\n");
  ASSERT_EQ(symlink(kept.c_str(), SettingsPath().c_str()), 0);
  auto w = Start();
  EXPECT_EQ(PrintBatchSize, 5);
  Retype(EditOf(w->MyTopLabel()), "Linked");
  w->Close();
  EXPECT_TRUE(QFileInfo(QString::fromStdString(SettingsPath())).isSymLink());
  EXPECT_NE(ReadFileBytes(kept).find("#Labels Linked,Fun BINGO 2\n"), std::string::npos) << ReadFileBytes(kept);

  const std::string pipe = elsewhere.filePath("pipe").toStdString();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(SettingsPath())));
  ASSERT_EQ(symlink(pipe.c_str(), SettingsPath().c_str()), 0);
  InitDirectives();
  Start()->Close();
  struct stat st {};
  ASSERT_EQ(stat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
  EXPECT_TRUE(QFileInfo(QString::fromStdString(SettingsPath())).isSymLink());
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
  ExpectToldOnce(desktop, SettingsPath(), "it is a folder");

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
