/*
 * Builds the self-test window. It has a version caption, a version label whose Open handler writes
 * the application's long version over its placeholder, and a button that runs the update check
 * modally. Instance finds or builds the window by kClassName.
 */
#include "selftest.h"

#include "help/updatewindow.h"
#include "help/windowlists.h"

#include "framework/application.h"
#include "framework/controlbuilder.h"

using namespace helplists;

selfTest::selfTest() : fw::Window(kClassName) {}

std::shared_ptr<selfTest> selfTest::Instance() { return fw::ImplicitInstance<selfTest>(kClassName); }

void selfTest::Layout() {
  static const std::string list = FixedWindow("Self Test", 212, 102);
  fw::RuntimeMassPropertySetter(*this, list);
}

void selfTest::CreateControls() { _CreateControls0(); }

void selfTest::_CreateControls0() {
  using fw::CreateControl;
  static const std::string text1 = Label({"StaticText1", 38, 20, 67, 20, 0, "Version:", 0, false, "System", true});
  // The placeholder stands until StaticText2_Open replaces it.
  static const std::string text2 = Label({"StaticText2", 107, 20, 68, 20, 1, "1.1.0 Intel", 2, false, "System", false});
  static const std::string button1 =
      PushButton({"PushButton1", 28, 61, 157, 21, 2, "Check for Updates", true, false, true});

  CreateControl<fw::Label>(*this, "StaticText1", fw::TextUnitZero<fw::Label>, text1);
  CreateControl<fw::Label>(*this, "StaticText2", fw::TextUnitZero<fw::Label>, text2,
                           {{"Open", [this](fw::Label &c) { StaticText2_Open(c); }}});
  CreateControl<fw::PushButton>(*this, "PushButton1", fw::TextUnitZero<fw::PushButton>, button1,
                                {{"Action", [this](fw::PushButton &c) { PushButton1_Action(c); }}});
}

fw::Label *selfTest::StaticText1() const { return ControlAs<fw::Label>("StaticText1"); }
fw::Label *selfTest::StaticText2() const { return ControlAs<fw::Label>("StaticText2"); }
fw::PushButton *selfTest::PushButton1() const { return ControlAs<fw::PushButton>("PushButton1"); }

void selfTest::StaticText2_Open(fw::Label &sender) {
  sender.SetText(fw::NotNil(fw::getAppObject(), "no application object")->LongVersion());
}

void selfTest::PushButton1_Action(fw::PushButton &) {
  // Opening the update window starts the check and closes this window; the
  // modal run lasts until the check is over.
  fw::NotNil(updateWindow::Instance(), "no update window")->ShowModal();
  // The window is looked up by name rather than through Instance, which could build a new one. It
  // is closed here only if it is still live after the modal run.
  if (auto live = fw::RuntimeGetImplicitWindow(kClassName)) live->Close();
}
