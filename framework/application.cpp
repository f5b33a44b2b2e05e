#include "application.h"

#include "menu_native.h"
#include "runtime.h"
#include "window.h"
#include "window_native.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

#include <string_view>

namespace fw {
namespace {

BundleInfo g_bundle;
std::shared_ptr<Application> g_app;

// The window whose bar the command came from: the active window when it
// shows that bar, else the newest live window that does.
std::shared_ptr<Window> WindowShowing(const MenuItem &item) {
  const MenuItem *root = &item;
  while (root->Parent()) root = root->Parent();
  if (Window *active = WindowOfWidget(QApplication::activeWindow()))
    if (active->IsOpen() && active->GetMenuBar().get() == root) return active->shared_from_this();
  auto live = LiveWindows();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if ((*it)->GetMenuBar().get() == root) return *it;
  return nullptr;
}

// The editing commands of the Edit menu act on the focused text, as the
// platform's own do.
bool PlatformEditCommand(const std::string &name) {
  static const std::pair<const char *, const char *> kEdit[] = {
      {"EditUndo", "undo"},   {"EditCut", "cut"},   {"EditCopy", "copy"},
      {"EditPaste", "paste"}, {"EditClear", "del"}, {"EditSelectAll", "selectAll"},
  };
  for (const auto &[item, slot] : kEdit) {
    if (name != item) continue;
    QWidget *focus = QApplication::focusWidget();
    if (!focus) return true;
    if (std::string_view(slot) == "del") {
      // The text widgets have no slot that deletes; the Delete key does it
      // (the selection, or the character after the cursor), undoably.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
      QApplication::sendEvent(focus, &press);
      QApplication::sendEvent(focus, &release);
    } else {
      QMetaObject::invokeMethod(focus, slot);
    }
    return true;
  }
  return false;
}

} // namespace

void SetBundleInfo(const BundleInfo &info) { g_bundle = info; }

void Application::_AddMenuHandler(const std::string &name, MenuHandler handler) {
  handlers_[name] = std::move(handler);
}

bool Application::HandleMenuCommand(const std::string &name) {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) return false;
  bool handled = false;
  MenuHandler handler = it->second;
  Dispatch([&] { handled = handler(); });
  return handled;
}

std::string Application::LongVersion() const { return g_bundle.longVersion; }
std::string Application::ShortVersion() const { return g_bundle.shortVersion; }
int Application::MajorVersion() const { return g_bundle.major; }
int Application::MinorVersion() const { return g_bundle.minor; }
int Application::BugVersion() const { return g_bundle.bug; }

void Application::Quit() {
  CloseEveryWindow();
  for (const auto &w : LiveWindows())
    if (w->IsOpen()) return; // a window in the middle of a long loop closes later
  RuntimeApplicationQuit(0);
}

void RuntimeRegisterAppObject(const std::shared_ptr<Application> &app) { g_app = app; }
std::shared_ptr<Application> getAppObject() { return g_app; }

void RunFrameworkInitialization(void (*defaultWindow)()) {
  if (auto app = g_app) Dispatch([&] { app->Event_Open(); });
  if (defaultWindow) Dispatch([&] { defaultWindow(); });
}

void DispatchMenuCommand(MenuItem &item) {
  auto keep = item.shared_from_this();
  const std::string name = item.Name();
  if (auto window = WindowShowing(item))
    if (window->HandleMenuCommand(name)) return;
  if (auto app = g_app)
    if (app->HasMenuHandler(name)) {
      app->HandleMenuCommand(name);
      return;
    }
  if (dynamic_cast<QuitMenuItem *>(&item)) {
    Application::Quit();
    return;
  }
  PlatformEditCommand(name);
}

} // namespace fw
