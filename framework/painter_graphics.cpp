#include "painter_graphics_native.h"

#include "picture_limits_native.h"
#include "picture_native.h"
#include "qt_convert_native.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QStringList>

#include <algorithm>

namespace fw {
namespace {

// Greedy word wrap: words are never split, so a word wider than the width
// stands alone on its line. Blanks are kept as typed, leading ones too.
QStringList WrapWords(const QString &paragraph, const QFontMetricsF &fm, double width) {
  if (fm.horizontalAdvance(paragraph) <= width) return {paragraph};
  QStringList lines;
  QString line;
  bool started = false;
  for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::KeepEmptyParts)) {
    if (!started) {
      line = word;
      started = true;
      continue;
    }
    const QString candidate = line + QLatin1Char(' ') + word;
    if (!line.trimmed().isEmpty() && !word.isEmpty() && fm.horizontalAdvance(candidate) > width) {
      lines << line;
      line = word;
    } else {
      line = candidate;
    }
  }
  lines << line;
  return lines;
}

// The classic printer fonts the program names, and the installed families
// drawn to the same metrics, so that text takes the room it was laid out for.
struct FontAlias {
  const char *name;
  const char *installed;
  QFont::StyleHint hint;
};
constexpr FontAlias kAliases[] = {
    {"Helvetica", "Nimbus Sans", QFont::SansSerif},
    {"Courier", "Nimbus Mono PS", QFont::TypeWriter},
    {"Arial", "Liberation Sans", QFont::SansSerif},
};

bool Installed(const QString &family) {
  static QHash<QString, bool> known;
  auto it = known.find(family);
  if (it == known.end()) it = known.insert(family, QFontDatabase::hasFamily(family));
  return *it;
}

} // namespace

PainterGraphics::PainterGraphics(QPaintDevice *device, std::function<bool()> nextPage, std::shared_ptr<void> owner)
    : owner_(std::move(owner)), device_(device), nextPage_(std::move(nextPage)) {
  scale_ = device_->logicalDpiX() / 72.0;
}

PainterGraphics::~PainterGraphics() { End(); }

bool PainterGraphics::Begin() {
  if (begun_) return painter_.isActive();
  begun_ = true;
  if (!painter_.begin(device_)) return false;
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  ApplyState();
  return true;
}

void PainterGraphics::End() {
  if (painter_.isActive()) painter_.end();
}

QFont PainterGraphics::ResolveFont(const std::string &name, double points, bool bold) {
  const QString wanted = ToQt(name);
  QFont f;
  QFont::StyleHint hint = QFont::SansSerif;
  QString family = wanted;
  for (const FontAlias &alias : kAliases) {
    if (wanted.compare(QLatin1String(alias.name), Qt::CaseInsensitive) != 0) continue;
    hint = alias.hint;
    if (Installed(QLatin1String(alias.installed))) family = QLatin1String(alias.installed);
    break;
  }
  if (!family.isEmpty() && family != QLatin1String("System")) f.setFamily(family);
  f.setStyleHint(hint);
  if (points > 0) f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QColor PainterGraphics::PenColor() const { return ToQColor(color_); }

void PainterGraphics::ApplyState() {
  ApplyFont();
  ApplyPen();
}

void PainterGraphics::ApplyFont() {
  if (painter_.isActive()) painter_.setFont(QFont(ResolveFont(font_, size_, bold_), device_));
}

void PainterGraphics::ApplyPen() {
  if (!painter_.isActive()) return;
  // One pen serves text and outlines alike: its colour colours the text,
  // and outlines are one point wide with square corners.
  painter_.setPen(QPen(PenColor(), scale_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter_.setBrush(Qt::NoBrush);
}

void PainterGraphics::SetTextFont(const std::string &font) {
  font_ = font;
  ApplyFont();
}

void PainterGraphics::SetTextSize(double points) {
  size_ = points;
  ApplyFont();
}

void PainterGraphics::SetBold(bool bold) {
  bold_ = bold;
  ApplyFont();
}

void PainterGraphics::SetForeColor(Color color) {
  color_ = color;
  ApplyPen();
}

QRectF PainterGraphics::Device(double x, double y, double w, double h) const {
  return QRectF(x * scale_, y * scale_, w * scale_, h * scale_);
}

void PainterGraphics::DrawString(const std::string &text, double x, double y, double wrapWidth, bool) {
  if (text.empty() || !Begin()) return;
  const QString t = ToQt(text);
  const QPointF origin(x * scale_, y * scale_);
  // Most texts are a single word on a single line: nothing to measure.
  if (!t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')) &&
      (wrapWidth <= 0 || !t.contains(QLatin1Char(' ')))) {
    painter_.drawText(origin, t);
    return;
  }
  const QFontMetricsF fm(painter_.font(), device_);
  QStringList lines;
  for (const QString &paragraph : Paragraphs(t))
    lines << (wrapWidth > 0 ? WrapWords(paragraph, fm, wrapWidth * scale_) : QStringList{paragraph});
  double baseline = origin.y();
  for (const QString &line : lines) {
    if (!line.isEmpty()) painter_.drawText(QPointF(origin.x(), baseline), line);
    baseline += fm.lineSpacing();
  }
}

double PainterGraphics::TextWidth(const std::string &text) const {
  if (text.empty()) return 0;
  // The font as the painter takes it for this device, so that the width
  // is the one DrawString lays the text out to.
  const QFontMetricsF fm(QFont(ResolveFont(font_, size_, bold_), device_), device_);
  double widest = 0;
  for (const QString &line : Paragraphs(ToQt(text))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest / scale_;
}

void PainterGraphics::DrawRect(double x, double y, double width, double height) {
  if (width <= 0 || height <= 0 || !Begin()) return;
  // The outline is one point wide and lies inside the rectangle: the pen
  // runs half a point in from each edge.
  const double t = scale_;
  const QRectF r = Device(x, y, width, height);
  if (r.width() <= 2 * t || r.height() <= 2 * t) painter_.fillRect(r, PenColor());
  else painter_.drawRect(r.adjusted(t / 2, t / 2, -t / 2, -t / 2));
}

void PainterGraphics::DrawPicture(const Picture *picture, double x, double y, double width, double height,
                                  double sourceX, double sourceY, double sourceWidth, double sourceHeight) {
  if (!picture || !Begin()) return;
  if (DrawShrunk(picture->native().image, Device(x, y, width, height),
                 QRectF(sourceX, sourceY, sourceWidth, sourceHeight)))
    return;
  // The very image object goes to the device each time, so a PDF stores a
  // picture drawn on many pages only once.
  painter_.drawImage(Device(x, y, width, height), picture->native().image,
                     QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
}

// The painter's smooth filter looks at a few source pixels per target
// pixel; shrinking a photograph to a thumbnail that way gives a speckled
// picture. A large reduction is averaged down first, over every pixel, on
// 32-bit pixels: Qt scales a one-bit or palette image in its own form,
// dithered and with soft edges made hard.
bool PainterGraphics::DrawShrunk(const QImage &image, const QRectF &target, const QRectF &source) {
  const QSize shrunk = target.size().toSize();
  const QRect whole = image.rect(), part = source.toAlignedRect();
  if (shrunk.width() <= 0 || shrunk.height() <= 0 || !whole.contains(part)) return false;
  if (source.width() <= 2 * target.width() && source.height() <= 2 * target.height()) return false;
  QImage from = part == whole ? image : image.copy(part);
  if (!picture_limits::Is32Bit(from.format())) from = from.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage small = from.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  painter_.drawImage(target, small);
  return true;
}

void PainterGraphics::NextPage() {
  if (!nextPage_ || !Begin()) return;
  nextPage_();
  ApplyState();
}

double PainterGraphics::Width() const { return device_->width() / scale_; }
double PainterGraphics::Height() const { return device_->height() / scale_; }

std::unique_ptr<Graphics> Picture::GetGraphics() {
  // A picture's units are its pixels: make its resolution 72 per inch so
  // that points and pixels coincide.
  SetPointsArePixels(native_->image);
  return std::make_unique<PainterGraphics>(&native_->image);
}

} // namespace fw
