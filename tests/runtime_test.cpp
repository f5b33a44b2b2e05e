#include "fake_desktop.h"

#include "core/startup.h"

#include "framework/controlbuilder.h"
#include "framework/controls.h"
#include "framework/controls_native.h"
#include "framework/runtime.h"
#include "framework/window.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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
    fw::CreateControl<fw::PushButton>(
        *this, "Boom", nullptr, fw::EncodePropertyList({{"Caption", "Boom"}, {"Width", 80}, {"Height", 20}}),
        {{"Action", [this](fw::PushButton &) {
            ++pressed;
            throw fw::NilObjectException("nothing there");
          }}});
  }
};

class Runtime : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override { fw::RuntimeSetExceptionHelper(GetParam() ? &ExceptionHelper : nullptr); }
  void TearDown() override { fw::RuntimeSetExceptionHelper(nullptr); }
  FakeDesktop desktop;
};

} // namespace

TEST_P(Runtime, AnExceptionLeavingAHandlerIsReportedAndTheProgramGoesOn) {
  const int before = fw::UnhandledExceptionCount();
  auto w = fw::ImplicitInstance<ThrowingWindow>("ThrowingWindow.ThrowingWindow");
  auto *button = static_cast<QPushButton *>(fw::WidgetOf(*w->ControlAs<fw::PushButton>("Boom")));

  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].find("NilObjectException"), std::string::npos) << desktop.messages[0];
  EXPECT_NE(desktop.messages[0].find("nothing there"), std::string::npos);
  EXPECT_TRUE(w->IsOpen());

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(w->pressed, 2);
  EXPECT_EQ(fw::UnhandledExceptionCount(), before + 2);
  w->Close();
}

TEST_P(Runtime, ForeignExceptionsAreReportedInsteadOfUnwindingThroughTheLoop) {
  EXPECT_FALSE(fw::Dispatch([] { throw std::out_of_range("index 9"); }));
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].find("index 9"), std::string::npos);
  EXPECT_TRUE(fw::Dispatch([] {}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutHook, Runtime, ::testing::Bool());

TEST(ExceptionHelper, HandsBackTheRuntimeExceptionAndRaisesOthersOn) {
  int ran = 0;
  EXPECT_FALSE(ExceptionHelper([](void *arg) { ++*static_cast<int *>(arg); }, &ran));
  std::exception_ptr e = ExceptionHelper([](void *) { throw fw::NilObjectException("x"); }, nullptr);
  ASSERT_TRUE(e);
  try {
    std::rethrow_exception(e);
  } catch (const fw::RuntimeException &r) {
    EXPECT_EQ(r.Name(), "NilObjectException");
  }
  EXPECT_THROW(ExceptionHelper([](void *) { throw std::logic_error("not ours"); }, nullptr), std::logic_error);
  EXPECT_EQ(ran, 1);
}
