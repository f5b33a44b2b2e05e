#pragma once
// The program brought up as start-up brings it, up to the point where the
// main window opens, without running the event loop: version 1.1.0, the
// shared values and settings directives fresh, the exception hook, the
// application object with its menu bar and commands, and a fake desktop
// whose preferences folder is a fresh temporary folder. Tear-down closes
// every window, releases what start-up made and checks that no exception
// escaped a handler meanwhile.

#include "fake_desktop.h"
#include "test_files.h"

#include "cards/window1.h"
#include "app/app.h"
#include "state/globals.h"
#include "state/settings.h"
#include "app/startup.h"
#include "help/updatewindow.h"

#include "framework/application.h"
#include "framework/controls_native.h"
#include "framework/runtime.h"
#include "framework/window.h"
#include "framework/window_native.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ProgramTest : public ::testing::Test {
protected:
  static constexpr const char *kLongVersion = "1.1.0 (test build)";

  void SetUp() override {
    reportsBefore_ = fw::UnhandledExceptionCount();
    SetVersion(1, 1, 0);
    DefineAllClasses();
    fw::RuntimeSetExceptionHelper(&ExceptionHelper);
    StartApplication();
  }

  void TearDown() override {
    for (const auto &w : fw::LiveWindows()) w->Close();
    ReleaseModuleGlobals();
    fw::RuntimeSetExceptionHelper(nullptr);
    SetUpdateHost("");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fw::UnhandledExceptionCount(), reportsBefore_) << fw::LastUnhandledExceptionText();
  }

  // The application opens (the settings load), then its main window.
  std::shared_ptr<Window1> Start() {
    fw::RunFrameworkInitialization(&DefaultWindowCallback);
    auto w = std::dynamic_pointer_cast<Window1>(fw::RuntimeGetImplicitWindow(Window1::kClassName));
    EXPECT_TRUE(w);
    return w;
  }

  static void SetVersion(int major, int minor, int bug) {
    const std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(bug);
    fw::SetBundleInfo({major, minor, bug, text, kLongVersion});
  }

  static int LiveCount(const std::string &className) {
    int n = 0;
    for (const auto &w : fw::LiveWindows()) n += w->ClassName() == className && w->IsOpen();
    return n;
  }

  static App &app() { return *fw::NotNil(App::Instance(), "no application object"); }

  std::string SettingsPath() const { return desktop.prefs.filePath("pellowin.txt").toStdString(); }
  void WriteSettings(const std::string &bytes) const { WriteFileBytes(SettingsPath(), bytes); }
  std::string ReadSettings() const { return ReadFileBytes(SettingsPath()); }

  // Makes the window the active one, as a click on it would, and waits
  // until it is.
  static void Activate(fw::Window &w) {
    QWidget *widget = w.native().widget.data();
    widget->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget)) << w.ClassName();
  }

  // A key pressed in the window: it goes to the control that has the focus
  // and from there, unless taken, up to the window.
  static void PressKey(fw::Window &w, Qt::Key key) {
    Activate(w);
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : w.native().widget.data(), key);
  }

  // The widgets a person types into: a text field, and a colour box with
  // the line it edits.
  static QLineEdit *EditOf(fw::TextField *field) { return qobject_cast<QLineEdit *>(fw::WidgetOf(*field)); }
  static QComboBox *BoxOf(fw::ComboBox *box) { return qobject_cast<QComboBox *>(fw::WidgetOf(*box)); }
  static QLineEdit *EditOf(fw::ComboBox *box) { return BoxOf(box)->lineEdit(); }

  FakeDesktop desktop;

private:
  int reportsBefore_ = 0;
};
