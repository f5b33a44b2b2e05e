#include "files_native.h"
#include "picture_limits_native.h"
#include "picture_native.h"

#include "qt_convert_native.h"

#include <QFile>
#include <QImageReader>

#include <cstring>
#include <utility>

namespace fw {
namespace {

using namespace picture_limits;

// Qt's own allocation limit, in megabytes, as high as the budget: the
// checks before decoding are the limit that counts. Qt's default of 128 MB
// would refuse a phone photograph of 48 megapixels.
constexpr int kDecodeMegabytes = int(kBudgetBytes / (1024 * 1024));

// A progressive JPEG is decoded scan by scan, each a pass over the whole
// picture's coefficients, so a small file that repeats empty scans takes
// minutes on a large picture. Real files have a few dozen at most (libjpeg
// writes 10); at 64, an 8192 x 8192 picture still loads within a second.
constexpr int kMaxJpegScans = 64;

// libwebp decodes the whole picture whatever size is wanted (Qt's reader
// offers no reduced decode for WebP, and libwebp's own scaling still
// decodes every pixel), on one core: an 8192 x 8192 file takes from half a
// second (smooth) to two (fine grain at quality 100). A lossless file
// holds more bytes a pixel, each cheaper to decode.
constexpr DecodeRate kWebpRate{8, 62};
constexpr DecodeRate kLosslessWebpRate{8, 25};

// Whether a WebP file is a plain lossless one: its one chunk, after the
// RIFF header, is VP8L. Any other is counted as lossy, the slower.
bool IsLosslessWebp(const uchar *data, qint64 size) { return size >= 16 && std::memcmp(data + 12, "VP8L", 4) == 0; }

// Counts the scans (start-of-scan markers) of a JPEG file by walking its
// marker segments and the coded data between them, up to one more than
// the limit.
int JpegScans(const uchar *data, qint64 size, int limit) {
  int scans = 0;
  qint64 at = 2; // after the start-of-image marker
  while (at + 1 < size && scans <= limit) {
    if (data[at] != 0xFF) return scans; // not a marker where one must be: the decoder will judge
    const uchar marker = data[at + 1];
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0xD9) break;                                          // end of image
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length follows
    if (at + 1 >= size) break;
    at += (qint64(data[at]) << 8) | data[at + 1];
    if (marker != 0xDA) continue;
    ++scans;
    // The coded data runs to the next marker other than a restart; 0xFF 0x00
    // is a coded 0xFF.
    while (at + 1 < size && !(data[at] == 0xFF && data[at + 1] != 0x00 && (data[at + 1] < 0xD0 || data[at + 1] > 0xD7)))
      ++at;
  }
  return scans;
}

int BytesPerPixel(QImage::Format f) {
  return f == QImage::Format_Invalid ? 4 : std::max(1, QImage::toPixelFormat(f).bitsPerPixel() / 8);
}

qint64 Pixels(QSize s) { return qint64(s.width()) * s.height(); }

// How Qt's reader makes a reduced copy, where it does it well. A JPEG is
// decoded straight at 1/2, 1/4 or 1/8 of its size and a PNG of 8-bit
// colour averaged line by line as it is read; one of 16-bit colour is
// decoded whole and scaled in its own 64-bit form. Qt's reduced decode of a
// one-bit, grey or palette PNG gives wrong colours (black for blue), so
// those, like every other format, are decoded whole and reduced by the
// program on 32-bit pixels.
enum class ReaderReduces { No, WhileDecoding, AfterDecoding };

ReaderReduces HowReaderReduces(const QImageReader &reader, QImage::Format format) {
  if (reader.format() == "jpeg") return ReaderReduces::WhileDecoding;
  if (reader.format() != "png") return ReaderReduces::No;
  if (Is32Bit(format)) return ReaderReduces::WhileDecoding;
  if (format == QImage::Format_RGBX64 || format == QImage::Format_RGBA64 ||
      format == QImage::Format_RGBA64_Premultiplied)
    return ReaderReduces::AfterDecoding;
  return ReaderReduces::No;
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
  QFile file;
  if (!OpenForReading(file, path)) return nullptr;
  // Mapped rather than read, so a look at the whole file costs no copy.
  const qint64 fileSize = file.size();
  const uchar *bytes = fileSize > 0 ? file.map(0, fileSize) : nullptr;

  QImage image;
  int depth = 32;
  if (bytes && IsHeif(bytes, size_t(fileSize))) {
    image = ReadHeifPicture(bytes, size_t(fileSize), drawnWidth, drawnHeight);
  } else {
    QImageReader reader(ToQt(path));
    reader.setAutoTransform(true);
    if (reader.format() == "jpeg" && bytes && JpegScans(bytes, fileSize, kMaxJpegScans) > kMaxJpegScans) return nullptr;
    const DecodeRate webpRate = bytes && IsLosslessWebp(bytes, fileSize) ? kLosslessWebpRate : kWebpRate;
    if (bytes) file.unmap(const_cast<uchar *>(bytes));
    const QSize size = reader.size();
    if (size.isValid() && !SaneSize(size.width(), size.height())) return nullptr;
    if (reader.format() == "webp" && size.isValid() && !DecodesInTime(Pixels(size), fileSize, webpRate)) return nullptr;
    const QImage::Format format = reader.imageFormat();
    // Reduced sizes are those of the file's pixels, before any turn its
    // orientation asks for.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    // Formats that are always decoded whole (BMP, GIF, TIFF, WebP) are kept
    // whole, as the caller is told.
    QSize reduced;
    if (reader.supportsOption(QImageIOHandler::ScaledSize))
      reduced = turned ? ReducedSize(size, drawnHeight, drawnWidth) : ReducedSize(size, drawnWidth, drawnHeight);
    const ReaderReduces how = reduced.isValid() ? HowReaderReduces(reader, format) : ReaderReduces::No;
    if (size.isValid()) {
      const qint64 bpp = BytesPerPixel(format);
      qint64 peak = how == ReaderReduces::No              ? PeakBytes(size, int(bpp), Is32Bit(format), reduced)
                    : how == ReaderReduces::WhileDecoding ? Pixels(reduced) * bpp
                                                          : (Pixels(size) + Pixels(reduced)) * bpp;
      // Qt turns or mirrors a picture, after any reduction, into a copy.
      if (reader.transformation() != QImageIOHandler::TransformationNone)
        peak += Pixels(how == ReaderReduces::No ? size : reduced) * bpp;
      if (peak > kBudgetBytes) return nullptr;
    }
    if (how != ReaderReduces::No) reader.setScaledSize(reduced);
    QImageReader::setAllocationLimit(kDecodeMegabytes);
    QImage decoded = reader.read();
    if (decoded.isNull() || !SaneSize(decoded.width(), decoded.height())) return nullptr;
    depth = decoded.depth();
    if (turned) reduced.transpose();
    image = Kept(std::move(decoded), how == ReaderReduces::No ? reduced : QSize());
  }
  if (image.isNull()) return nullptr;
  std::shared_ptr<Picture> p(new Picture());
  p->native_->image = std::move(image);
  p->native_->depth = depth;
  return p;
}

int Picture::Width() const { return native_->image.width(); }
int Picture::Height() const { return native_->image.height(); }
int Picture::Depth() const { return native_->depth; }

} // namespace fw
