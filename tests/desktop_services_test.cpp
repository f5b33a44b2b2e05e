// The message box, the question dialog, the URL handler and the date, as
// the program reaches them through the desktop.
#include "fake_desktop.h"

#include "framework/date.h"
#include "framework/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(MessageDialog, ShowModalReturnsTheButtonTheDesktopReports) {
  FakeDesktop desktop;
  for (int answer : {fw::MessageDialogSpec::kAction, fw::MessageDialogSpec::kCancel, fw::MessageDialogSpec::kAlternate}) {
    desktop.answerDialog = [answer](const fw::MessageDialogSpec &) { return answer; };
    fw::MessageDialog d;
    const fw::MessageDialogButton *pressed = d.ShowModal();
    const fw::MessageDialogButton *expected = answer == fw::MessageDialogSpec::kAction   ? &d.ActionButton
                                              : answer == fw::MessageDialogSpec::kCancel ? &d.CancelButton
                                                                                         : &d.AlternateActionButton;
    EXPECT_EQ(pressed, expected) << answer;
  }
}

TEST(GlobalShowURL, HandsEveryAddressToTheDesktopAsItStands) {
  FakeDesktop desktop;
  fw::GlobalShowURL("http://www.example.org");
  fw::GlobalShowURL("");
  EXPECT_EQ(desktop.urls, (std::vector<std::string>{"http://www.example.org", ""}));
  // The real desktop opens nothing for the empty address (and must not fail).
  fw::RealDesktop().ShowURL("");
}

// Runs `inspect` on the first modal message box the real desktop shows;
// closes any box still up after a few seconds so no test can hang.
void OnModalBox(const std::function<void(QMessageBox &)> &inspect) {
  auto *poll = new QTimer(qApp);
  auto *deadline = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, inspect] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
      poll->deleteLater();
      deadline->deleteLater();
      inspect(*box);
    }
  });
  QObject::connect(deadline, &QTimer::timeout, deadline, [poll, deadline] {
    ADD_FAILURE() << "no message box came up";
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) box->reject();
    poll->deleteLater();
    deadline->deleteLater();
  });
  poll->start(10);
  deadline->setSingleShot(true);
  deadline->start(5000);
}

QLabel *LabelShowing(QMessageBox &box, const QString &text) {
  for (QLabel *l : box.findChildren<QLabel *>())
    if (l->text() == text) return l;
  return nullptr;
}

TEST(RealDesktop, QuestionDialogShowsEveryTextAsPlainText) {
  fw::MessageDialogSpec request;
  request.Title = "New version available!";
  request.Message = "Version <b>9</b> is now available.";
  request.Explanation = "<a href=\"http://x\">click</a> &amp; <i>more</i>";
  request.CancelButton.Visible = true;
  request.AlternateActionButton = {"Go to Website", true};
  request.Icon = fw::MessageDialogSpec::kIconQuestion;

  bool inspected = false;
  OnModalBox([&](QMessageBox &box) {
    inspected = true;
    EXPECT_EQ(box.windowTitle(), QString::fromStdString(request.Title));
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    QLabel *message = LabelShowing(box, QString::fromStdString(request.Message));
    QLabel *explanation = LabelShowing(box, QString::fromStdString(request.Explanation));
    ASSERT_TRUE(message && explanation);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(explanation->textFormat(), Qt::PlainText);
    QStringList captions;
    QAbstractButton *alternate = nullptr;
    for (QAbstractButton *b : box.buttons()) {
      captions << b->text();
      if (b->text() == QLatin1String("Go to Website")) alternate = b;
    }
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Cancel", "Go to Website", "OK"}));
    ASSERT_TRUE(alternate);
    alternate->click();
  });
  EXPECT_EQ(fw::RealDesktop().ShowMessageDialog(request), fw::MessageDialogSpec::kAlternate);
  EXPECT_TRUE(inspected);
}

TEST(RealDesktop, EscapeInTheQuestionDialogIsItsCancelButton) {
  fw::MessageDialogSpec request;
  request.Message = "Go on?";
  request.CancelButton.Visible = true;
  OnModalBox([](QMessageBox &box) { box.reject(); });
  EXPECT_EQ(fw::RealDesktop().ShowMessageDialog(request), fw::MessageDialogSpec::kCancel);
}

TEST(RealDesktop, MessageBoxShowsItsTextAsPlainText) {
  const QString text = QStringLiteral("<b>not bold</b>");
  bool inspected = false;
  OnModalBox([&](QMessageBox &box) {
    inspected = true;
    QLabel *label = LabelShowing(box, text);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    box.accept();
  });
  fw::RealDesktop().MessageBox(text.toStdString());
  EXPECT_TRUE(inspected);
}

TEST(RealDesktop, AMessageBoxJustAfterTheActiveWindowClosedStandsOnItsOwn) {
  // A window closed as soon as it showed: the window system reports it
  // active after it has gone, and it is let go of, so its widget is
  // deleted at the next turn of the event loop, which is the box's own.
  auto *closed = new QWidget;
  closed->show();
  closed->hide();
  QCoreApplication::processEvents();
  closed->deleteLater();
  bool inspected = false;
  OnModalBox([&](QMessageBox &box) {
    inspected = true;
    EXPECT_EQ(box.parentWidget(), nullptr);
    box.accept();
  });
  fw::RealDesktop().MessageBox("after the close");
  EXPECT_TRUE(inspected);
}

TEST(Date, ShortFormsAreThePlatformsOfTheSameMoment) {
  const qint64 moment = QDateTime(QDate(2024, 3, 9), QTime(17, 5)).toMSecsSinceEpoch();
  const fw::Date d(moment);
  const QLocale locale = QLocale::system();
  EXPECT_EQ(d.ShortTime(), locale.toString(QTime(17, 5), QLocale::ShortFormat).toStdString());
  EXPECT_EQ(d.ShortDate(), locale.toString(QDate(2024, 3, 9), QLocale::ShortFormat).toStdString());
  const qint64 before = QDateTime::currentMSecsSinceEpoch();
  const fw::Date now;
  EXPECT_GE(now.MSecsSinceEpoch(), before);
  EXPECT_LE(now.MSecsSinceEpoch(), QDateTime::currentMSecsSinceEpoch());
}

} // namespace
