// Every road out of the program, each taken by a whole run in a child
// process of its own: the process must end with status 0, whatever windows
// or dialogs are still open, and the settings must be on disk. The signals
// a desktop ends a program with are roads too. A crash while Qt or the
// static objects are taken down only shows in the exit status of a real
// process.
#include "pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

struct ExitRoad {
  const char *name;
  QStringList arguments; // the road, then the windows opened before it
};

void PrintTo(const ExitRoad &road, std::ostream *os) { *os << road.name; }

// One whole run of the program in a child process, with a preferences
// folder of its own inside the build tree, so two copies of the suite never
// share it.
struct ChildRun {
  QTemporaryDir prefs{QStringLiteral(PELLOWIN_TEST_OUTPUT_DIR "/exit-road-XXXXXX")};
  QProcess child;
  bool finished = false;
  std::string output; // what it wrote to standard error

  QString SettingsPath() const { return prefs.filePath(QStringLiteral("pellowin.txt")); }

  void Run(const QStringList &arguments) {
    ASSERT_TRUE(prefs.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), prefs.path());
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(PELLOWIN_EXIT_ROAD_CHILD), arguments);
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    finished = child.waitForFinished(60000);
    if (!finished) {
      child.kill();
      child.waitForFinished();
    }
    output = child.readAllStandardError().toStdString();
    ASSERT_TRUE(finished) << "the program did not end\n" << output;
  }
};

class ExitRoads : public ::testing::TestWithParam<ExitRoad> {};

TEST_P(ExitRoads, EndWithStatusZeroAndTheSettingsWritten) {
  ChildRun run;
  ASSERT_NO_FATAL_FAILURE(run.Run(GetParam().arguments));
  EXPECT_EQ(run.child.exitStatus(), QProcess::NormalExit) << "it crashed\n" << run.output;
  EXPECT_EQ(run.child.exitCode(), 0) << run.output;

  QFile settings(run.SettingsPath());
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "no settings file was written";
  // No settings file to start from: the defaults are what the run saves.
  EXPECT_TRUE(settings.readAll().contains("\n#Labels Fun BINGO 1,Fun BINGO 2\n"));
}

// A second signal while the first is being answered ends the program at
// once, by that signal, without saving.
TEST(ExitBySignal, ASecondSignalEndsTheProgramAtOnce) {
  ChildRun run;
  ASSERT_NO_FATAL_FAILURE(run.Run({QStringLiteral("sigterm-twice")}));
  EXPECT_EQ(run.child.exitStatus(), QProcess::CrashExit) << run.output;
  EXPECT_EQ(run.child.exitCode(), SIGTERM) << run.output;
  EXPECT_FALSE(QFile::exists(run.SettingsPath()));
}

// A batch under way stops at its next sheet, so that the end is not held
// up by the rest of it; the sheets drawn are printed.
TEST(ExitBySignal, APrintRunStopsAtItsNextSheet) {
  ChildRun run;
  ASSERT_NO_FATAL_FAILURE(run.Run({QStringLiteral("sigterm"), QStringLiteral("print-run")}));
  EXPECT_EQ(run.child.exitStatus(), QProcess::NormalExit) << run.output;
  EXPECT_EQ(run.child.exitCode(), 0) << run.output;
  const int pages =
      PdfInfo(run.prefs.filePath(QStringLiteral("batch.pdf")).toStdString(), QStringLiteral("Pages")).toInt();
  EXPECT_GE(pages, 1);
  EXPECT_LT(pages, 100) << "the batch of 100 sheets ran to its end";
}

// With nobody to answer a message box, a save that fails is told on
// standard error, and the program still ends as it would have.
TEST(ExitBySignal, AFailedSaveIsToldOnStandardError) {
  ChildRun run;
  ASSERT_TRUE(QDir().mkdir(run.SettingsPath())); // a folder where the file would go
  ASSERT_NO_FATAL_FAILURE(run.Run({QStringLiteral("sigterm"), QStringLiteral("file-dialog")}));
  EXPECT_EQ(run.child.exitStatus(), QProcess::NormalExit) << run.output;
  EXPECT_EQ(run.child.exitCode(), 0) << run.output;
  const std::string told = "The settings could not be saved to \"" + run.SettingsPath().toStdString() + "\": ";
  EXPECT_NE(run.output.find(told), std::string::npos) << run.output;
  EXPECT_TRUE(QFileInfo(run.SettingsPath()).isDir());
}

const QString kHelp = QStringLiteral("help"), kAbout = QStringLiteral("about"), kCheck = QStringLiteral("check");
const QString kFileDialog = QStringLiteral("file-dialog"), kPrintDialog = QStringLiteral("print-dialog"),
              kPrintRun = QStringLiteral("print-run"), kUpdate = QStringLiteral("update"),
              kUpdateError = QStringLiteral("update-error"), kUpdateQuestion = QStringLiteral("update-question");

INSTANTIATE_TEST_SUITE_P(
    Roads, ExitRoads,
    ::testing::Values(ExitRoad{"CloseBox", {"close-box"}}, ExitRoad{"CloseBoxWithHelpOpen", {"close-box", kHelp}},
                      ExitRoad{"CloseBoxWithAboutOpen", {"close-box", kAbout}},
                      ExitRoad{"CloseBoxWithSelfTestOpen", {"close-box", kCheck}},
                      ExitRoad{"CloseBoxWithAllOpen", {"close-box", kHelp, kAbout, kCheck}},
                      ExitRoad{"FileQuitWithAllOpen", {"file-quit", kHelp, kAbout, kCheck}},
                      ExitRoad{"CtrlQWithAllOpen", {"ctrl-q", kHelp, kAbout, kCheck}},
                      ExitRoad{"HelpWindowQuit", {"help-quit", kHelp}},
                      // The signals a desktop ends a program with, each with the main
                      // window alone, and with windows or a dialog open.
                      ExitRoad{"SigTerm", {"sigterm"}}, ExitRoad{"SigHup", {"sighup"}}, ExitRoad{"SigInt", {"sigint"}},
                      ExitRoad{"SigTermWithAllOpen", {"sigterm", kHelp, kAbout, kCheck}},
                      ExitRoad{"SigHupWithTheFileDialogOpen", {"sighup", kFileDialog}},
                      ExitRoad{"SigIntWithThePrintDialogOpen", {"sigint", kPrintDialog}},
                      ExitRoad{"SigTermDuringAPrintRun", {"sigterm", kPrintRun}},
                      ExitRoad{"SigTermDuringAnUpdateCheck", {"sigterm", kUpdate}},
                      ExitRoad{"SigHupOverTheUpdateCheckMessage", {"sighup", kUpdateError}},
                      ExitRoad{"SigIntOverTheUpgradeQuestion", {"sigint", kUpdateQuestion}},
                      ExitRoad{"SigIntWithHelpAndThePrintDialogOpen", {"sigint", kHelp, kPrintDialog}}),
    [](const ::testing::TestParamInfo<ExitRoad> &info) { return std::string(info.param.name); });

} // namespace
