#pragma once
// Menus as a tree of items. A menu bar's direct children are the menu
// titles; their children are the items. Items are found by Name. One bar
// object may be shown by several windows at once: they all show the same
// items, so a check mark set anywhere shows everywhere.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
  MenuItem();
  virtual ~MenuItem();
  MenuItem(const MenuItem &) = delete;
  MenuItem &operator=(const MenuItem &) = delete;

  // Runs once right after the object is made; subclasses build here.
  virtual void Constructor() {}
  virtual std::string ClassName() const { return "MenuItem"; }

  const std::string &Name() const { return name_; }
  void SetName(const std::string &name) { name_ = name; }
  // The caption: "&" marks the access key, "-" alone makes a separator.
  const std::string &Text() const { return text_; }
  void SetText(const std::string &text);
  // "Cmd+P" style; on this platform Cmd is the Ctrl key.
  const std::string &KeyboardShortcut() const { return shortcut_; }
  void SetKeyboardShortcut(const std::string &shortcut);
  bool AutoEnable() const { return autoEnable_; }
  void SetAutoEnable(bool on) { autoEnable_ = on; }
  bool Visible() const { return visible_; }
  void SetVisible(bool on);
  bool Checked() const { return checked_; }
  void SetChecked(bool on);
  bool IsSeparator() const { return text_ == "-"; }

  void Append(const std::shared_ptr<MenuItem> &child);
  int Count() const { return int(children_.size()); }
  std::shared_ptr<MenuItem> Item(int index) const;
  MenuItem *Parent() const { return parent_; }
  // A direct child by name, or null.
  std::shared_ptr<MenuItem> Child(const std::string &name) const;
  // The item of that name anywhere below this one, or null.
  std::shared_ptr<MenuItem> _Lookup(const std::string &name) const;

  // Chooses the item as a person would from the menu.
  void Trigger();

  struct Native;
  Native &native() const { return *native_; }

private:
  std::string name_, text_, shortcut_;
  bool autoEnable_ = true, visible_ = true, checked_ = false;
  std::vector<std::shared_ptr<MenuItem>> children_;
  MenuItem *parent_ = nullptr;
  std::unique_ptr<Native> native_;
};

// The item that quits the application; the framework carries it out.
class QuitMenuItem : public MenuItem {
public:
  std::string ClassName() const override { return "QuitMenuItem"; }
};

// An item the platform may move into its application menu. This platform
// has none, so it stays where it is.
class AppleMenuItem : public MenuItem {
public:
  std::string ClassName() const override { return "AppleMenuItem"; }
};

class MenuBar : public MenuItem {
public:
  std::string ClassName() const override { return "MenuBar"; }
};

// Makes an item of class T and runs its Constructor, the way every menu
// object comes to life.
template <class T> std::shared_ptr<T> NewMenuItem() {
  auto item = std::make_shared<T>();
  item->Constructor();
  return item;
}

} // namespace fw
