#include "runtime.h"

#include "application.h"
#include "seams.h"
#include "window_native.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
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

// ---- ending from outside ---------------------------------------------------

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

bool g_unattended = false;
bool g_endRequested = false;
void (*g_unexpectedExit)() = nullptr;

// A signal handler may do next to nothing, so it only wakes the event loop
// through a pipe, whose reading end a socket notifier watches.
int g_signalPipe[2] = {-1, -1};
std::atomic<int> g_endSignals{0}; // lock-free, so a signal handler may count
static_assert(std::atomic<int>::is_always_lock_free);
std::unique_ptr<QSocketNotifier> g_signalNotifier;

void OnEndSignal(int sig) {
  if (g_endSignals.fetch_add(1) > 0) {
    // Ending is under way and someone insists: end now, as the signal would.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  const int savedErrno = errno;
  const char byte = 1;
  const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
  (void)written; // a full pipe has a wake-up in it already
  errno = savedErrno;
}

void SetEndSignalHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : kEndSignals) sigaction(sig, &action, nullptr);
}

// Every dialog waiting for an answer goes as if cancelled: each runs a loop
// of its own, nested in the handler that opened it, and the run can only
// end once those have returned.
void DismissDialogs() {
  for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible()) dialog->reject();
}

void DrainSignalPipe() {
  char drain[64];
  while (::read(g_signalPipe[0], drain, sizeof drain) > 0) {}
}

void EndBySignal() {
  DrainSignalPipe();
  if (g_endRequested) return;
  g_endRequested = true;
  g_unattended = true;
  DismissDialogs();
  // As the quit item: every window closes with its Close event, the main
  // window's saving the settings. A window in the middle of a print run
  // closes once the run has stopped, which it does at its next sheet.
  Application::Quit();
}

void InstallEndSignals() {
  if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // A run before this one in the same process may have left a wake-up.
  DrainSignalPipe();
  g_endSignals = 0;
  g_signalNotifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
  QObject::connect(g_signalNotifier.get(), &QSocketNotifier::activated, &EndBySignal);
  SetEndSignalHandler(&OnEndSignal);
}

void RemoveEndSignals() {
  SetEndSignalHandler(SIG_DFL);
  g_signalNotifier.reset();
}

// Registered with atexit once the loop runs, so it comes before the
// destructors of everything made up to then.
void AtProcessExit() {
  if (g_phase != Phase::Running) return; // the program's own road
  g_unattended = true;
  if (g_unexpectedExit) Dispatch(g_unexpectedExit);
  std::fflush(nullptr);
  // The windows and Qt are left as they are: with the display gone they
  // cannot be taken down, and the program has nothing more to do.
  std::_Exit(1);
}

} // namespace

void RuntimeInit() {
  g_exitStatus = 0;
  g_phase = Phase::Starting;
  g_quitRequested = false;
  g_unattended = false;
  g_endRequested = false;
  if (!QCoreApplication::instance()) {
    g_ownedApp = std::make_unique<QApplication>(g_argc, g_argv);
  }
  InstallEndSignals();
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
  RemoveEndSignals();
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
    static const bool hooked = std::atexit(&AtProcessExit) == 0;
    (void)hooked;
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

bool RuntimeCanAskUser() { return !g_unattended; }

bool RuntimeEndRequested() { return g_endRequested; }

void RuntimeSetUnexpectedExitHandler(void (*handler)()) { g_unexpectedExit = handler; }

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
