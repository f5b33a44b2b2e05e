/*
 * Runs the update check. Event_Open sets the progress bar's maximum to 0, asks the hp socket for
 * the version file at VersionFileURL, and closes the self-test window; the socket's PageReceived
 * or Error event then drives the result. hp_PageReceived reads the CurrentVersion, Description and
 * Free elements and goes to hp_Error on a bad reply. It closes the window when the version is
 * current and otherwise leaves the choice to askUpgrade. Both addresses are built from UpdateHost,
 * which a module-level override can redirect.
 */
#include "updatewindow.h"

#include "help/selftest.h"
#include "help/versionfile.h"
#include "help/windowlists.h"

#include "framework/application.h"
#include "framework/controlbuilder.h"
#include "framework/controllists.h"
#include "framework/dialogs.h"
#include "framework/propertylist.h"
#include "framework/text.h"

#include "version.h"

using namespace helplists;

namespace {

// Empty means no override. SetUpdateHost stores its text unchecked and UpdateHost reads it on
// every call, so a change affects the next address built.
std::string g_hostOverride;

// The lists stand as tables, a few entries a row in the order they are
// stored, which clang-format would put one a line.
// clang-format off
const std::string &BusyBarList() {
  // Maximum is 100 here, but Event_Open sets it to 0 before sending the request. hp_PageReceived
  // hides the bar once a valid reply arrives.
  static const std::string list = fw::EncodePropertyList({
      {"InitialParent", ""}, {"Maximum", 100}, {"Value", 0}, {"Enabled", true},
      {"AutoDeactivate", true}, {"HelpTag", ""}, {"Visible", true}, {"TabPanelIndex", 0},
      {"LockBottom", false}, {"LockRight", false}, {"LockTop", false}, {"LockLeft", false},
      {"Height", 12}, {"Width", 260}, {"Top", 46}, {"Left", 20},
      {"Index", fw::kSingle}, {"Name", "ProgressBar1"}, {"TabIndex", 1}, {"TabStop", true},
  });
  return list;
}

const std::string &SocketList() {
  static const std::string list = fw::EncodePropertyList({
      {"yield", false}, {"Port", 0}, {"httpProxyPort", 0}, {"httpProxyAddress", ""}, {"Address", ""},
  });
  return list;
}
// clang-format on

const std::string &StatusLineList() {
  static const std::string list =
      fw::LabelList({"StaticText1", 20, 19, 266, 20, 0, "Checking for update...", 0, false, "Arial", false},
                    fw::ListOrder::ParentFirst);
  return list;
}

const std::string &CancelButtonList() {
  static const std::string list =
      fw::PushButtonList({"PushButton1", 208, 80, 72, 20, 3, "Cancel", true, true, false}, fw::ListOrder::ParentFirst);
  return list;
}

} // namespace

void SetUpdateHost(const std::string &hostAndPort) { g_hostOverride = hostAndPort; }

std::string UpdateHost() { return g_hostOverride.empty() ? std::string(PELLOWIN_WEB_HOST) : g_hostOverride; }

updateWindow::updateWindow() : fw::Window(kClassName) {}

std::shared_ptr<updateWindow> updateWindow::Instance() { return fw::ImplicitInstance<updateWindow>(kClassName); }

std::string updateWindow::VersionFileURL() { return "http://" + UpdateHost() + "/Updates/pellowin.xml"; }

std::string updateWindow::WebSiteAddress() { return "http://" + UpdateHost(); }

void updateWindow::Layout() {
  static const std::string list = FixedWindow("Update", 300, 120, 1, true);
  fw::RuntimeMassPropertySetter(*this, list);
}

void updateWindow::CreateControls() { _CreateControls0(); }

void updateWindow::_CreateControls0() {
  using fw::CreateControl;
  CreateControl<fw::Label>(*this, "StaticText1", SizedText<fw::Label>(12), StatusLineList());
  CreateControl<fw::ProgressBar>(*this, "ProgressBar1", nullptr, BusyBarList());
  // The socket hands its event's data over by itself; the handlers get it
  // as their arguments.
  CreateControl<fw::HTTPSocket>(*this, "hp", nullptr, SocketList(),
                                {{"PageReceived",
                                  [this](fw::HTTPSocket &c) {
                                    hp_PageReceived(c, c.EventURL(), c.EventReply().status, c.EventReply().headers,
                                                    c.EventReply().content);
                                  }},
                                 {"Error", [this](fw::HTTPSocket &c) { hp_Error(c, c.EventErrorCode()); }}});
  CreateControl<fw::PushButton>(*this, "PushButton1", fw::TextUnitZero<fw::PushButton>, CancelButtonList(),
                                {{"Action", [this](fw::PushButton &c) { PushButton1_Action(c); }}});
}

fw::Label *updateWindow::StaticText1() const { return ControlAs<fw::Label>("StaticText1"); }
fw::ProgressBar *updateWindow::ProgressBar1() const { return ControlAs<fw::ProgressBar>("ProgressBar1"); }
fw::HTTPSocket *updateWindow::hp() const { return ControlAs<fw::HTTPSocket>("hp"); }
fw::PushButton *updateWindow::PushButton1() const { return ControlAs<fw::PushButton>("PushButton1"); }

void updateWindow::Event_Open() {
  fw::NotNil(ProgressBar1(), "no progress bar")->SetMaximum(0);
  // The reply comes back as the socket's PageReceived or Error event, both wired in
  // _CreateControls0.
  fw::NotNil(hp(), "no socket")->Get(VersionFileURL());
  fw::NotNil(selfTest::Instance(), "no self-test window")->Close();
}

void updateWindow::hp_PageReceived(fw::HTTPSocket &sender, const std::string &, int httpStatus,
                                   const fw::InternetHeaders &, const std::string &content) {
  // This is the text between the first <CurrentVersion> and the next </CurrentVersion>, or empty
  // text when either tag is missing.
  const std::string v = returnValue(content, "CurrentVersion");
  // An error page, a redirection, an empty reply: the server did not give
  // the version file, so the check failed. The code is the server's status,
  // which a browser would show too; a reply without one ended like a
  // dropped connection.
  if (httpStatus < 200 || httpStatus > 299 || !versionfile::NamesAVersion(v)) {
    // For example, a 404 reply goes on with code 404, a 200 reply whose CurrentVersion names no
    // version goes on with code 200, and a status below 100 goes on with kErrorOther.
    hp_Error(sender, httpStatus >= 100 ? httpStatus : fw::HTTPSocket::kErrorOther);
    return;
  }
  const std::string d = returnValue(content, "Description");
  // Only text that StringEquals matches with "Yes" marks the upgrade as free. A missing Free
  // element gives empty text, so the upgrade counts as paid.
  const bool free = fw::StringEquals(returnValue(content, "Free"), "Yes");
  fw::NotNil(ProgressBar1(), "no progress bar")->SetVisible(false);

  auto app = fw::NotNil(fw::getAppObject(), "no application object");
  if (!IsCurrentVersion(v, app->MajorVersion(), app->MinorVersion(), app->BugVersion())) {
    askUpgrade(v, d, "", free);
    return;
  }
  auto *status = fw::NotNil(StaticText1(), "no status line");
  status->SetText("This version is current.");
  status->Refresh(true);
  if (!automaticCheck) fw::RuntimeMsgBox("You are using the current version. No update is available.");
  Close();
}

// Every failure ends here: socket errors and bad replies passed on by hp_PageReceived. For code
// 404 the message ends "(Code: 404)", and then the window closes.
void updateWindow::hp_Error(fw::HTTPSocket &, int code) {
  fw::RuntimeBeep();
  std::string message = "There was a communication error ";
  message += "with the website. Please try ";
  message += "again later. (Code: ";
  message += fw::StringStrInt32(code);
  message += ")";
  fw::RuntimeMsgBox(message);
  Close();
}

void updateWindow::PushButton1_Action(fw::PushButton &) { Close(); }

void updateWindow::askUpgrade(const std::string &newVersion, const std::string &description,
                              const std::string &downloadAddress, bool free) {
  fw::MessageDialog dialog;
  dialog.Title = "New version available!";
  dialog.Message = "Version " + newVersion + " is now available. ";
  dialog.Message +=
      "(You are using version " + fw::NotNil(fw::getAppObject(), "no application object")->ShortVersion() + ".) ";
  // The free and paid offers differ only in their first sentence and in what is downloaded: this
  // update or the trial version.
  if (free) {
    dialog.Message += "This is a free upgrade. ";
    dialog.Message += "Would you like to automatically download ";
    dialog.Message += "this update (using your web browser)?";
  } else {
    dialog.Message += "This is a paid upgrade. ";
    dialog.Message += "Would you like to automatically download ";
    dialog.Message += "the trial version (using your web browser)?";
  }
  dialog.Explanation = description;
  dialog.CancelButton.Visible = true;
  dialog.AlternateActionButton.Caption = "Go to Website";
  dialog.AlternateActionButton.Visible = true;
  dialog.Icon = fw::MessageDialogSpec::kIconQuestion;

  // The pressed button is identified by its address within dialog. A result that matches none of
  // the three does nothing and leaves the window open.
  const fw::MessageDialogButton *pressed = dialog.ShowModal();
  if (pressed == &dialog.CancelButton) {
    Close();
  } else if (pressed == &dialog.ActionButton) {
    fw::GlobalShowURL(downloadAddress);
    Close();
  } else if (pressed == &dialog.AlternateActionButton) {
    // The window stays open behind the web site until "Cancel".
    fw::GlobalShowURL(WebSiteAddress());
  }
}

std::string updateWindow::returnValue(const std::string &source, const std::string &tag) {
  return versionfile::ElementValue(source, tag);
}

bool updateWindow::IsCurrentVersion(const std::string &version, int32_t major, int32_t minor, int32_t bug) {
  return versionfile::IsCurrentVersion(version, major, minor, bug);
}
