// The message box, the question dialog, the URL handler and the date, as
// the program reaches them through the desktop.
#include "fake_desktop.h"
#include "modal_dialog.h"
#include "upgrade_question.h"

#include "framework/date.h"
#include "framework/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each of the three answers the fake desktop can give must map to the matching button member of
// the same dialog, compared by address.
TEST(MessageDialog, ShowModalReturnsTheButtonTheDesktopReports) {
  FakeDesktop desktop;
  for (int answer :
       {fw::MessageDialogSpec::kAction, fw::MessageDialogSpec::kCancel, fw::MessageDialogSpec::kAlternate}) {
    // The lambda is replaced on each pass, so ShowModal receives exactly this pass's answer.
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
  // The empty address is passed on too; the fake records both calls in order.
  fw::GlobalShowURL("");
  EXPECT_EQ(desktop.urls, (std::vector<std::string>{"http://www.example.org", ""}));
  // The real desktop opens nothing for the empty address (and must not fail).
  fw::RealDesktop().ShowURL("");
}

// Runs inspect on the next modal dialog and fails when that dialog is not a QMessageBox.
// ASSERT_TRUE returns only from the inner lambda, so in that case inspect is skipped.
void OnModalBox(const std::function<void(QMessageBox &)> &inspect) {
  OnModalDialog([inspect](QDialog &dialog) {
    auto *box = qobject_cast<QMessageBox *>(&dialog);
    ASSERT_TRUE(box) << "not a message box";
    inspect(*box);
  });
}

// Returns the first label whose text equals text exactly, or null when there is none.
QLabel *LabelShowing(QMessageBox &box, const QString &text) {
  for (QLabel *l : box.findChildren<QLabel *>())
    if (l->text() == text) return l;
  return nullptr;
}

TEST(RealDesktop, QuestionDialogShowsEveryTextAsPlainText) {
  // Both texts carry tags and an entity, so any rich-text rendering would change the shown text
  // and fail the comparisons below.
  const fw::MessageDialogSpec request =
      UpgradeQuestion("Version <b>9</b> is now available.", "<a href=\"http://x\">click</a> &amp; <i>more</i>");

  // Set inside the callback, so the test fails if no dialog was ever shown.
  bool inspected = false;
  OnModalDialog([&](QDialog &dialog) {
    inspected = true;
    EXPECT_EQ(dialog.windowTitle(), QString::fromStdString(request.Title));
    // Plain-text boxes: the markup shows as the characters it is.
    QPlainTextEdit *message = DialogText(dialog, "message");
    QPlainTextEdit *explanation = DialogText(dialog, "explanation");
    ASSERT_TRUE(message && explanation);
    EXPECT_EQ(message->toPlainText(), QString::fromStdString(request.Message));
    EXPECT_EQ(explanation->toPlainText(), QString::fromStdString(request.Explanation));
    EXPECT_TRUE(message->isReadOnly() && explanation->isReadOnly());
    // Short texts need no scrolling.
    EXPECT_EQ(message->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(explanation->verticalScrollBar()->maximum(), 0);
    QStringList captions;
    QPushButton *alternate = nullptr;
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
      captions << b->text();
      // The alternate button is found by its caption. OK must be the default button, so Enter
      // chooses it.
      if (b->text() == QLatin1String("Go to Website")) alternate = b;
      if (b->text() == QLatin1String("OK")) {
        EXPECT_TRUE(b->isDefault());
      }
    }
    // Sorted, so the comparison holds whatever order findChildren returns the buttons in.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Cancel", "Go to Website", "OK"}));
    ASSERT_TRUE(alternate);
    // Clicking it ends the modal dialog, so ShowMessageDialog must return kAlternate.
    alternate->click();
  });
  EXPECT_EQ(fw::RealDesktop().ShowMessageDialog(request), fw::MessageDialogSpec::kAlternate);
  EXPECT_TRUE(inspected);
}

TEST(RealDesktop, EscapeInTheQuestionDialogIsItsCancelButton) {
  fw::MessageDialogSpec request;
  request.Message = "Go on?";
  request.CancelButton.Visible = true;
  // A QDialog's Escape key calls reject, so rejecting the dialog here stands for pressing Escape.
  OnModalDialog([](QDialog &dialog) { dialog.reject(); });
  EXPECT_EQ(fw::RealDesktop().ShowMessageDialog(request), fw::MessageDialogSpec::kCancel);
}

// One long-explanation case: a name for the test output, the text size in bytes, and whether the
// text is broken into lines.
struct LongTextCase {
  const char *name;
  size_t bytes;
  bool lineEnds;
};
// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const LongTextCase &c, std::ostream *os) { *os << c.name; }

class QuestionDialogOnTheScreen : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(QuestionDialogOnTheScreen, ALongExplanationScrollsWholeInsideTheDialog) {
  const fw::MessageDialogSpec request =
      UpgradeQuestion("Version 2.0.0 is now available.", LongText(GetParam().bytes, GetParam().lineEnds));

  bool inspected = false;
  OnModalDialog([&](QDialog &dialog) {
    inspected = true;
    ExpectOnScreenWithButtonsInView(dialog);
    QPlainTextEdit *explanation = DialogText(dialog, "explanation");
    ASSERT_TRUE(explanation);
    // EXPECT_TRUE with == is used so that a failure on a megabyte of text prints only the message,
    // not both texts.
    EXPECT_TRUE(explanation->toPlainText() == QString::fromStdString(request.Explanation)) << "not the whole text";
    // A positive maximum means the explanation scrolls within its box. The short message, checked
    // next, must still need no scrolling.
    EXPECT_GT(explanation->verticalScrollBar()->maximum(), 0) << "it does not scroll";
    EXPECT_EQ(DialogText(dialog, "message")->verticalScrollBar()->maximum(), 0);
    dialog.reject();
  });
  EXPECT_EQ(fw::RealDesktop().ShowMessageDialog(request), fw::MessageDialogSpec::kCancel);
  EXPECT_TRUE(inspected);
}

// The three sizes are 30,000 bytes of lines, 1 MiB of lines, and 1 MiB with no line end. The last
// argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Explanations, QuestionDialogOnTheScreen,
                         ::testing::Values(LongTextCase{"Lines30KB", 30 * 1000, true},
                                           LongTextCase{"Lines1MiB", 1 << 20, true},
                                           LongTextCase{"OneParagraph1MiB", 1 << 20, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RealDesktop, MessageBoxShowsItsTextAsPlainText) {
  const QString text = QStringLiteral("<b>not bold</b>");
  bool inspected = false;
  OnModalBox([&](QMessageBox &box) {
    inspected = true;
    QLabel *label = LabelShowing(box, text);
    ASSERT_TRUE(label);
    // In Qt's automatic format the label would render the tags as bold; plain text shows them as
    // characters.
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
  // The widget is shown and hidden but kept alive, so the window system can still report it active
  // when the box opens.
  closed->show();
  closed->hide();
  // Processes the show and hide before the widget is scheduled for deletion.
  QCoreApplication::processEvents();
  closed->deleteLater();
  bool inspected = false;
  OnModalBox([&](QMessageBox &box) {
    inspected = true;
    // The box must have no parent, so it does not hang on the widget that is about to be deleted.
    EXPECT_EQ(box.parentWidget(), nullptr);
    box.accept();
  });
  fw::RealDesktop().MessageBox("after the close");
  EXPECT_TRUE(inspected);
}

TEST(Date, ANewDateIsTheMomentItWasMade) {
  // The bounds are taken on each side of the construction, so the date's moment must lie between
  // them.
  const qint64 before = QDateTime::currentMSecsSinceEpoch();
  const fw::Date now;
  EXPECT_GE(now.MSecsSinceEpoch(), before);
  EXPECT_LE(now.MSecsSinceEpoch(), QDateTime::currentMSecsSinceEpoch());
}

} // namespace
