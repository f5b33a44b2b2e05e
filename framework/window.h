#pragma once
// Windows: built from a property list, holding controls found by name,
// showing a menu bar, with Open and Close events. Each window class has at
// most one live window, found by the class's name.

#include "color.h"
#include "menu.h"
#include "propertylist.h"
#include "runtime.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Control;

class Window : public std::enable_shared_from_this<Window>, public PropertyTarget {
public:
  // className is the name the live window is registered under.
  explicit Window(std::string className);
  ~Window() override;
  Window(const Window &) = delete;
  Window &operator=(const Window &) = delete;

  const std::string &ClassName() const { return className_; }

  // Builds the window: Layout, CreateControls and AddMenuHandlers, then the
  // controls' Open events and the window's own. From the moment building
  // starts the window is its class's live window. Shows it if Visible.
  void Constructor();

  void Show();
  // Shows the window modally; returns once it has closed.
  void ShowModal();
  // Ends the window: raises Close and takes it off the screen. A window
  // that is in the middle of a long loop closes when the loop is done.
  void Close();
  bool IsOpen() const { return open_; }

  int Left() const;
  int Top() const;
  // Positions are kept where the window can be seen on some screen.
  void SetLeft(int left);
  void SetTop(int top);
  int Width() const;
  int Height() const;
  std::string Title() const;

  std::shared_ptr<MenuBar> GetMenuBar() const { return menuBar_; }
  void SetMenuBar(const std::shared_ptr<MenuBar> &bar);

  void _AddMenuHandler(const std::string &name, std::function<bool()> handler);
  bool HandleMenuCommand(const std::string &name);

  // Controls are owned by the window and found again by name.
  void _AddControl(const std::string &name, std::unique_ptr<Control> control);
  Control *_ControlByName(const std::string &name) const;
  // The control of that name as class C: null when none is registered,
  // IllegalCastException when it is of another class.
  template <class C> C *ControlAs(const std::string &name) const {
    Control *c = _ControlByName(name);
    if (!c) return nullptr;
    C *typed = dynamic_cast<C *>(c);
    if (!typed) throw IllegalCastException("control '" + name + "' is not of the expected class");
    return typed;
  }
  std::vector<Control *> Controls() const;

  void SetProperty(const Property &p) override;

  // What a close request does: Close, the close box and the quit item.
  void HandleCloseRequest();

  struct Native;
  Native &native() const { return *native_; }

protected:
  // Building hooks, in the order Constructor runs them.
  virtual void Layout() {}
  virtual void CreateControls() {}
  virtual void AddMenuHandlers() {}
  // Window events.
  virtual void Event_Open() {}
  virtual void Event_Close() {}

private:
  friend void ReleaseEveryWindow();
  void FinishClose();
  void KeepOnScreenSoon();

  std::string className_;
  std::shared_ptr<MenuBar> menuBar_;
  std::map<std::string, std::function<bool()>> menuHandlers_;
  std::vector<std::unique_ptr<Control>> controls_;
  bool open_ = false;
  bool closing_ = false;
  bool visible_ = true;
  bool resizeable_ = true;
  std::unique_ptr<Native> native_;
};

// The live window registered under className, or null.
std::shared_ptr<Window> RuntimeGetImplicitWindow(const std::string &className);
// Every live window, oldest first.
std::vector<std::shared_ptr<Window>> LiveWindows();

// The single-instance accessor every window class uses: the live window
// of class W, or a new one, built and opened.
template <class W> std::shared_ptr<W> ImplicitInstance(const std::string &className) {
  if (auto live = RuntimeGetImplicitWindow(className)) {
    auto typed = std::dynamic_pointer_cast<W>(live);
    if (!typed) throw IllegalCastException("live window '" + className + "' is of another class");
    return typed;
  }
  auto w = std::make_shared<W>();
  w->Constructor();
  return w;
}

// While a long loop runs inside a window's handler, no window closes under
// it; closes asked for meanwhile happen when the last such scope ends.
class BusyScope {
public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope &) = delete;
  BusyScope &operator=(const BusyScope &) = delete;
  static bool Active();
};

} // namespace fw
