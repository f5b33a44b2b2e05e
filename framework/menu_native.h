#pragma once
// Qt side of the menu tree; only framework sources see this.

#include "menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <vector>

namespace fw {

struct MenuItem::Native {
  explicit Native(MenuItem &owner);
  ~Native();
  // The action that stands for the item in a menu, or for a title in a bar.
  QAction *Action();
  // The drop-down a title or submenu opens; made when it gets children.
  QMenu *Menu();
  void AddChild(MenuItem &child);
  void Sync();

  MenuItem &owner;
  QAction *action = nullptr;
  QMenu *menu = nullptr;
  // For a bar: the native bars of the open windows that show it.
  std::vector<QPointer<QMenuBar>> bars;
};

// Builds a native bar that shows every title of `bar`, for one window.
QMenuBar *RealizeMenuBar(MenuBar &bar, QWidget *parent);

// The framework's handling of a chosen item; lives with the application.
void DispatchMenuCommand(MenuItem &item);

} // namespace fw
