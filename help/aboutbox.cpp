/*
 * Builds the About box. Layout applies the window's fixed title and size from one encoded list.
 * _CreateControls0 makes two buttons and four labels from lists kept in statics, and wires each
 * event name to a member handler. The buttons pass a mail link or a web address, both made from
 * version.h values, to GlobalShowURL. The version label's Open handler writes the application
 * object's long version over its placeholder caption.
 */
#include "aboutbox.h"

#include "help/windowlists.h"

#include "framework/application.h"
#include "framework/controlbuilder.h"
#include "framework/dialogs.h"

#include "version.h"

using namespace helplists;

namespace {

// Carriage returns break the credits into lines, the same separator the help text uses between
// paragraphs.
const char *const kCredits = "Written by\rthe Pellowin team\r\rThanks to every\rbingo caller";

} // namespace

AboutBox::AboutBox() : fw::Window(kClassName) {}

// The box is found again by kClassName, so every caller reaches the same live window.
std::shared_ptr<AboutBox> AboutBox::Instance() { return fw::ImplicitInstance<AboutBox>(kClassName); }

std::string AboutBox::AuthorMailLink() { return std::string("mailto:") + PELLOWIN_AUTHOR_EMAIL; }

// This address comes straight from the macro, so a host set with SetUpdateHost does not change it;
// the update window builds its own site address from UpdateHost.
std::string AboutBox::WebSiteAddress() { return std::string("http://") + PELLOWIN_WEB_HOST; }

void AboutBox::Layout() {
  // Static, so the list is encoded on the first layout only and reused by every later About box.
  static const std::string list = FixedWindow("About...", 264, 258);
  fw::RuntimeMassPropertySetter(*this, list);
}

void AboutBox::CreateControls() { _CreateControls0(); }

void AboutBox::_CreateControls0() {
  using fw::CreateControl;
  static const std::string button1 =
      PushButton({"PushButton1", 72, 180, 120, 21, 0, "Email Author", false, false, true});
  static const std::string button2 =
      PushButton({"PushButton2", 72, 217, 120, 21, 1, "Visit Web Site", false, false, true});
  static const std::string text2 = Label({"StaticText2", 80, 86, 104, 87, 2, kCredits, 1, true, "System", false});
  static const std::string text1 = Label({"StaticText1", 20, 20, 224, 45, 3, "Pellowin", 1, false, "Arial", true});
  static const std::string text3 = Label({"StaticText3", 72, 60, 56, 20, 4, "Version:", 0, false, "Arial", true});
  // The fixed caption is only a placeholder: the Open handler wired below replaces it with the
  // running application's long version.
  static const std::string text4 = Label({"StaticText4", 131, 60, 61, 20, 5, "1.1.0 Intel", 2, false, "Arial", true});

  CreateControl<fw::PushButton>(*this, "PushButton1", fw::TextUnitZero<fw::PushButton>, button1,
                                {{"Action", [this](fw::PushButton &c) { PushButton1_Action(c); }}});
  CreateControl<fw::PushButton>(*this, "PushButton2", fw::TextUnitZero<fw::PushButton>, button2,
                                {{"Action", [this](fw::PushButton &c) { PushButton2_Action(c); }}});
  CreateControl<fw::Label>(*this, "StaticText2", fw::TextUnitZero<fw::Label>, text2);
  CreateControl<fw::Label>(*this, "StaticText1", SizedText<fw::Label>(30), text1);
  CreateControl<fw::Label>(*this, "StaticText3", SizedText<fw::Label>(12), text3);
  CreateControl<fw::Label>(*this, "StaticText4", SizedText<fw::Label>(12), text4,
                           {{"Open", [this](fw::Label &c) { StaticText4_Open(c); }}});
}

fw::PushButton *AboutBox::PushButton1() const { return ControlAs<fw::PushButton>("PushButton1"); }
fw::PushButton *AboutBox::PushButton2() const { return ControlAs<fw::PushButton>("PushButton2"); }
fw::Label *AboutBox::StaticText2() const { return ControlAs<fw::Label>("StaticText2"); }
fw::Label *AboutBox::StaticText1() const { return ControlAs<fw::Label>("StaticText1"); }
fw::Label *AboutBox::StaticText3() const { return ControlAs<fw::Label>("StaticText3"); }
fw::Label *AboutBox::StaticText4() const { return ControlAs<fw::Label>("StaticText4"); }

void AboutBox::PushButton1_Action(fw::PushButton &) { fw::GlobalShowURL(AuthorMailLink()); }

void AboutBox::PushButton2_Action(fw::PushButton &) { fw::GlobalShowURL(WebSiteAddress()); }

void AboutBox::StaticText4_Open(fw::Label &sender) {
  // The self-test window's StaticText2_Open reads the version from the same source, so both
  // windows show the same version text.
  sender.SetText(fw::NotNil(fw::getAppObject(), "no application object")->LongVersion());
}
