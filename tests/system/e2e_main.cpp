#include "core/startup.h"
#include "framework/application.h"
#include "help/updatewindow.h"

#include "version.h"

#include <cstdlib>

// The program as main.cpp builds it, except that the update check asks the
// host named in PELLOWIN_E2E_UPDATE_HOST ("127.0.0.1:port"). The end-to-end
// run serves its version file on a port the system picks, so the host cannot
// be compiled in. Only the end-to-end test builds this; nothing installs it.
int main(int argc, char **argv, char **envp) {
  if (const char *host = std::getenv("PELLOWIN_E2E_UPDATE_HOST"); host && *host) SetUpdateHost(host);
  fw::SetBundleInfo({PELLOWIN_VERSION_MAJOR, PELLOWIN_VERSION_MINOR, PELLOWIN_VERSION_BUG, PELLOWIN_VERSION_TEXT,
                     PELLOWIN_VERSION_TEXT});
  ProcessEntry(argc, argv, envp);
}
