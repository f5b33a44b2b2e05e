#pragma once
// Qt side of a window; only framework sources see this.

#include "window.h"

#include <QEventLoop>
#include <QMainWindow>
#include <QPointer>

namespace fw {

class NativeWindowWidget : public QMainWindow {
public:
  explicit NativeWindowWidget(Window *owner) : owner_(owner) {}
  void Detach() { owner_ = nullptr; }
  Window *Owner() const { return owner_; }
  // A window manager puts its frame around a window only after the window
  // is shown, and the frame makes the window larger: checks the place once
  // more when it has come.
  void KeepOnScreenOnceFramed() { awaitingFrame_ = true; }

protected:
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  Window *owner_;
  bool awaitingFrame_ = false;
};

struct Window::Native {
  QPointer<NativeWindowWidget> widget;
  QWidget *client = nullptr;
  QPointer<QEventLoop> modalLoop;
  int minWidth = 0, minHeight = 0, maxWidth = 32000, maxHeight = 32000;
  bool closeButton = true, minimizeButton = true, maximizeButton = true;
  bool dialogFrame = false;
  // The position was set while hidden; check it when the window shows.
  bool keepOnScreen = false;
};

// The program's window behind a native widget, or null.
Window *WindowOfWidget(QWidget *widget);

// Closes every live window, newest first, each with its Close event.
void CloseEveryWindow();
// Lets go of every live window at once, without Close events: the run is
// over and Qt is about to go.
void ReleaseEveryWindow();

} // namespace fw
