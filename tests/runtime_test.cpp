/*
 * Checks how the runtime treats exceptions and quitting. An exception that leaves an event handler
 * or a Dispatch call becomes one message on the FakeDesktop, and the loop carries on. These tests
 * run with the exception helper hook installed and without it. Other tests check ExceptionHelper
 * on its own. The Quit tests call RuntimeApplicationQuit before, during and after RuntimeRun, then
 * check that modal windows still wait and what RuntimeExit returns. They also check when open
 * windows get their Close event and are let go.
 */
#include "fake_desktop.h"
#include "loop_watchdog.h"

#include "app/startup.h"

#include "framework/controlbuilder.h"
#include "framework/controls.h"
#include "framework/controls_native.h"
#include "framework/runtime.h"
#include "framework/window.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

class ThrowingWindow : public fw::Window {
public:
  ThrowingWindow() : fw::Window("ThrowingWindow.ThrowingWindow") {}
  int pressed = 0;

protected:
  void Layout() override {
    fw::RuntimeMassPropertySetter(*this, fw::EncodePropertyList({{"Width", 200}, {"Height", 100}, {"Title", "T"}}));
  }
  void CreateControls() override {
    fw::CreateControl<fw::PushButton>(*this, "Boom", nullptr,
                                      fw::EncodePropertyList({{"Caption", "Boom"}, {"Width", 80}, {"Height", 20}}),
                                      {{"Action", [this](fw::PushButton &) {
                                          ++pressed;
                                          // Throws on every press, so each click gives one more
                                          // unhandled exception.
                                          throw fw::NilObjectException("nothing there");
                                        }}});
  }
};

class Runtime : public ::testing::TestWithParam<bool> {
protected:
  // The hook is process-wide, so TearDown clears it to keep it out of later tests.
  void SetUp() override { fw::RuntimeSetExceptionHelper(GetParam() ? &ExceptionHelper : nullptr); }
  void TearDown() override { fw::RuntimeSetExceptionHelper(nullptr); }
  FakeDesktop desktop;
};

} // namespace

TEST_P(Runtime, AnExceptionLeavingAHandlerIsReportedAndTheProgramGoesOn) {
  const int before = fw::UnhandledExceptionCount();
  auto w = fw::ImplicitInstance<ThrowingWindow>("ThrowingWindow.ThrowingWindow");
  // Casts to the native button so QTest can deliver a real click to it.
  auto *button = static_cast<QPushButton *>(fw::WidgetOf(*w->ControlAs<fw::PushButton>("Boom")));

  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].find("NilObjectException"), std::string::npos) << desktop.messages[0];
  EXPECT_NE(desktop.messages[0].find("nothing there"), std::string::npos);
  // The report does not close the window whose handler threw.
  EXPECT_TRUE(w->IsOpen());

  QTest::mouseClick(button, Qt::LeftButton);
  // The second press reached the handler too, so the first exception left the button working.
  EXPECT_EQ(w->pressed, 2);
  // The counter rises once for each exception that escaped a handler.
  EXPECT_EQ(fw::UnhandledExceptionCount(), before + 2);
  w->Close();
}

TEST_P(Runtime, ForeignExceptionsAreReportedInsteadOfUnwindingThroughTheLoop) {
  // Dispatch returns false when its callable threw; a standard-library exception is reported the
  // same way as a runtime one.
  EXPECT_FALSE(fw::Dispatch([] { throw std::out_of_range("index 9"); }));
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].find("index 9"), std::string::npos);
  EXPECT_TRUE(fw::Dispatch([] {}));
}

// Bool() runs every Runtime test twice, with parameter false and with true.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutHook, Runtime, ::testing::Bool());

TEST(ExceptionHelper, HandsBackTheRuntimeExceptionAndRaisesOthersOn) {
  int ran = 0;
  // A function that returns normally yields an empty exception_ptr.
  EXPECT_FALSE(ExceptionHelper([](void *arg) { ++*static_cast<int *>(arg); }, &ran));
  std::exception_ptr e = ExceptionHelper([](void *) { throw fw::NilObjectException("x"); }, nullptr);
  ASSERT_TRUE(e);
  try {
    std::rethrow_exception(e);
  } catch (const fw::RuntimeException &r) {
    EXPECT_EQ(r.Name(), "NilObjectException");
  }
  // Exceptions that are not RuntimeExceptions are rethrown to the caller, not handed back.
  EXPECT_THROW(ExceptionHelper([](void *) { throw std::logic_error("not ours"); }, nullptr), std::logic_error);
  EXPECT_EQ(ran, 1);
}

// ---- Quitting ----------------------------------------------------------------

namespace {

class CountingWindow : public fw::Window {
public:
  CountingWindow(const char *className, int *closes) : fw::Window(className), closes_(closes) {}

protected:
  void Layout() override {
    fw::RuntimeMassPropertySetter(*this, fw::EncodePropertyList({{"Width", 120}, {"Height", 60}, {"Title", "W"}}));
  }
  void Event_Close() override { ++*closes_; }

private:
  // Owned by the caller; it counts Close events, including those raised after the window is let
  // go.
  int *closes_;
};

std::shared_ptr<CountingWindow> OpenWindow(const char *className, int *closes) {
  auto w = std::make_shared<CountingWindow>(className, closes);
  // Constructor runs the window's set-up, Layout included, before the caller receives it.
  w->Constructor();
  return w;
}

// Shows a window modally and closes it from inside the modal loop: true
// when ShowModal waited for that close, as a modal window must.
bool AModalWindowWaitsForItsClose() {
  int closes = 0;
  auto w = OpenWindow("Counting.Modal", &closes);
  bool closedInside = false;
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    closedInside = true;
    w->Close();
  });
  // A zero-delay single-shot timer fires only once an event loop runs, which is here the loop
  // inside ShowModal.
  closer.start(0);
  w->ShowModal();
  // Closes the window if ShowModal returned without the timer's close, so the next call starts
  // with no window open.
  if (w->IsOpen()) w->Close();
  w.reset();
  // No outer loop is running to delete objects queued with deleteLater, so they are flushed here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return closedInside && closes == 1;
}

// Runs the event loop; the watchdog ends it should nothing else.
void RunLoop(const std::function<void()> &whileRunning) {
  QTimer act;
  act.setSingleShot(true);
  QObject::connect(&act, &QTimer::timeout, whileRunning);
  // Fires only if RuntimeRun actually starts processing events.
  act.start(0);
  LoopWatchdog watchdog;
  fw::RuntimeRun();
}

} // namespace

TEST(Quit, AskedForBeforeTheLoopItEndsTheRunAtOnceAndModalWindowsStillWait) {
  fw::RuntimeInit();
  // Status 3 is asked for before any loop has run.
  fw::RuntimeApplicationQuit(3);
  EXPECT_TRUE(AModalWindowWaitsForItsClose());
  bool looped = false;
  // The pending quit makes RuntimeRun return before the timer fires.
  RunLoop([&] { looped = true; });
  EXPECT_FALSE(looped) << "the loop started after all";
  // RuntimeExit hands back the status that the earlier quit asked for.
  EXPECT_EQ(fw::RuntimeExit(), 3);
  // Modal loops still wait after the run has ended.
  EXPECT_TRUE(AModalWindowWaitsForItsClose());
}

TEST(Quit, AskedForWhileTheLoopRunsItEndsTheLoopAndNothingAfterIt) {
  fw::RuntimeInit();
  RunLoop([] {
    EXPECT_TRUE(fw::RuntimeIsRunning());
    fw::RuntimeApplicationQuit(0);
  });
  // RuntimeIsRunning is true only while RuntimeRun's loop is active.
  EXPECT_FALSE(fw::RuntimeIsRunning());
  EXPECT_TRUE(AModalWindowWaitsForItsClose());
  // The run is over: a quit asked for now changes neither its status nor
  // any loop to come.
  fw::RuntimeApplicationQuit(5);
  EXPECT_TRUE(AModalWindowWaitsForItsClose());
  // 0 from the quit inside the loop, not the 5 asked for afterwards.
  EXPECT_EQ(fw::RuntimeExit(), 0);
}

TEST(Quit, WindowsLeftOpenCloseWhenTheLoopEndsAndAreLetGo) {
  fw::RuntimeInit();
  int closes = 0;
  std::weak_ptr<fw::Window> first = OpenWindow("Counting.First", &closes);
  std::weak_ptr<fw::Window> second = OpenWindow("Counting.Second", &closes);
  // Each OpenWindow result was kept only as a weak_ptr.
  RunLoop([] { fw::RuntimeApplicationQuit(0); });
  // Ending the loop raised one Close event per window that was still open.
  EXPECT_EQ(closes, 2) << "each raised its Close event";
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(second.expired());
  // The runtime holds on to no windows once the loop has ended.
  EXPECT_TRUE(fw::LiveWindows().empty());
  EXPECT_EQ(fw::RuntimeExit(), 0);
}

TEST(Quit, TheRunTimeLetsGoOfWindowsStillOpenAtItsEndWithoutCloseEvents) {
  // As when an exception ended start-up: the loop never ran, and the
  // program has released its values before the run time shuts down.
  fw::RuntimeInit();
  int closes = 0;
  std::weak_ptr<fw::Window> open = OpenWindow("Counting.Open", &closes);
  // RuntimeExit releases the window even though no loop ran and nothing closed it.
  EXPECT_EQ(fw::RuntimeExit(), 0);
  EXPECT_TRUE(open.expired());
  EXPECT_TRUE(fw::LiveWindows().empty());
  // Releasing a window at exit raises no Close event.
  EXPECT_EQ(closes, 0);
}
