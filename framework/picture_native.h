#pragma once
#include "graphics.h"

#include <QImage>

namespace fw {

struct Picture::Native {
  QImage image;
  int depth = 32;
};

} // namespace fw
