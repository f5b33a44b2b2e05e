#pragma once
// The bounds every picture file is read within, whatever its format, and
// the form in which the program keeps what it read.

#include <QImage>
#include <QSize>

namespace fw::picture_limits {

// Larger pictures are refused rather than risk running out of memory on a
// file whose header lies about its size.
constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = qint64(8192) * 8192;

// What reading one picture may take at its peak: the decoded pixels, the
// 32-bit copy made of them where they are in another form, and the reduced
// copy. A picture that would need more is refused before it is decoded.
constexpr qint64 kBudgetBytes = qint64(512) * 1024 * 1024;

inline bool SaneSize(qint64 w, qint64 h) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

// The window waits while a picture is read, and the whole of "Get Image"
// is to take under a second. A decoder that can neither stop early nor
// decode small (HEVC, AV1, WebP) is not started on a picture whose
// decoding would take longer than this; the rest of the second is for
// reading the file, the 32-bit and reduced copies and the drawing.
constexpr double kDecodeNanoseconds = 800e6;

// What one decoder takes on an 8-core desktop of today, measured with
// bench/picture_bench: nanoseconds for each pixel of the picture and for
// each byte of the file, since a photograph of fine grain at a high
// quality takes three to four times as long as a smooth one of its size.
struct DecodeRate {
  double nsPerPixel, nsPerByte;
};

inline bool DecodesInTime(qint64 pixels, qint64 fileBytes, DecodeRate rate) {
  return double(pixels) * rate.nsPerPixel + double(fileBytes) * rate.nsPerByte <= kDecodeNanoseconds;
}

inline bool Is32Bit(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// The bytes a picture of the given size takes in the given form, with the
// 32-bit copy where the form is another, and the reduced copy.
inline qint64 PeakBytes(QSize decoded, int bytesPerPixel, bool is32Bit, QSize reduced) {
  const qint64 pixels = qint64(decoded.width()) * decoded.height();
  qint64 bytes = pixels * bytesPerPixel + (is32Bit ? 0 : pixels * 4);
  if (reduced.isValid()) bytes += qint64(reduced.width()) * reduced.height() * 4;
  return bytes;
}

// Where a picture only ever drawn at drawnWidth x drawnHeight can be kept
// smaller: the smallest of 1/2, 1/4 or 1/8 of its size that keeps each side
// at least twice what it will be drawn at, so that drawing still averages
// four or more of its pixels into each one. An invalid size means the
// whole picture. Rounded down, so that a JPEG decoder takes exactly this
// fraction rather than the next larger one.
inline QSize ReducedSize(QSize stored, int drawnWidth, int drawnHeight) {
  if (drawnWidth <= 0 || drawnHeight <= 0 || !stored.isValid()) return {};
  for (int fraction : {8, 4, 2}) {
    const QSize reduced(stored.width() / fraction, stored.height() / fraction);
    if (reduced.width() >= 2 * drawnWidth && reduced.height() >= 2 * drawnHeight) return reduced;
  }
  return {};
}

// What the program keeps of a decoded picture: 32-bit, and reduced where
// that is valid. Qt scales a one-bit or palette image in its own form,
// dithered and with soft edges made hard, so any other form becomes
// 32-bit ARGB first. The decoded image is let go before the reduced copy
// is made, so the two 32-bit images are never held at their full size at
// once.
inline QImage Kept(QImage image, QSize reduced) {
  if (!Is32Bit(image.format())) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull() || !reduced.isValid() || reduced == image.size()) return image;
  return image.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace fw::picture_limits
