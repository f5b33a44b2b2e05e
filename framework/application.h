#pragma once
// The application object: the menu bar it stands for, the menu commands it
// handles by item name, and the version it reports.

#include "menu.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace fw {

// What the build says about the program; main() hands it over at start.
struct BundleInfo {
  int major = 0, minor = 0, bug = 0;
  std::string shortVersion, longVersion;
};
void SetBundleInfo(const BundleInfo &info);

using MenuHandler = std::function<bool()>;

class Application {
public:
  Application() = default;
  virtual ~Application() = default;
  Application(const Application &) = delete;
  Application &operator=(const Application &) = delete;

  std::shared_ptr<MenuBar> GetMenuBar() const { return menuBar_; }
  void SetMenuBar(const std::shared_ptr<MenuBar> &bar) { menuBar_ = bar; }

  // Binds the command of every item named `name` to `handler`.
  void _AddMenuHandler(const std::string &name, MenuHandler handler);
  // Runs the handler bound to `name`; false when there is none or it
  // declined the command.
  bool HandleMenuCommand(const std::string &name);
  bool HasMenuHandler(const std::string &name) const { return handlers_.count(name) != 0; }

  std::string LongVersion() const;
  std::string ShortVersion() const;
  int MajorVersion() const;
  int MinorVersion() const;
  int BugVersion() const;

  // Raised once by RunFrameworkInitialization.
  virtual void Event_Open() {}

  // What the quit item does: close every window, then end the loop.
  static void Quit();

private:
  std::shared_ptr<MenuBar> menuBar_;
  std::map<std::string, MenuHandler> handlers_;
};

void RuntimeRegisterAppObject(const std::shared_ptr<Application> &app);
std::shared_ptr<Application> getAppObject();

// Raises the application's Open event, then calls the default-window
// callback. Both run under the exception hook.
void RunFrameworkInitialization(void (*defaultWindow)());

} // namespace fw
