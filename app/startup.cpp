#include "startup.h"

#include "app/app.h"

#include "cards/window1.h"

#include "state/globals.h"
#include "state/menubars.h"
#include "state/settings.h"

#include "framework/application.h"
#include "framework/dialogs.h"
#include "framework/runtime.h"

#include <cstdlib>

namespace {
StartupObserver g_observer = nullptr;

// The display went away under the run and the process is being ended: the
// main window gets no Close event, so its settings are saved here, with
// the position it last had. Only standard error is left to hear of a
// failure.
void SaveSettingsAtUnexpectedExit() {
  if (!fw::RuntimeGetImplicitWindow(Window1::kClassName)) return; // it closed, and saved then
  if (const auto failure = SaveSettings()) fw::RuntimeMsgBox(*failure);
}
} // namespace

void SetStartupObserver(StartupObserver observer) { g_observer = observer; }

void StartupStep(const char *step) {
  if (g_observer) g_observer(step);
}

void ProcessEntry(int argc, char **argv, char **envp) { std::exit(RunProgram(argc, argv, envp)); }

int RunProgram(int, char **, char **) {
  StartupStep("RuntimeInit");
  fw::RuntimeInit();
  StartupStep("DefineAllClasses");
  DefineAllClasses();
  Main();
  StartupStep("ReleaseModuleGlobals");
  ReleaseModuleGlobals();
  StartupStep("RuntimeExit");
  return fw::RuntimeExit();
}

void DefineAllClasses() {
  // Classes need no registration here; only the shared values start over.
  ResetSharedValues();
  InitDirectives();
}

std::exception_ptr ExceptionHelper(void (*routine)(void *), void *arg) {
  try {
    routine(arg);
  } catch (const fw::RuntimeException &) {
    return std::current_exception();
  }
  return nullptr;
}

void Main() {
  try {
    StartupStep("RuntimeSetExceptionHelper");
    fw::RuntimeSetExceptionHelper(&ExceptionHelper);
    fw::RuntimeSetUnexpectedExitHandler(&SaveSettingsAtUnexpectedExit);
    StartApplication();
    StartupStep("RunFrameworkInitialization");
    fw::RunFrameworkInitialization(&DefaultWindowCallback);
    StartupStep("RuntimeRun");
    fw::RuntimeRun();
  } catch (const fw::RuntimeException &e) {
    fw::RuntimeUnhandledException(e);
  }
}

void StartApplication() {
  StartupStep("RuntimeInitExternalClasses");
  fw::RuntimeInitExternalClasses();
  CreateAppObject();
  StartupStep("App.AddMenuHandlers");
  fw::NotNil(App::Instance(), "no application object")->AddMenuHandlers();
}

void CreateAppObject() {
  StartupStep("CreateAppObject");
  auto app = std::make_shared<App>();
  app->Constructor();
  app->SetMenuBar(MenuBar1::Instance());
  StartupStep("RuntimeRegisterAppObject");
  fw::RuntimeRegisterAppObject(app);
}

void DefaultWindowCallback() {
  StartupStep("DefaultWindowCallback");
  OpenDefaultWindow();
}

void OpenDefaultWindow() { Window1::Instance(); }

void ReleaseModuleGlobals() {
  MenuBar1::Release();
  ReleaseDirectives();
  ResetSharedValues();
  MenuBar2::Release();
  fw::RuntimeRegisterAppObject(nullptr);
}
