// The whole program, run from its process entry to the process exit, that
// leaves by one road: the exit-road test starts it in a child process, so
// what happens after the run (the static destructors once Qt has gone) is
// part of what the test sees. The first argument names the road, the
// others the windows to open before taking it:
//   exit_road_child close-box|file-quit|ctrl-q|help-quit [help] [about] [check]
// The settings go where the real desktop puts them (XDG_CONFIG_HOME).
#include "core/menubars.h"
#include "core/startup.h"

#include "cards/window1.h"
#include "help/helpwindow.h"

#include "framework/application.h"
#include "framework/window_native.h"

#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "version.h"

namespace {

std::string g_road;
std::vector<std::string> g_windows;

[[noreturn]] void Fail(const std::string &why) {
  std::fprintf(stderr, "exit_road_child: %s\n", why.c_str());
  std::_Exit(3);
}

void Choose(const char *item) {
  auto found = MenuBar1::Instance()->_Lookup(item);
  if (!found) Fail(std::string("no menu item ") + item);
  found->Trigger();
}

QWidget *MainWidget() {
  auto main = fw::RuntimeGetImplicitWindow(Window1::kClassName);
  if (!main) Fail("the main window is not open");
  return main->native().widget;
}

void TakeRoad() {
  for (const std::string &w : g_windows) {
    if (w == "help") Choose("HelpShow");
    else if (w == "about") Choose("HelpAbout");
    else if (w == "check") Choose("CheckforUpdateCheckNow");
    else Fail("unknown window " + w);
  }
  if (fw::LiveWindows().size() != 1 + g_windows.size()) Fail("a window did not open");

  if (g_road == "close-box") {
    // The window system's close request: QWindow::close hands the platform
    // window a close event, as a click on the frame's close box does.
    QWindow *frame = MainWidget()->windowHandle();
    if (!frame) Fail("the main window has no native window");
    frame->close();
  } else if (g_road == "file-quit") {
    Choose("FileQuit");
  } else if (g_road == "ctrl-q") {
    QWidget *widget = MainWidget();
    widget->activateWindow();
    if (!QTest::qWaitForWindowActive(widget)) Fail("the main window did not become active");
    QTest::keyClick(widget->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  } else if (g_road == "help-quit") {
    auto help = std::dynamic_pointer_cast<Help>(fw::RuntimeGetImplicitWindow(Help::kClassName));
    if (!help) Fail("the help window is not open");
    help->FileQuit()->Trigger();
  } else {
    Fail("unknown road " + g_road);
  }
  // Every road ends the event loop; should one not, the run would hang.
  QTimer::singleShot(20000, [] { Fail("the program did not quit"); });
}

void OnStartupStep(const char *step) {
  if (std::string(step) == "RuntimeRun") QTimer::singleShot(0, &TakeRoad);
}

} // namespace

int main(int argc, char **argv, char **envp) {
  if (argc < 2) Fail("usage: exit_road_child ROAD [WINDOW...]");
  g_road = argv[1];
  g_windows.assign(argv + 2, argv + argc);
  fw::SetBundleInfo({PELLOWIN_VERSION_MAJOR, PELLOWIN_VERSION_MINOR, PELLOWIN_VERSION_BUG, PELLOWIN_VERSION_TEXT,
                     PELLOWIN_VERSION_TEXT});
  SetStartupObserver(&OnStartupStep);
  ProcessEntry(argc, argv, envp);
}
