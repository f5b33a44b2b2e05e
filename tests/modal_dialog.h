#pragma once
// Looking at the real modal dialogs of the desktop while they are up: the
// first one that comes up is handed to a check, which ends it. One the
// check left up, or none coming up within a few seconds, is closed, so no
// test can hang.

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

inline void OnModalDialog(const std::function<void(QDialog &)> &inspect) {
  auto *poll = new QTimer(qApp);
  auto *deadline = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, inspect] {
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
      poll->deleteLater();
      deadline->deleteLater();
      inspect(*dialog);
      // A check that stopped half-way has not ended the dialog.
      if (dialog->isVisible()) dialog->reject();
    }
  });
  QObject::connect(deadline, &QTimer::timeout, deadline, [poll, deadline] {
    ADD_FAILURE() << "no dialog came up";
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) dialog->reject();
    poll->deleteLater();
    deadline->deleteLater();
  });
  poll->start(10);
  deadline->setSingleShot(true);
  deadline->start(5000);
}

// The text box of the question dialog holding its message ("message") or
// its explanation ("explanation"); null when there is none.
inline QPlainTextEdit *DialogText(QDialog &dialog, const char *which) {
  return dialog.findChild<QPlainTextEdit *>(QString::fromLatin1(which));
}

// The dialog, frame and all, lies on its screen's free area, and every
// button is shown whole inside it.
inline void ExpectOnScreenWithButtonsInView(QDialog &dialog) {
  const QRect screen = dialog.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
      << "frame " << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " at "
      << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << "; screen " << screen.width() << "x"
      << screen.height();
  const auto buttons = dialog.findChildren<QPushButton *>();
  EXPECT_FALSE(buttons.isEmpty());
  for (QPushButton *b : buttons) {
    EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
    const QRect inDialog(b->mapTo(&dialog, QPoint(0, 0)), b->size());
    EXPECT_TRUE(dialog.rect().contains(inDialog)) << b->text().toStdString();
  }
}
