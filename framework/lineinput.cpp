#include "lineinput_native.h"

#include "qt_convert_native.h"
#include "text.h"

#include <algorithm>

namespace fw {
namespace {

bool HasLineBreak(const QString &s) {
  for (QChar c : s)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      return true;
  return false;
}

QString OneLine(const QString &s) { return ToQt(StringOneLine(s.toStdString())); }

qsizetype CodePoints(const QString &s) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < s.size(); ++i, ++n)
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
  return n;
}

// The UTF-16 length of the character that ends just before `at`.
qsizetype UnitsBefore(const QString &s, qsizetype at) {
  return at >= 2 && s[at - 1].isLowSurrogate() && s[at - 2].isHighSurrogate() ? 2 : 1;
}

} // namespace

void LineInputValidator::Fix(QString &input, int &pos) const {
  if (HasLineBreak(input)) {
    // A CR LF pair that the cursor splits still becomes one blank, and the
    // cursor stays behind it.
    const qsizetype before = OneLine(input.left(pos)).size();
    input = OneLine(input);
    pos = int(std::min(before, input.size()));
  }
  if (limit_ <= 0) return;
  for (qsizetype excess = CodePoints(input) - limit_; excess > 0; --excess) {
    if (pos > 0) {
      const qsizetype n = UnitsBefore(input, pos);
      input.remove(pos - n, n);
      pos -= int(n);
    } else {
      input.chop(UnitsBefore(input, input.size()));
    }
  }
}

QValidator::State LineInputValidator::validate(QString &input, int &pos) const {
  QString fixed = input;
  int fixedPos = pos;
  Fix(fixed, fixedPos);
  // Typing or pasting into a full field keeps nothing of the edit. Refused,
  // the edit is taken back by the input itself and its undo steps stay; a
  // corrected text handed back is set anew, which forgets them.
  if (fixed == accepted_ && input != accepted_ && !HasLineBreak(input)) return Invalid;
  input = fixed;
  pos = fixedPos;
  accepted_ = fixed;
  return Acceptable;
}

QString LineInputValidator::Fixed(const QString &text) const {
  QString fixed = text;
  int pos = int(fixed.size());
  Fix(fixed, pos);
  return fixed;
}

} // namespace fw
