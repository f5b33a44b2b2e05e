/*
 * Program entry: records the bundle information, then hands the arguments to start-up.
 */
#include "app/startup.h"
#include "framework/application.h"

#include "version.h"

int main(int argc, char **argv, char **envp) {
  fw::SetBundleInfo(PELLOWIN_BUNDLE_INFO);
  ProcessEntry(argc, argv, envp);
}
