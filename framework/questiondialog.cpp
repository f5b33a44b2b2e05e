#include "questiondialog_native.h"

#include "qt_convert_native.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

QStyle::StandardPixmap PixmapFor(int icon) {
  switch (icon) {
  case MessageDialogSpec::kIconCaution: return QStyle::SP_MessageBoxWarning;
  case MessageDialogSpec::kIconStop: return QStyle::SP_MessageBoxCritical;
  case MessageDialogSpec::kIconQuestion: return QStyle::SP_MessageBoxQuestion;
  default: return QStyle::SP_MessageBoxInformation;
  }
}

// One text of the dialog. The texts may come from a server, so they are
// plain text by construction, and they may be of any length: a text box
// asks for the height its text needs, looks like a label while it gets it,
// and scrolls when the screen cannot give it that much.
class TextBox : public QPlainTextEdit {
public:
  // `tallest` is the most height the box could ever be given.
  TextBox(const QString &text, int width, int tallest, QWidget *parent) : QPlainTextEdit(parent), tallest_(tallest) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    setPalette(pal);
    setPlainText(text);
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    needed_ = NeededHeight();
    preferred_ = needed_;
  }

  int PreferredHeight() const { return preferred_; }
  void SetPreferredHeight(int height) {
    preferred_ = std::max(height, SmallestHeight());
    updateGeometry();
  }
  // A few lines and the scroll bar always have room.
  int SmallestHeight() const { return std::min(needed_, 3 * fontMetrics().lineSpacing() + Margins()); }

  QSize sizeHint() const override { return {width(), preferred_}; }
  QSize minimumSizeHint() const override { return {width(), SmallestHeight()}; }

private:
  int Margins() const { return 2 * int(std::ceil(document()->documentMargin())) + 2; }

  // The height the whole text takes at this width, counted only as far as
  // the box could ever show: a long text is not laid out to its end here.
  int NeededHeight() const {
    const int limit = tallest_;
    // The scroll bar and the cursor may take their width off the lines, so
    // the lines are measured that much narrower.
    const qreal lineWidth =
        width() - 2 * document()->documentMargin() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
    // Characters are hardly ever narrower than a pixel, so this much of a
    // paragraph fills the screen, and a longer one is measured only that
    // far. Laying out a whole long paragraph just to learn that it does not
    // fit would cost as much memory again as showing it.
    const qsizetype enough = qsizetype(limit / fontMetrics().lineSpacing() + 1) * qsizetype(std::max(lineWidth, 1.0));
    qreal height = Margins();
    for (QTextBlock b = document()->begin(); b.isValid() && height <= limit; b = b.next()) {
      QTextLayout layout(b.text().left(enough), font());
      layout.setTextOption(document()->defaultTextOption());
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid() && height <= limit; line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        height += line.height();
      }
      layout.endLayout();
    }
    return int(std::ceil(height));
  }

  int tallest_ = 0;
  int needed_ = 0;
  int preferred_ = 0;
};

} // namespace

int ExecQuestionDialog(const MessageDialogSpec &request, QWidget *parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(request.Title.empty() ? QCoreApplication::applicationName() : ToQt(request.Title));
  QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen->availableGeometry();
  QStyle *style = dialog.style();

  auto *grid = new QGridLayout(&dialog);
  int textColumn = 0;
  int iconWidth = 0;
  if (request.Icon != MessageDialogSpec::kIconNone) {
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    auto *icon = new QLabel(&dialog);
    icon->setPixmap(style->standardIcon(PixmapFor(request.Icon), nullptr, &dialog).pixmap(size, size));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    textColumn = 1;
    iconWidth = size + grid->horizontalSpacing();
  }
  const QMargins margins = grid->contentsMargins();
  // The dialog stays within the screen, with room kept for the title bar
  // and the borders the window manager adds.
  const int tallest = available.height() - 2 * style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
  const int textWidth = std::min(dialog.fontMetrics().averageCharWidth() * 60,
                                 available.width() * 3 / 4 - iconWidth - margins.left() - margins.right());

  auto *message = new TextBox(ToQt(request.Message), textWidth, tallest, &dialog);
  message->setObjectName(QStringLiteral("message"));
  grid->addWidget(message, 0, textColumn);
  TextBox *explanation = nullptr;
  if (!request.Explanation.empty()) {
    explanation = new TextBox(ToQt(request.Explanation), textWidth, tallest, &dialog);
    explanation->setObjectName(QStringLiteral("explanation"));
    grid->addWidget(explanation, 1, textColumn);
  }

  auto *buttons = new QDialogButtonBox(&dialog);
  auto add = [buttons](const MessageDialogButton &b, QDialogButtonBox::ButtonRole role) -> QPushButton * {
    return b.Visible ? buttons->addButton(ToQt(b.Caption), role) : nullptr;
  };
  QPushButton *action = add(request.ActionButton, QDialogButtonBox::AcceptRole);
  QPushButton *alternate = add(request.AlternateActionButton, QDialogButtonBox::ActionRole);
  QPushButton *cancel = add(request.CancelButton, QDialogButtonBox::RejectRole);
  grid->addWidget(buttons, 2, 0, 1, textColumn + 1);
  QAbstractButton *clicked = nullptr;
  QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton *b) {
    clicked = b;
    dialog.accept();
  });
  if (action) {
    action->setDefault(true);
    action->setFocus();
  }

  // What does not fit is taken off the explanation first, then off the
  // message, and they scroll instead, so the buttons remain in view.
  int excess = grid->sizeHint().height() - tallest;
  for (TextBox *box : {explanation, message}) {
    if (!box || excess <= 0) continue;
    const int before = box->PreferredHeight();
    box->SetPreferredHeight(before - excess);
    excess -= before - box->PreferredHeight();
  }
  grid->activate();
  dialog.setMaximumHeight(std::max(tallest, dialog.minimumSizeHint().height()));
  dialog.resize(dialog.sizeHint().boundedTo(dialog.maximumSize()));

  dialog.exec();
  if (clicked && clicked == alternate) return MessageDialogSpec::kAlternate;
  if (clicked && clicked == action) return MessageDialogSpec::kAction;
  // Escape or the close box: the cancel button's answer where there is one.
  return cancel ? MessageDialogSpec::kCancel : MessageDialogSpec::kAction;
}

} // namespace fw
