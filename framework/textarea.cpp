/*
 * Wraps a Qt plain-text editor as the program's text area, and lays its text out for printing. The
 * area keeps paragraphs joined by LF inside Qt but hands them out separated by CR. Selection
 * offsets are converted between Qt's UTF-16 positions and the program's character counts through
 * CharsBefore and Utf16Of. StyledTextPrinter wraps the text into lines once, when it is built,
 * measuring on a 72-per-inch image. DrawBlock then uses those lines up in order, keeping its place
 * in next_ from one call to the next.
 */
#include "textarea.h"

#include "controls_native.h"
#include "graphics.h"
#include "painter_graphics_native.h"
#include "qt_convert_native.h"

#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

namespace fw {
namespace {

QTextEdit *Edit(const Control &c) { return static_cast<QTextEdit *>(WidgetOf(c)); }

// Qt counts positions in UTF-16 units; the program counts characters.
int CharsBefore(const QString &text, int utf16) { return int(text.left(utf16).toUcs4().size()); }
int Utf16Of(const QString &text, int chars) {
  int pos = 0;
  // Steps one character at a time, taking two units for a surrogate pair; for "a😀b" and chars 2,
  // pos goes 0, 1, 3. It stops at the text's end, so a count past the end gives the text's length.
  for (int n = 0; n < chars && pos < text.size(); ++n) pos += text.at(pos).isHighSurrogate() ? 2 : 1;
  return qMin(pos, int(text.size()));
}

} // namespace

// ---- TextArea ------------------------------------------------------------

TextArea::TextArea() {
  auto *e = new QTextEdit();
  // Whatever text arrives is shown as the characters it is.
  e->setAcceptRichText(false);
  e->setLineWrapMode(QTextEdit::WidgetWidth);
  native().widget = e;
}

std::string TextArea::Text() const {
  QString t = Edit(*this)->toPlainText();
  // Qt separates paragraphs with LF, and the program's texts use CR, so "a\nb" comes back as
  // "a\rb".
  t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  return t.toStdString();
}

void TextArea::SetText(const std::string &text) {
  Edit(*this)->setPlainText(Paragraphs(ToQt(text)).join(QLatin1Char('\n')));
  // Runs after the new text is in, so the spacing covers its paragraphs too.
  ApplyLineSpacing();
}

bool TextArea::ReadOnly() const { return Edit(*this)->isReadOnly(); }

int TextArea::SelStart() const {
  QTextEdit *e = Edit(*this);
  // selectionStart is in UTF-16 units; CharsBefore counts the characters before it, so a caret
  // just after "😀" reports 1, not 2.
  return CharsBefore(e->toPlainText(), e->textCursor().selectionStart());
}

int TextArea::SelLength() const {
  QTextEdit *e = Edit(*this);
  const QTextCursor c = e->textCursor();
  const QString t = e->toPlainText();
  // Both ends are converted on their own, since a surrogate pair inside the selection is two
  // UTF-16 units but one character.
  return CharsBefore(t, c.selectionEnd()) - CharsBefore(t, c.selectionStart());
}

void TextArea::SetSelStart(int start) {
  QTextEdit *e = Edit(*this);
  QTextCursor c = e->textCursor();
  // A negative start is clamped to 0; moving without KeepAnchor collapses any selection to a caret
  // there.
  c.setPosition(Utf16Of(e->toPlainText(), qMax(0, start)));
  e->setTextCursor(c);
}

void TextArea::SetSelLength(int length) {
  QTextEdit *e = Edit(*this);
  const QString t = e->toPlainText();
  QTextCursor c = e->textCursor();
  // The anchor goes back to the selection's start and the end moves length characters on: start 2
  // and length 3 select the third to fifth characters.
  const int start = c.selectionStart();
  c.setPosition(start);
  c.setPosition(Utf16Of(t, CharsBefore(t, start) + qMax(0, length)), QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}

void TextArea::SetLineSpacing(double spacing) {
  // Zero or negative spacing falls back to single spacing.
  lineSpacing_ = spacing > 0 ? spacing : 1.0;
  ApplyLineSpacing();
}

void TextArea::ApplyLineSpacing() {
  QTextEdit *e = Edit(*this);
  QTextCursor all(e->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat f;
  // ProportionalHeight takes a percentage, so 1.5 becomes 150.
  f.setLineHeight(lineSpacing_ * 100, QTextBlockFormat::ProportionalHeight);
  all.mergeBlockFormat(f);
  // Spacing is no change to the text itself.
  e->document()->setModified(false);
}

std::unique_ptr<StyledTextPrinter> TextArea::styledTextPrinter(Graphics &g, double width) const {
  return std::make_unique<StyledTextPrinter>(g, Text(), width);
}

bool TextArea::SetOwnProperty(const Property &p) {
  QTextEdit *e = Edit(*this);
  const std::string &n = p.name;
  if (n == "Text") SetText(p.AsString());
  else if (n == "ReadOnly") e->setReadOnly(p.AsBool());
  else if (n == "Border") e->setFrameShape(p.AsBool() ? QFrame::StyledPanel : QFrame::NoFrame);
  else if (n == "ScrollbarVertical")
    e->setVerticalScrollBarPolicy(p.AsBool() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  else if (n == "ScrollbarHorizontal") {
    // Without a horizontal bar the lines wrap at the box's width.
    e->setHorizontalScrollBarPolicy(p.AsBool() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The horizontal bar only has work to do when lines are not wrapped, so wrapping goes off
    // whenever the bar is asked for.
    e->setLineWrapMode(p.AsBool() ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  } else if (n == "AcceptTabs") e->setTabChangesFocus(!p.AsBool());
  else if (n == "Alignment") {
    e->setAlignment(ToQtAlignment(p.AsInt()));
  } else if (n == "TextColor" || n == "BackColor") {
    QPalette pal = e->palette();
    pal.setColor(n == "TextColor" ? QPalette::Text : QPalette::Base, ToQColor(p.AsColor()));
    e->setPalette(pal);
  } else if (n == "Multiline" || n == "Styled" || n == "UseFocusRing" || n == "HideSelection" || n == "LimitText" ||
             n == "Format" || n == "Mask" || n == "AutomaticallyCheckSpelling") {
    // The text is always plain and multi-line here. No length limit is
    // kept: the program's one text area is read-only. The rest has
    // nothing to select on this platform.
  } else return false;
  // Names not matched above return false, telling the caller this control did not take the
  // property.
  return true;
}

// ---- StyledTextPrinter ---------------------------------------------------

StyledTextPrinter::StyledTextPrinter(Graphics &g, const std::string &text, double width) : g_(g) {
  // Lay out in points: on a 72-per-inch surface a point is a pixel.
  QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  SetPointsArePixels(device);
  const QFont font(PainterGraphics::ResolveFont(g.TextFont(), g.TextSize(), g.Bold()), &device);
  const QFontMetricsF fm(font, &device);
  lineHeight_ = fm.lineSpacing();
  ascent_ = fm.ascent();
  // With an empty text, lines_ stays empty and Eof is true at once; the metrics are set first so
  // LineHeight still answers.
  if (text.empty()) return;

  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString &paragraph : Paragraphs(ToQt(text))) {
    // An empty paragraph yields no layout line, so an empty entry keeps its blank row.
    if (paragraph.isEmpty()) {
      lines_.emplace_back();
      continue;
    }
    QTextLayout layout(paragraph, font, &device);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // A word wider than width is split anywhere; the blanks left at a wrap are chopped below so
      // they are not drawn.
      line.setLineWidth(width);
      QString piece = paragraph.mid(line.textStart(), line.textLength());
      while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
      lines_.push_back(piece.toStdString());
    }
    layout.endLayout();
  }
}

void StyledTextPrinter::DrawBlock(double x, double y, double height) {
  double used = 0;
  while (!Eof()) {
    // The used > 0 test lets the first line through even when it is taller than height: with
    // height 10 and lineHeight 12, one line is drawn and used becomes 12.
    if (used > 0 && used + lineHeight_ > height) break;
    const std::string &line = lines_[next_++];
    // The baseline is the line's top plus the ascent; an empty line only moves down.
    if (!line.empty()) g_.DrawString(line, x, y + used + ascent_, 0, false);
    used += lineHeight_;
  }
}

} // namespace fw
