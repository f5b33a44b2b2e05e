#pragma once
// Brings the program up to the point where the main window can open, as
// start-up does, without running the event loop: the application object
// with its menu bar and commands, the exception hook, and a fake desktop.
// Tear-down closes every window and releases the shared values.

#include "fake_desktop.h"

#include "app/app.h"
#include "app/startup.h"
#include "state/globals.h"

#include "framework/application.h"
#include "framework/runtime.h"
#include "framework/window.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

class AppFixture : public ::testing::Test {
protected:
  void SetUp() override {
    fw::SetBundleInfo({1, 1, 0, "1.1.0", "1.1.0"});
    DefineAllClasses();
    fw::RuntimeSetExceptionHelper(&ExceptionHelper);
    StartApplication();
  }

  void TearDown() override {
    for (const auto &w : fw::LiveWindows()) w->Close();
    ReleaseModuleGlobals();
    fw::RuntimeSetExceptionHelper(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  FakeDesktop desktop;
};
