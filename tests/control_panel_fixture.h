#pragma once
// Starts the program's pieces the way start-up does, against a fake
// desktop whose preferences folder is a fresh temporary folder: the
// application object with its menu commands, the settings, the control
// panel. Tears them down again after each test.

#include "fake_desktop.h"
#include "test_files.h"

#include "app/startup.h"
#include "cards/window1.h"
#include "state/globals.h"
#include "state/settings.h"

#include "framework/application.h"
#include "framework/controls_native.h"
#include "framework/graphics.h"
#include "framework/runtime.h"
#include "framework/window.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ControlPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    reportsBefore_ = fw::UnhandledExceptionCount();
    ResetSharedValues();
    InitDirectives();
    StartApplication();
  }

  void TearDown() override {
    if (auto w = fw::RuntimeGetImplicitWindow(Window1::kClassName)) w->Close();
    fw::RuntimeRegisterAppObject(nullptr);
    ReleaseDirectives();
    ResetSharedValues();
    EXPECT_EQ(fw::UnhandledExceptionCount(), reportsBefore_) << fw::LastUnhandledExceptionText();
  }

  std::string SettingsPath() const { return desktop.prefs.filePath("pellowin.txt").toStdString(); }
  void WriteSettings(const std::string &bytes) const { WriteFileBytes(SettingsPath(), bytes); }
  std::string ReadSettings() const { return ReadFileBytes(SettingsPath()); }

  // The application opens (the settings load), then its main window.
  std::shared_ptr<Window1> Start() {
    fw::RunFrameworkInitialization(&DefaultWindowCallback);
    auto w = std::dynamic_pointer_cast<Window1>(fw::RuntimeGetImplicitWindow(Window1::kClassName));
    EXPECT_TRUE(w);
    return w;
  }

  static QLineEdit *EditOf(fw::TextField *field) { return qobject_cast<QLineEdit *>(fw::WidgetOf(*field)); }

  FakeDesktop desktop;

private:
  int reportsBefore_ = 0;
};
