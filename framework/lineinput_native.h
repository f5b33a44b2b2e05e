#pragma once
// Qt side of the one-line text inputs (text fields and the edit part of
// combo boxes); only framework sources see this.

#include <QValidator>

namespace fw {

// Keeps an input's text on one line and within its character limit however
// the text arrives: typed, pasted, dropped or set by the program. Line
// breaks become blanks; a limit counts characters (code points), not
// UTF-16 units, so an emoji is never cut in half. Over the limit, the
// characters just before the cursor go (what was inserted last), as a
// native length limit drops the end of a paste.
class LineInputValidator : public QValidator {
public:
  explicit LineInputValidator(QObject *parent) : QValidator(parent) {}
  // 0 or less: no limit.
  void SetLimit(int characters) { limit_ = characters; }
  int Limit() const { return limit_; }
  State validate(QString &input, int &pos) const override;

  // text as the input holds it once set: a program's text is cut at its end.
  QString Fixed(const QString &text) const;

private:
  void Fix(QString &input, int &pos) const;

  int limit_ = 0;
  // The text the input holds, as last accepted here.
  mutable QString accepted_;
};

} // namespace fw
