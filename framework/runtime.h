#pragma once
// The run time every part of the program stands on: exceptions, the hook
// through which every handler is dispatched, the event loop and its yield.

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace fw {

// Base of every exception the framework understands. Name() is what the
// unhandled-exception report shows.
class RuntimeException : public std::runtime_error {
public:
  explicit RuntimeException(const std::string &message = {}) : std::runtime_error(message) {}
  virtual std::string Name() const { return "RuntimeException"; }
};

// Raised when code reaches an object that is not there.
class NilObjectException : public RuntimeException {
public:
  explicit NilObjectException(const std::string &what = "missing object") : RuntimeException(what) {}
  std::string Name() const override { return "NilObjectException"; }
};

// Raised when an object is not of the class the caller expects.
class IllegalCastException : public RuntimeException {
public:
  explicit IllegalCastException(const std::string &what = "wrong class") : RuntimeException(what) {}
  std::string Name() const override { return "IllegalCastException"; }
};

// Throws NilObjectException when p is null; returns p so calls can chain.
template <class P> P NotNil(P p, const char *what = "missing object") {
  if (!p) throw NilObjectException(what);
  return p;
}

// The exception hook: runs routine(arg) and hands back the RuntimeException
// that left it, or null when it ended normally. Anything else it rethrows.
using ExceptionHelperFn = std::exception_ptr (*)(void (*routine)(void *), void *arg);

void RuntimeInit();
// Shuts the run time down: lets go of any window left, then of Qt itself.
// Returns the exit status.
int RuntimeExit();
void RuntimeSetExceptionHelper(ExceptionHelperFn helper);
void RuntimeInitExternalClasses();

// Runs the event loop until RuntimeApplicationQuit, then closes every
// window still open. A quit asked for before the loop starts ends the run
// without starting it; one asked for after the loop has ended does nothing.
void RuntimeRun();
void RuntimeApplicationQuit(int status);
bool RuntimeIsRunning();

// The desktop ends a program with SIGTERM (log-out, shut-down), SIGHUP (a
// closed terminal or remote session) or SIGINT (Ctrl+C). From RuntimeInit to
// RuntimeExit each ends the run as the quit item does: open dialogs are
// dismissed, every window closes with its Close event and the loop ends
// with status 0. A second one while that is under way ends the process at
// once, as the signal would have.
//
// False once the run is ending where nobody can answer: by such a signal,
// or with the display gone. Dialogs then answer by themselves as if
// cancelled, and a message box's text goes to standard error instead.
bool RuntimeCanAskUser();
// True once such a signal has asked the run to end: a long loop stops at
// its next pass, so that the end is not held up.
bool RuntimeEndRequested();

// What to do when the process is made to end in the midst of the run, past
// the program's own road: the platform's display connection breaks (the X
// server stops, the remote session closes, xkill) and Qt calls exit(). The
// handler runs once, with the program's windows and values still there but
// nothing on the screen and nobody to answer; the process then ends at
// once with status 1, without taking the windows down.
void RuntimeSetUnexpectedExitHandler(void (*handler)());

// Called once per pass of a long loop so the event loop keeps turning.
// It lets timers, sockets and painting through, but not user input: a
// click cannot start a second run of the loop that is yielding.
void RuntimeBackgroundTask();

// Reports an exception nobody handled; the program goes on afterwards.
void RuntimeUnhandledException(const RuntimeException &e);

// Every call from the framework into program code comes through here: the
// call runs under the exception hook, and whatever escapes is reported
// instead of unwinding through the event loop. Returns false when the
// handler failed.
bool Dispatch(const std::function<void()> &handler);

// Counts the reports made so far; tests use it to see a report happened.
int UnhandledExceptionCount();
std::string LastUnhandledExceptionText();

} // namespace fw
