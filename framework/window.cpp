#include "menu_native.h"
#include "window_native.h"

#include "controls.h"
#include "controls_native.h"
#include "qt_convert_native.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace fw {
namespace {

// Never destroyed: when the process ends in the midst of the run (exit()
// from Qt once the display is gone), windows are still in it, and taking
// them down then would reach widgets whose platform is gone. The normal
// road empties it in ReleaseEveryWindow.
std::vector<std::shared_ptr<Window>> &Registry() {
  static auto *live = new std::vector<std::shared_ptr<Window>>;
  return *live;
}

int g_busy = 0;
std::vector<std::weak_ptr<Window>> g_pendingCloses;

void Unregister(Window *w) {
  auto &live = Registry();
  live.erase(std::remove_if(live.begin(), live.end(), [w](const auto &p) { return p.get() == w; }), live.end());
}

PushButton *ButtonWhere(const Window &w, bool (PushButton::*flag)() const) {
  for (Control *c : w.Controls())
    if (auto *b = dynamic_cast<PushButton *>(c); b && (b->*flag)() && b->Enabled() && b->Visible()) return b;
  return nullptr;
}

// Positions beyond this are off any screen there is; keeping them smaller
// keeps the geometry arithmetic far from overflow.
int FarCoordinate(int v) { return std::clamp(v, -1000000, 1000000); }

int64_t Area(const QRect &r) { return r.isEmpty() ? 0 : int64_t(r.width()) * r.height(); }

int64_t DistanceSquared(const QRect &screen, QPoint p) {
  const int64_t dx = p.x() < screen.left() ? screen.left() - p.x() : std::max(0, p.x() - screen.right());
  const int64_t dy = p.y() < screen.top() ? screen.top() - p.y() : std::max(0, p.y() - screen.bottom());
  return dx * dx + dy * dy;
}

// A window wholly on some screen stays where it is. Otherwise it moves, as
// little as it can, onto the screen it overlaps most, or, overlapping none,
// onto the nearest one.
void KeepOnScreen(QWidget *w) {
  const QRect frame = w->frameGeometry();
  const QList<QScreen *> screens = QGuiApplication::screens();
  QRect best;
  int64_t bestOverlap = 0, bestDistance = -1;
  for (QScreen *screen : screens) {
    const QRect area = screen->availableGeometry();
    if (area.contains(frame)) return;
    const int64_t overlap = Area(area.intersected(frame));
    const int64_t distance = DistanceSquared(area, frame.center());
    if (overlap > bestOverlap || (bestOverlap == 0 && (bestDistance < 0 || distance < bestDistance))) {
      best = area;
      bestOverlap = std::max(bestOverlap, overlap);
      bestDistance = distance;
    }
  }
  if (best.isEmpty()) return;
  const int x = std::clamp(frame.x(), best.left(), std::max(best.left(), best.right() + 1 - frame.width()));
  const int y = std::clamp(frame.y(), best.top(), std::max(best.top(), best.bottom() + 1 - frame.height()));
  w->move(x, y);
}

} // namespace

void NativeWindowWidget::closeEvent(QCloseEvent *event) {
  if (owner_) owner_->HandleCloseRequest();
  if (owner_ && owner_->IsOpen()) {
    event->ignore();
  } else {
    event->accept();
  }
}

void NativeWindowWidget::keyPressEvent(QKeyEvent *event) {
  // The default and cancel buttons answer Return and Escape, as in a dialog.
  if (owner_ && event->modifiers() == Qt::NoModifier) {
    PushButton *button = nullptr;
    if (event->key() == Qt::Key_Escape) button = ButtonWhere(*owner_, &PushButton::Cancel);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      button = ButtonWhere(*owner_, &PushButton::Default);
    if (button) {
      button->Push();
      return;
    }
  }
  QMainWindow::keyPressEvent(event);
}

void NativeWindowWidget::moveEvent(QMoveEvent *event) {
  QMainWindow::moveEvent(event);
  // The window manager moves the window into the frame it has made for it;
  // moves before that have no frame yet.
  if (!awaitingFrame_ || frameGeometry() == geometry()) return;
  awaitingFrame_ = false;
  // Moved again once the window system is done with this move.
  QTimer::singleShot(0, this, [this] { KeepOnScreen(this); });
}

void NativeWindowWidget::hideEvent(QHideEvent *event) {
  awaitingFrame_ = false;
  QMainWindow::hideEvent(event);
}

Window *WindowOfWidget(QWidget *widget) {
  for (QWidget *w = widget; w; w = w->parentWidget())
    if (auto *native = dynamic_cast<NativeWindowWidget *>(w)) return native->Owner();
  return nullptr;
}

Window::Window(std::string className) : className_(std::move(className)), native_(std::make_unique<Native>()) {
  native_->widget = new NativeWindowWidget(this);
  native_->widget->setAttribute(Qt::WA_DeleteOnClose, false);
  native_->client = new QWidget(native_->widget);
  native_->widget->setCentralWidget(native_->client);
}

Window::~Window() {
  if (native_->widget) {
    native_->widget->Detach();
    native_->widget->hide();
    native_->widget->deleteLater();
  }
  // Controls hold widgets that live inside the window's widget; drop ours
  // first so nothing points at them afterwards.
  controls_.clear();
}

void Window::Constructor() {
  Registry().push_back(shared_from_this());
  open_ = true;
  Layout();
  CreateControls();
  AddMenuHandlers();
  ArrangeTabOrder(*this);

  auto *w = native_->widget.data();
  Qt::WindowFlags flags = native_->dialogFrame ? Qt::Dialog : Qt::Window;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  if (native_->closeButton) flags |= Qt::WindowCloseButtonHint;
  if (native_->minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
  if (native_->maximizeButton && resizeable_) flags |= Qt::WindowMaximizeButtonHint;
  w->setWindowFlags(flags);
  if (resizeable_) {
    native_->client->setMinimumSize(native_->minWidth, native_->minHeight);
    native_->client->setMaximumSize(native_->maxWidth, native_->maxHeight);
  }
  w->adjustSize();
  if (!resizeable_) w->setFixedSize(w->sizeHint());

  // Open events: the controls' in creation order, then the window's.
  auto self = shared_from_this();
  for (Control *c : Controls()) {
    if (!open_) return;
    c->RaiseEvent("Open");
  }
  if (!open_) return;
  Dispatch([this] { Event_Open(); });
  if (open_ && visible_) Show();
}

void Window::Show() {
  if (!open_ || !native_->widget) return;
  const bool check = std::exchange(native_->keepOnScreen, false);
  if (check) KeepOnScreen(native_->widget);
  native_->widget->show();
  // Showing lays the window out and may give it a frame, which can make it
  // larger than it was when checked; or the frame comes later from the
  // window manager.
  if (check) {
    KeepOnScreen(native_->widget);
    if (native_->widget->frameGeometry() == native_->widget->geometry()) native_->widget->KeepOnScreenOnceFramed();
  }
  // The headless platform used by the tests cannot raise a window and
  // says so on every call.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) native_->widget->raise();
  native_->widget->activateWindow();
}

void Window::ShowModal() {
  if (!open_ || !native_->widget) return;
  auto self = shared_from_this();
  native_->widget->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  native_->modalLoop = &loop;
  if (open_) loop.exec();
}

void Window::Close() { HandleCloseRequest(); }

void Window::HandleCloseRequest() {
  if (!open_ || closing_) return;
  if (BusyScope::Active()) {
    g_pendingCloses.push_back(weak_from_this());
    return;
  }
  auto self = shared_from_this();
  closing_ = true;
  Dispatch([this] { Event_Close(); });
  FinishClose();
}

void Window::FinishClose() {
  open_ = false;
  if (native_->widget) {
    native_->widget->hide();
    native_->widget->setWindowModality(Qt::NonModal);
  }
  if (native_->modalLoop) native_->modalLoop->quit();
  for (const auto &c : controls_) c->OwnerClosed();
  Unregister(this);
}

int Window::Left() const { return native_->widget ? native_->widget->pos().x() : 0; }
int Window::Top() const { return native_->widget ? native_->widget->pos().y() : 0; }
int Window::Width() const { return native_->client->width(); }
int Window::Height() const { return native_->client->height(); }
std::string Window::Title() const {
  return native_->widget ? native_->widget->windowTitle().toStdString() : std::string();
}

void Window::SetLeft(int left) {
  if (!native_->widget) return;
  native_->widget->move(FarCoordinate(left), native_->widget->pos().y());
  KeepOnScreenSoon();
}

void Window::SetTop(int top) {
  if (!native_->widget) return;
  native_->widget->move(native_->widget->pos().x(), FarCoordinate(top));
  KeepOnScreenSoon();
}

// Top and Left come one at a time, and the first alone may point off every
// screen (the top of a window on a second monitor, with the left not yet
// set), so the check waits for both: until the window shows, or until the
// event loop is back for a window already shown.
void Window::KeepOnScreenSoon() {
  QWidget *w = native_->widget;
  if (!w->isVisible()) {
    native_->keepOnScreen = true;
    return;
  }
  QTimer::singleShot(0, w, [w] { KeepOnScreen(w); });
}

void Window::SetMenuBar(const std::shared_ptr<MenuBar> &bar) {
  menuBar_ = bar;
  if (bar && native_->widget) native_->widget->setMenuBar(RealizeMenuBar(*bar, native_->widget));
}

void Window::_AddMenuHandler(const std::string &name, std::function<bool()> handler) {
  menuHandlers_[name] = std::move(handler);
}

bool Window::HandleMenuCommand(const std::string &name) {
  auto it = menuHandlers_.find(name);
  if (it == menuHandlers_.end()) return false;
  auto self = shared_from_this();
  bool handled = false;
  Dispatch([&] { handled = it->second(); });
  return handled;
}

void Window::_AddControl(const std::string &name, std::unique_ptr<Control> control) {
  if (!control) throw NilObjectException("Window._AddControl given no control");
  control->Attach(*this, name);
  controls_.push_back(std::move(control));
}

Control *Window::_ControlByName(const std::string &name) const {
  for (const auto &c : controls_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

std::vector<Control *> Window::Controls() const {
  std::vector<Control *> out;
  for (const auto &c : controls_) out.push_back(c.get());
  return out;
}

void Window::SetProperty(const Property &p) {
  auto *w = native_->widget.data();
  const std::string &n = p.name;
  if (n == "Width") {
    native_->client->resize(p.AsInt(), native_->client->height());
    native_->client->setFixedWidth(p.AsInt());
  } else if (n == "Height") {
    native_->client->resize(native_->client->width(), p.AsInt());
    native_->client->setFixedHeight(p.AsInt());
  } else if (n == "MinWidth") native_->minWidth = p.AsInt();
  else if (n == "MinHeight") native_->minHeight = p.AsInt();
  else if (n == "MaxWidth") native_->maxWidth = p.AsInt();
  else if (n == "MaxHeight") native_->maxHeight = p.AsInt();
  else if (n == "Title") w->setWindowTitle(ToQt(p.AsString()));
  else if (n == "Visible") visible_ = p.AsBool();
  else if (n == "Resizeable") resizeable_ = p.AsBool();
  else if (n == "CloseButton") native_->closeButton = p.AsBool();
  else if (n == "MinimizeButton") native_->minimizeButton = p.AsBool();
  else if (n == "MaximizeButton") native_->maximizeButton = p.AsBool();
  else if (n == "Frame") native_->dialogFrame = p.AsInt() != 0;
  else if (n == "Left") SetLeft(p.AsInt());
  else if (n == "Top") SetTop(p.AsInt());
  // Placement, Composite, FullScreen, LiveResize, MenuBarVisible and
  // MacProcID have nothing to select on this platform. HasBackColor and
  // BackColor are not read: every window takes the desktop's background,
  // as each window's list asks with HasBackColor False.
}

std::shared_ptr<Window> RuntimeGetImplicitWindow(const std::string &className) {
  for (const auto &w : Registry())
    if (w->ClassName() == className && w->IsOpen()) return w;
  return nullptr;
}

std::vector<std::shared_ptr<Window>> LiveWindows() { return Registry(); }

void CloseEveryWindow() {
  // Newest first, so the main window, opened first, closes last.
  auto live = LiveWindows();
  for (auto it = live.rbegin(); it != live.rend(); ++it) (*it)->Close();
}

void ReleaseEveryWindow() {
  // The registry would otherwise keep its windows until the static
  // destructors at process exit, when their widgets can no longer be
  // taken down. A window still open here ends without its Close event.
  auto live = std::move(Registry());
  Registry().clear();
  g_pendingCloses.clear();
  for (const auto &w : live)
    if (w->IsOpen()) w->FinishClose();
}

BusyScope::BusyScope() { ++g_busy; }

BusyScope::~BusyScope() {
  if (--g_busy > 0) return;
  auto pending = std::move(g_pendingCloses);
  g_pendingCloses.clear();
  for (auto &weak : pending)
    if (auto w = weak.lock()) w->Close();
}

bool BusyScope::Active() { return g_busy > 0; }

} // namespace fw
