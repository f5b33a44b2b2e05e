// Every road out of the program, each taken by a whole run in a child
// process of its own: the process must end with status 0, whatever windows
// are still open, and the settings must be on disk. A crash while Qt or the
// static objects are taken down only shows in the exit status of a real
// process.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

struct ExitRoad {
  const char *name;
  QStringList arguments; // the road, then the windows opened before it
};

void PrintTo(const ExitRoad &road, std::ostream *os) { *os << road.name; }

class ExitRoads : public ::testing::TestWithParam<ExitRoad> {};

TEST_P(ExitRoads, EndWithStatusZeroAndTheSettingsWritten) {
  // Inside the build tree, so two copies of the suite never share it.
  QTemporaryDir prefs(QStringLiteral(PELLOWIN_TEST_OUTPUT_DIR "/exit-road-XXXXXX"));
  ASSERT_TRUE(prefs.isValid());

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), prefs.path());
  child.setProcessEnvironment(env);
  child.start(QStringLiteral(PELLOWIN_EXIT_ROAD_CHILD), GetParam().arguments);
  ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
  const bool finished = child.waitForFinished(60000);
  if (!finished) child.kill(), child.waitForFinished();
  const std::string output = child.readAllStandardError().toStdString();

  ASSERT_TRUE(finished) << "the program did not end\n" << output;
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "it crashed\n" << output;
  EXPECT_EQ(child.exitCode(), 0) << output;

  QFile settings(prefs.filePath(QStringLiteral("pellowin.txt")));
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "no settings file was written";
  // No settings file to start from: the defaults are what the run saves.
  EXPECT_TRUE(settings.readAll().contains("\n#Labels Fun BINGO 1,Fun BINGO 2\n"));
}

const QString kHelp = QStringLiteral("help"), kAbout = QStringLiteral("about"), kCheck = QStringLiteral("check");

INSTANTIATE_TEST_SUITE_P(Roads, ExitRoads,
                         ::testing::Values(ExitRoad{"CloseBox", {"close-box"}},
                                           ExitRoad{"CloseBoxWithHelpOpen", {"close-box", kHelp}},
                                           ExitRoad{"CloseBoxWithAboutOpen", {"close-box", kAbout}},
                                           ExitRoad{"CloseBoxWithSelfTestOpen", {"close-box", kCheck}},
                                           ExitRoad{"CloseBoxWithAllOpen", {"close-box", kHelp, kAbout, kCheck}},
                                           ExitRoad{"FileQuitWithAllOpen", {"file-quit", kHelp, kAbout, kCheck}},
                                           ExitRoad{"CtrlQWithAllOpen", {"ctrl-q", kHelp, kAbout, kCheck}},
                                           ExitRoad{"HelpWindowQuit", {"help-quit", kHelp}}),
                         [](const ::testing::TestParamInfo<ExitRoad> &info) { return std::string(info.param.name); });

} // namespace
