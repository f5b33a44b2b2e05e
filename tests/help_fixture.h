/*
 * Gives each help, About, self-test and update test a fresh App registered as the runtime's
 * application object, with bundle info reading 1.1.0 and a fixed long version. SetUp records the
 * unhandled-exception count so that TearDown fails the test if any exception was reported while it
 * ran. TearDown closes every live window, unregisters the app and clears the update host, so no
 * state carries into the next test.
 */
#pragma once
// What the help, About, self-test and update tests share: a registered
// application object reporting version 1.1.0, the fake desktop, and no
// window left open afterwards.

#include "fake_desktop.h"

#include "app/app.h"
#include "help/updatewindow.h"

#include "framework/application.h"
#include "framework/runtime.h"
#include "framework/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class HelpFixture : public ::testing::Test {
protected:
  static constexpr const char *kLongVersion = "1.1.0 (test build)";

  void SetUp() override {
    SetVersion(1, 1, 0);
    app_ = std::make_shared<App>();
    fw::RuntimeRegisterAppObject(app_);
    reports_ = fw::UnhandledExceptionCount();
  }

  void TearDown() override {
    for (const auto &w : fw::LiveWindows()) w->Close();
    fw::RuntimeRegisterAppObject(nullptr);
    SetUpdateHost("");
    EXPECT_EQ(fw::UnhandledExceptionCount(), reports_) << fw::LastUnhandledExceptionText();
  }

  static void SetVersion(int major, int minor, int bug) {
    const std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(bug);
    fw::SetBundleInfo({major, minor, bug, text, kLongVersion});
  }

  static int LiveCount(const std::string &className) {
    int n = 0;
    // A listed window counts only if its class name matches and it is still open; the bool adds 0
    // or 1.
    for (const auto &w : fw::LiveWindows()) n += w->ClassName() == className && w->IsOpen();
    return n;
  }

  App &app() { return *app_; }

  FakeDesktop desktop;

private:
  std::shared_ptr<App> app_;
  int reports_ = 0;
};
