// The settings file written back when the control panel closes, and read
// again at the next start; tests/settings_test.cpp reads every kind of file.
#include "program_fixture.h"
#include "settings_values.h"

#include "app/app.h"
#include "app/startup.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class Settings : public ProgramTest {};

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
  Retype(EditOf(w->TopLabelColor()), "Blue");
  Retype(EditOf(w->BottomLabelColor()), "Red");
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
    paste(EditOf(w->TopLabelColor()), colour);
    paste(EditOf(w->BottomLabelColor()), colour);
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
}

} // namespace
