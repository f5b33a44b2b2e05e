#include "painter_graphics.h"

#include "picture_native.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

namespace fw {
namespace {

QString ToQt(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Greedy word wrap: words are never split, so a word wider than the width
// stands alone on its line.
QStringList WrapWords(const QString &text, const QFontMetricsF &fm, double width) {
  QStringList lines;
  for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
    QString line;
    for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::KeepEmptyParts)) {
      const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
        lines << line;
        line = word;
      } else {
        line = candidate;
      }
    }
    lines << line;
  }
  return lines;
}

} // namespace

PainterGraphics::PainterGraphics(QPaintDevice *device, std::function<bool()> nextPage, std::shared_ptr<void> owner)
    : owner_(std::move(owner)), device_(device), nextPage_(std::move(nextPage)) {
  painter_.begin(device_);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  scale_ = device_->logicalDpiX() / 72.0;
  ApplyState();
}

PainterGraphics::~PainterGraphics() { End(); }

void PainterGraphics::End() {
  if (painter_.isActive()) painter_.end();
}

QFont PainterGraphics::ResolveFont(const std::string &name, double points, bool bold) {
  QFont f;
  if (!name.empty() && name != "System") f.setFamily(ToQt(name));
  f.setStyleHint(name == "Courier" ? QFont::TypeWriter : QFont::SansSerif);
  if (points > 0) f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

void PainterGraphics::ApplyState() {
  if (!painter_.isActive()) return;
  painter_.setFont(QFont(ResolveFont(font_, size_, bold_), device_));
  const QColor c(color_.red, color_.green, color_.blue, 255 - color_.alpha);
  painter_.setPen(QPen(c, 0));
  painter_.setBrush(Qt::NoBrush);
}

void PainterGraphics::SetTextFont(const std::string &font) {
  font_ = font;
  ApplyState();
}

void PainterGraphics::SetTextSize(double points) {
  size_ = points;
  ApplyState();
}

void PainterGraphics::SetBold(bool bold) {
  bold_ = bold;
  ApplyState();
}

void PainterGraphics::SetForeColor(Color color) {
  color_ = color;
  ApplyState();
}

QRectF PainterGraphics::Device(double x, double y, double w, double h) const {
  return QRectF(x * scale_, y * scale_, w * scale_, h * scale_);
}

void PainterGraphics::DrawString(const std::string &text, double x, double y, double wrapWidth, bool) {
  if (!painter_.isActive() || text.empty()) return;
  const QFontMetricsF fm(painter_.font(), device_);
  const QString t = ToQt(text);
  const QStringList lines = wrapWidth > 0 ? WrapWords(t, fm, wrapWidth * scale_) : QStringList{t};
  double baseline = y * scale_;
  for (const QString &line : lines) {
    painter_.drawText(QPointF(x * scale_, baseline), line);
    baseline += fm.lineSpacing();
  }
}

void PainterGraphics::DrawRect(double x, double y, double width, double height) {
  if (!painter_.isActive()) return;
  // The outline lies inside the rectangle, one point wide.
  const QColor c(color_.red, color_.green, color_.blue, 255 - color_.alpha);
  const double t = scale_;
  const QRectF r = Device(x, y, width, height);
  painter_.fillRect(QRectF(r.left(), r.top(), r.width(), t), c);
  painter_.fillRect(QRectF(r.left(), r.bottom() - t, r.width(), t), c);
  painter_.fillRect(QRectF(r.left(), r.top(), t, r.height()), c);
  painter_.fillRect(QRectF(r.right() - t, r.top(), t, r.height()), c);
}

void PainterGraphics::DrawPicture(const Picture *picture, double x, double y, double width, double height,
                                  double sourceX, double sourceY, double sourceWidth, double sourceHeight) {
  if (!painter_.isActive() || !picture) return;
  if (DrawShrunk(picture->native().image, Device(x, y, width, height),
                 QRectF(sourceX, sourceY, sourceWidth, sourceHeight)))
    return;
  painter_.drawImage(Device(x, y, width, height), picture->native().image,
                     QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
}

// The painter's smooth filter looks at a few source pixels per target
// pixel; shrinking a photograph to a thumbnail that way gives a speckled
// picture. A large reduction is averaged down first, over every pixel.
bool PainterGraphics::DrawShrunk(const QImage &image, const QRectF &target, const QRectF &source) {
  const QSize shrunk = target.size().toSize();
  const QRect whole = image.rect(), part = source.toAlignedRect();
  if (shrunk.width() <= 0 || shrunk.height() <= 0 || !whole.contains(part)) return false;
  if (source.width() <= 2 * target.width() && source.height() <= 2 * target.height()) return false;
  const QImage small = (part == whole ? image : image.copy(part))
                           .scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  painter_.drawImage(target, small);
  return true;
}

void PainterGraphics::NextPage() {
  if (!nextPage_) return;
  nextPage_();
  ApplyState();
}

double PainterGraphics::Width() const { return device_->width() / scale_; }
double PainterGraphics::Height() const { return device_->height() / scale_; }

std::unique_ptr<Graphics> Picture::GetGraphics() {
  // A picture's units are its pixels: make its resolution 72 per inch so
  // that points and pixels coincide.
  native_->image.setDotsPerMeterX(2835);
  native_->image.setDotsPerMeterY(2835);
  return std::make_unique<PainterGraphics>(&native_->image);
}

} // namespace fw
