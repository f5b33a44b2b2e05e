#include "app/startup.h"
#include "framework/application.h"
#include "framework/graphics.h"
#include "framework/seams.h"
#include "help/updatewindow.h"

#include "version.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The real desktop, except that every message box's text is also written to
// the standard error, so that the run can read what the user was told.
class EchoingDesktop : public fw::Desktop {
public:
  void MessageBox(const std::string &text) override {
    std::fprintf(stderr, "pellowin_e2e: message box: %s\n", text.c_str());
    std::fflush(stderr);
    fw::RealDesktop().MessageBox(text);
  }
  int ShowMessageDialog(const fw::MessageDialogSpec &request) override {
    return fw::RealDesktop().ShowMessageDialog(request);
  }
  std::optional<std::string> ChooseFileToOpen() override { return fw::RealDesktop().ChooseFileToOpen(); }
  std::unique_ptr<fw::Graphics> OpenPrinterDialog() override { return fw::RealDesktop().OpenPrinterDialog(); }
  void ShowURL(const std::string &url) override { fw::RealDesktop().ShowURL(url); }
  void Beep() override { fw::RealDesktop().Beep(); }
  std::string PreferencesFolder() override { return fw::RealDesktop().PreferencesFolder(); }
};

} // namespace

// The program as main.cpp builds it, except that the update check asks the
// host named in PELLOWIN_E2E_UPDATE_HOST ("127.0.0.1:port"), and that the
// texts of message boxes are echoed to the standard error. The end-to-end
// run serves its version file on a port the system picks, so the host cannot
// be compiled in. Only the end-to-end test builds this; nothing installs it.
int main(int argc, char **argv, char **envp) {
  static EchoingDesktop desktop;
  fw::SetDesktop(&desktop);
  if (const char *host = std::getenv("PELLOWIN_E2E_UPDATE_HOST"); host && *host) SetUpdateHost(host);
  fw::SetBundleInfo(PELLOWIN_BUNDLE_INFO);
  ProcessEntry(argc, argv, envp);
}
