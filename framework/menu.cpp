#include "menu_native.h"
#include "qt_convert_native.h"
#include "runtime.h"

#include <QKeySequence>
#include <QString>

namespace fw {
namespace {

QKeySequence ToKeySequence(const std::string &shortcut) {
  QString s = ToQt(shortcut);
  // The program writes shortcuts the Mac way; Cmd is Ctrl here.
  s.replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"), Qt::CaseInsensitive);
  return QKeySequence::fromString(s, QKeySequence::PortableText);
}

} // namespace

MenuItem::Native::Native(MenuItem &o) : owner(o) {}

MenuItem::Native::~Native() {
  const bool ownedByMenu = menu && action == menu->menuAction();
  delete menu;
  if (!ownedByMenu) delete action;
}

QAction *MenuItem::Native::Action() {
  if (!action) {
    action = new QAction();
    QObject::connect(action, &QAction::triggered, action, [this] {
      // A checkable action flips its own mark when chosen; the mark belongs
      // to the program, so put it back before anything sees it.
      action->setChecked(owner.Checked());
      DispatchMenuCommand(owner);
    });
    Sync();
  }
  return action;
}

QMenu *MenuItem::Native::Menu() {
  if (!menu) {
    menu = new QMenu();
    if (action) {
      // The item already stands somewhere as a plain action: make it open
      // the menu there instead.
      action->setMenu(menu);
    } else {
      action = menu->menuAction();
      Sync();
    }
  }
  return menu;
}

void MenuItem::Native::AddChild(MenuItem &child) { Menu()->addAction(child.native().Action()); }

void MenuItem::Native::Sync() {
  if (!action) return;
  action->setSeparator(owner.IsSeparator());
  // A separator with text is drawn as a titled section; ours are plain lines.
  action->setText(owner.IsSeparator() ? QString() : ToQt(owner.Text()));
  action->setShortcut(ToKeySequence(owner.KeyboardShortcut()));
  action->setVisible(owner.Visible());
  // Only a marked item is checkable, so choosing an unmarked one cannot
  // draw a mark the program did not set.
  action->setCheckable(owner.Checked());
  action->setChecked(owner.Checked());
}

MenuItem::MenuItem() : native_(std::make_unique<Native>(*this)) {}
MenuItem::~MenuItem() = default;

void MenuItem::SetText(const std::string &text) {
  text_ = text;
  native_->Sync();
}

void MenuItem::SetKeyboardShortcut(const std::string &shortcut) {
  shortcut_ = shortcut;
  native_->Sync();
}

void MenuItem::SetVisible(bool on) {
  visible_ = on;
  native_->Sync();
}

void MenuItem::SetChecked(bool on) {
  checked_ = on;
  native_->Sync();
}

void MenuItem::Append(const std::shared_ptr<MenuItem> &child) {
  if (!child) throw NilObjectException("MenuItem.Append given no item");
  child->parent_ = this;
  children_.push_back(child);
  if (dynamic_cast<MenuBar *>(this)) {
    for (auto &bar : native_->bars)
      if (bar) bar->addAction(child->native().Menu()->menuAction());
  } else {
    native_->AddChild(*child);
  }
}

std::shared_ptr<MenuItem> MenuItem::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return children_[size_t(index)];
}

std::shared_ptr<MenuItem> MenuItem::Child(const std::string &name) const {
  for (const auto &c : children_)
    if (c->Name() == name) return c;
  return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::_Lookup(const std::string &name) const {
  for (const auto &c : children_) {
    if (c->Name() == name) return c;
    if (auto found = c->_Lookup(name)) return found;
  }
  return nullptr;
}

void MenuItem::Trigger() { native_->Action()->trigger(); }

QMenuBar *RealizeMenuBar(MenuBar &bar, QWidget *parent) {
  auto *qbar = new QMenuBar(parent);
  // Six menus must fit over a narrow window: with the style's wide padding
  // the last of them disappears behind the overflow button.
  qbar->setStyleSheet(QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 2px 4px; }"));
  for (int i = 0; i < bar.Count(); ++i) qbar->addAction(bar.Item(i)->native().Menu()->menuAction());
  // The bars of closed windows are gone; a bar that lives as long as the
  // program would otherwise keep one entry for every window ever opened.
  std::erase_if(bar.native().bars, [](const QPointer<QMenuBar> &b) { return b.isNull(); });
  bar.native().bars.emplace_back(qbar);
  return qbar;
}

} // namespace fw
