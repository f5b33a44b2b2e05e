#include "runtime.h"

#include "seams.h"
#include "window_native.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>

#include <cstdlib>

namespace fw {
namespace {

ExceptionHelperFn g_helper = nullptr;
int g_reports = 0;
std::string g_lastReport;
int g_exitStatus = 0;
// Where the run is: a quit means something different in each.
enum class Phase { Starting, Running, Ended };
Phase g_phase = Phase::Starting;
bool g_quitRequested = false;
std::unique_ptr<QApplication> g_ownedApp;

int g_argc = 1;
char g_arg0[] = "pellowin";
char *g_argv[] = {g_arg0, nullptr};

void Trampoline(void *arg) { (*static_cast<const std::function<void()> *>(arg))(); }

} // namespace

void RuntimeInit() {
  g_exitStatus = 0;
  g_phase = Phase::Starting;
  g_quitRequested = false;
  if (!QCoreApplication::instance()) {
    g_ownedApp = std::make_unique<QApplication>(g_argc, g_argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("Pellowin"));
  // Every window takes the program's icon, so window lists and task bars
  // show Pellowin's rather than a generic one. It is a PNG drawn from
  // data/pellowin.svg at build time: Qt reads PNG without a plug-in.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pellowin/pellowin.png")));
  // Closing the last window must not end the loop behind the program's back:
  // the main window's Close event decides when the application quits.
  QApplication::setQuitOnLastWindowClosed(false);
}

int RuntimeExit() {
  g_helper = nullptr;
  g_phase = Phase::Ended;
  // A window still here (the run ended before its loop did) goes now,
  // while Qt is whole, and without its Close event: the program has
  // released its values already.
  ReleaseEveryWindow();
  // Windows closed during the run are waiting to be deleted; let them go
  // while the application object is still there.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Ours goes now, not among the static destructors at process exit, where
  // parts of Qt it still needs may be gone already.
  g_ownedApp.reset();
  return g_exitStatus;
}

void RuntimeSetExceptionHelper(ExceptionHelperFn helper) { g_helper = helper; }

void RuntimeInitExternalClasses() {}

void RuntimeRun() {
  // A quit asked for while starting up (the main window closed before the
  // loop began) must not leave the loop running with no window.
  if (!g_quitRequested) {
    g_phase = Phase::Running;
    g_exitStatus = QCoreApplication::exec();
  }
  g_phase = Phase::Ended;
  // Quitting ends every window, whichever one asked for it: those still
  // open close now, with their Close events, while the program's values
  // are all there.
  CloseEveryWindow();
  ReleaseEveryWindow();
}

void RuntimeApplicationQuit(int status) {
  // Once the loop has ended the run is over and its status decided.
  if (g_phase == Phase::Ended) return;
  g_exitStatus = status;
  g_quitRequested = true;
  // Before the loop, RuntimeRun sees the request and never starts it. Qt
  // is told only while the loop runs: told with no loop running, it keeps
  // the quit and ends every loop started afterwards at once, so a modal
  // window or dialog would close as soon as it opened.
  if (g_phase == Phase::Running) QCoreApplication::exit(status);
}

bool RuntimeIsRunning() { return g_phase == Phase::Running; }

void RuntimeBackgroundTask() {
  // A long loop calls this thousands of times a second; turning the event
  // loop that often costs more than the loop itself, so turn it at most
  // every few milliseconds.
  static QElapsedTimer since;
  if (since.isValid() && since.elapsed() < 8) return;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  since.start();
}

void RuntimeUnhandledException(const RuntimeException &e) {
  ++g_reports;
  g_lastReport = "An exception of class " + e.Name() + " was not handled.";
  if (*e.what()) g_lastReport += std::string("\n\n") + e.what();
  CurrentDesktop().MessageBox(g_lastReport);
}

int UnhandledExceptionCount() { return g_reports; }
std::string LastUnhandledExceptionText() { return g_lastReport; }

bool Dispatch(const std::function<void()> &handler) {
  try {
    if (!g_helper) {
      handler();
      return true;
    }
    std::exception_ptr escaped = g_helper(&Trampoline, const_cast<std::function<void()> *>(&handler));
    if (!escaped) return true;
    std::rethrow_exception(escaped);
  } catch (const RuntimeException &e) {
    RuntimeUnhandledException(e);
  } catch (const std::exception &e) {
    RuntimeUnhandledException(RuntimeException(std::string("std::exception: ") + e.what()));
  } catch (...) {
    RuntimeUnhandledException(RuntimeException("unknown exception"));
  }
  return false;
}

} // namespace fw
