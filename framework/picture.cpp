#include "picture_native.h"

#include "qt_convert_native.h"

#include <QFileInfo>
#include <QImageReader>

#include <utility>

namespace fw {
namespace {

// Larger pictures are refused rather than risk running out of memory on a
// file whose header lies about its size.
constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = qint64(8192) * 8192;

bool SaneSize(qint64 w, qint64 h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

// Qt refuses by default to decode anything over 128 MB, which a phone
// photograph of 48 megapixels already is. The size checks above are the
// limit that counts; sixteen-bit channels take up to 8 bytes a pixel.
constexpr int kDecodeMegabytes = int(kMaxPixels * 8 / (1024 * 1024));

// Where the format can be decoded at a fraction of its size (JPEG straight
// at 1/2, 1/4 or 1/8; PNG averaged line by line as it is read), the size to
// ask for: the smallest of those fractions that keeps each side at least
// twice what it will be drawn at, so that drawing still averages four or
// more decoded pixels into each one. An invalid size means the whole picture.
QSize ReducedSize(QImageReader &reader, QSize stored, int drawnWidth, int drawnHeight) {
  if (drawnWidth <= 0 || drawnHeight <= 0 || !stored.isValid()) return {};
  if (!reader.supportsOption(QImageIOHandler::ScaledSize)) return {};
  // The size is that of the file's pixels, before any turn its orientation
  // asks for.
  if (reader.transformation() & QImageIOHandler::TransformationRotate90) std::swap(drawnWidth, drawnHeight);
  for (int fraction : {8, 4, 2}) {
    // Rounded down, so that the JPEG decoder takes exactly this fraction
    // rather than the next larger one.
    const QSize reduced(stored.width() / fraction, stored.height() / fraction);
    if (reduced.width() >= 2 * drawnWidth && reduced.height() >= 2 * drawnHeight) return reduced;
  }
  return {};
}

} // namespace

Picture::Picture() : native_(std::make_unique<Native>()) {}
Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::New(int width, int height, int depth) {
  if (!SaneSize(width, height)) return nullptr;
  std::shared_ptr<Picture> p(new Picture());
  p->native_->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (p->native_->image.isNull()) return nullptr;
  p->native_->image.fill(Qt::transparent);
  p->native_->depth = depth;
  return p;
}

std::shared_ptr<Picture> Picture::Open(const std::string &path, int drawnWidth, int drawnHeight) {
  // Only a regular file can be a picture: opening a pipe would wait for a
  // writer, and a device may never end.
  if (!QFileInfo(ToQt(path)).isFile()) return nullptr;
  QImageReader reader(ToQt(path));
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && !SaneSize(size.width(), size.height())) return nullptr;
  if (const QSize reduced = ReducedSize(reader, size, drawnWidth, drawnHeight); reduced.isValid())
    reader.setScaledSize(reduced);
  QImageReader::setAllocationLimit(kDecodeMegabytes);
  QImage image = reader.read();
  if (image.isNull() || !SaneSize(image.width(), image.height())) return nullptr;
  std::shared_ptr<Picture> p(new Picture());
  p->native_->image = std::move(image);
  p->native_->depth = p->native_->image.depth();
  return p;
}

int Picture::Width() const { return native_->image.width(); }
int Picture::Height() const { return native_->image.height(); }
int Picture::Depth() const { return native_->depth; }

} // namespace fw
