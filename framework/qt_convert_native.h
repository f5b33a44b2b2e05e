#pragma once
// How the program's own values read in Qt's terms: text, colours, text
// alignment, and the resolution at which a point is a pixel. Only the
// platform layer includes this.

#include "color.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>

namespace fw {

// The program's strings hold UTF-8.
inline QString ToQt(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A text's paragraphs: the program ends them with CR, LF or CR LF alike.
inline QStringList Paragraphs(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.split(QLatin1Char('\n'));
}

// The program counts alpha as clearness, Qt as opacity.
inline QColor ToQColor(Color c) { return QColor(c.red, c.green, c.blue, 255 - c.alpha); }

// A horizontal text alignment as property lists number it: 2 centred,
// 3 right, anything else (0 default, 1 left) left.
inline Qt::Alignment ToQtAlignment(int a) {
  return a == 2 ? Qt::AlignHCenter : (a == 3 ? Qt::AlignRight : Qt::AlignLeft);
}

// 72 dots per inch in Qt's dots per metre: on such a surface a point and a
// pixel are the same size.
constexpr int kDotsPerMeterAt72Dpi = 2835;
inline void SetPointsArePixels(QImage &image) {
  image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
  image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
}

} // namespace fw
