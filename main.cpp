#include "app/startup.h"
#include "framework/application.h"

#include "version.h"

int main(int argc, char **argv, char **envp) {
  fw::SetBundleInfo({PELLOWIN_VERSION_MAJOR, PELLOWIN_VERSION_MINOR, PELLOWIN_VERSION_BUG, PELLOWIN_VERSION_TEXT,
                     PELLOWIN_VERSION_TEXT});
  ProcessEntry(argc, argv, envp);
}
