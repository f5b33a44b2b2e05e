/*
 * Runs the whole program inside the test process and checks its start-up order, its shared menu
 * bar, the ways it quits, that it ignores arguments and the icon it shows. SetStartupObserver
 * appends the name of each start-up step to g_steps, and SetUp clears that list and fixes the
 * bundle info before each test. Run starts a zero-interval timer that waits until the runtime
 * reports it is running, then calls the test's callback once, while RunProgram blocks until the
 * program quits. Each callback must end the program, by a quit command or by closing the main
 * window, or Run does not return.
 */
#include "fake_desktop.h"
#include "loop_watchdog.h"

#include "app/app.h"
#include "app/startup.h"
#include "cards/window1.h"
#include "state/menubars.h"

#include "framework/application.h"
#include "framework/menu_native.h"
#include "framework/window.h"
#include "framework/window_native.h"

#include <QIcon>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Filled by the observer lambda in SetUp, which captures nothing, so the list lives at namespace
// scope and SetUp empties it before each run.
std::vector<std::string> g_steps;

class Startup : public ::testing::Test {
protected:
  void SetUp() override {
    g_steps.clear();
    // Every run starts from the same bundle info, version 1.1.0.
    fw::SetBundleInfo({1, 1, 0, "1.1.0", "1.1.0"});
    // Steps are appended in the order they are reported; the first test compares the whole list
    // against the expected order.
    SetStartupObserver([](const char *step) { g_steps.emplace_back(step); });
  }
  // Unhooks the observer so that no step is recorded once the fixture is gone.
  void TearDown() override { SetStartupObserver(nullptr); }

  // Runs the whole program; `whileRunning` runs once the event loop is up.
  int Run(std::function<void()> whileRunning, int argc = 0, char **argv = nullptr) {
    // Start-up yields to the event loop while it reads the settings, so
    // wait for the loop itself before acting.
    QTimer poll;
    // The timer fires on each pass of the loop; until the runtime reports it is running, the
    // callback returns and waits for the next pass.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!fw::RuntimeIsRunning()) return;
      // Stopped before the callback runs, so it runs only once even if whileRunning turns the
      // event loop itself.
      poll.stop();
      // An ASSERT inside a lambda only leaves the lambda, so a missing main window skips
      // whileRunning.
      ASSERT_NE(Window1::Instance(), nullptr);
      whileRunning();
    });
    // An interval of 0 fires whenever the event loop has nothing else to do.
    poll.start(0);
    LoopWatchdog watchdog("the program did not quit");
    // The environment pointer is always nullptr in these tests; only argc and argv vary.
    return RunProgram(argc, argv, nullptr);
  }

  FakeDesktop desktop;
};

} // namespace

TEST_F(Startup, StepsRunInTheirOrderAndTheSettingsComeBeforeTheMainWindow) {
  const int status = Run([] {
    g_steps.emplace_back("(event loop)");
    // Choosing File > Quit ends the event loop, so Run returns and the last two steps,
    // ReleaseModuleGlobals and RuntimeExit, are recorded after "(event loop)".
    fw::NotNil(MenuBar1::Instance()->_Lookup("FileQuit"))->Trigger();
  });
  EXPECT_EQ(status, 0);
  const std::vector<std::string> expected = {
      "RuntimeInit",
      "DefineAllClasses",
      "RuntimeSetExceptionHelper",
      "RuntimeInitExternalClasses",
      "CreateAppObject",
      "RuntimeRegisterAppObject",
      "App.AddMenuHandlers",
      "RunFrameworkInitialization",
      "App.Event_Open",
      "DefaultWindowCallback",
      "RuntimeRun",
      "(event loop)",
      "ReleaseModuleGlobals",
      "RuntimeExit",
  };
  EXPECT_EQ(g_steps, expected);
  EXPECT_EQ(App::Instance(), nullptr) << "the application object is released at exit";
}

TEST_F(Startup, TheApplicationAndTheMainWindowShareOneMenuBar) {
  const int status = Run([] {
    auto window = Window1::Instance();
    EXPECT_EQ(window->GetMenuBar(), App::Instance()->GetMenuBar());
    EXPECT_EQ(window->GetMenuBar(), MenuBar1::Instance());
    // Checking an item through its global instance shows through the window's accessor, and the
    // reverse holds for PrintFormatA4, so both names reach the same item.
    UntitledItem2::Instance()->SetChecked(true);
    EXPECT_TRUE(window->UntitledItem2()->Checked());
    window->PrintFormatA4()->SetChecked(true);
    EXPECT_TRUE(PrintFormatA4::Instance()->Checked());
    window->Close();
  });
  EXPECT_EQ(status, 0);
}

TEST_F(Startup, QuitsWithStatusZeroThroughEveryRoad) {
  struct Road {
    const char *name;
    std::function<void()> quit;
  };
  const std::vector<Road> roads = {
      {"File > Quit", [] { MenuBar1::Instance()->_Lookup("FileQuit")->native().Action()->trigger(); }},
      {"close box", [] { Window1::Instance()->native().widget->close(); }},
      {"Ctrl+Q",
       [] {
         auto *widget = Window1::Instance()->native().widget.data();
         widget->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
         QTest::keyClick(widget, Qt::Key_Q, Qt::ControlModifier);
       }},
  };
  // Each road starts the whole program again in the same process, so Run must work more than once.
  for (const Road &road : roads) {
    SCOPED_TRACE(road.name);
    bool closedDuringLoop = false;
    const int status = Run([&] {
      road.quit();
      // Read inside the loop right after quitting, so a window that only closed at exit would
      // leave this false.
      closedDuringLoop = fw::RuntimeGetImplicitWindow(Window1::kClassName) == nullptr;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(closedDuringLoop) << "the main window closes (and raises Close) before the loop ends";
  }
}

// "--help" and "-platform nonsense" would change or stop a program that read them; the run must
// still end with status 0.
TEST_F(Startup, ArgumentsAreNotRead) {
  char a0[] = "pellowin", a1[] = "--help", a2[] = "-platform", a3[] = "nonsense";
  char *argv[] = {a0, a1, a2, a3, nullptr};
  const int status = Run([] { Window1::Instance()->Close(); }, 4, argv);
  EXPECT_EQ(status, 0);
}

TEST_F(Startup, TheWindowsShowTheIconDrawnFromTheProjectsSvg) {
  QImage shown;
  const int status = Run([&] {
    const QIcon icon = Window1::Instance()->native().widget->windowIcon();
    shown = icon.pixmap(QSize(48, 48)).toImage();
    Window1::Instance()->Close();
  });
  EXPECT_EQ(status, 0);
  // The PNG the build drew from data/pellowin.svg, which is installed too.
  const QImage drawn(QStringLiteral(PELLOWIN_ICON_PNG));
  ASSERT_EQ(drawn.size(), QSize(48, 48));
  // Checks a pixel of the PNG itself, so a blank or wrong file fails here and not only in the
  // comparison below.
  EXPECT_EQ(drawn.pixelColor(14, 8), QColor(0x1d, 0x3f, 0x8f)) << "the card's blue heading band";
  ASSERT_EQ(shown.size(), QSize(48, 48));
  // Both images are converted to the same format first, so only the pixels count and not how they
  // are stored.
  EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}
