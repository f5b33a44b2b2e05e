#pragma once
#include "graphics.h"

#include <QImage>

#include <cstddef>

namespace fw {

struct Picture::Native {
  QImage image;
  int depth = 32;
};

// The picture in a HEIF or AVIF file held in memory, read as Picture::Open
// reads any file: within the same size limits, turned as the file says, in
// a 32-bit format and reduced for a caller that draws it no larger than
// drawnWidth x drawnHeight. Null when the bytes hold no picture that can be
// read within those limits.
QImage ReadHeifPicture(const uchar *data, size_t size, int drawnWidth, int drawnHeight);

// Whether the bytes start as a HEIF or AVIF file that the decoder knows.
bool IsHeif(const uchar *data, size_t size);

} // namespace fw
