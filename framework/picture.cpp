#include "picture_native.h"

#include <QFileInfo>
#include <QImageReader>

namespace fw {
namespace {

// Larger pictures are refused rather than risk running out of memory on a
// file whose header lies about its size.
constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = qint64(8192) * 8192;

bool SaneSize(qint64 w, qint64 h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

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

std::shared_ptr<Picture> Picture::Open(const std::string &path) {
  // Only a regular file can be a picture: opening a pipe would wait for a
  // writer, and a device may never end.
  if (!QFileInfo(QString::fromStdString(path)).isFile()) return nullptr;
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && !SaneSize(size.width(), size.height())) return nullptr;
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
