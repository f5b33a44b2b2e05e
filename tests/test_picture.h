#pragma once
// The free-square picture the printing tests and the print benchmark use:
// 100 x 100, green nested squares, easy to spot on a printed sheet.

#include "framework/color.h"
#include "framework/graphics.h"

#include <memory>

inline std::shared_ptr<fw::Picture> NestedSquaresPicture() {
  auto picture = fw::Picture::New(100, 100, 32);
  auto g = picture->GetGraphics();
  g->SetForeColor(fw::RuntimeRGBA(0, 128, 0, 0));
  for (int i = 0; i < 50; i += 6) g->DrawRect(i, i, 100 - 2 * i, 100 - 2 * i);
  return picture;
}
