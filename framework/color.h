#pragma once
#include <cstdint>

namespace fw {

// A colour as the program names it. Alpha 0 is opaque, 255 fully clear.
struct Color {
  uint8_t red = 0, green = 0, blue = 0, alpha = 0;
  friend bool operator==(const Color &, const Color &) = default;
};

inline Color RuntimeRGBA(int red, int green, int blue, int alpha) {
  auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
  return {clamp(red), clamp(green), clamp(blue), clamp(alpha)};
}

constexpr Color kBlack{0, 0, 0, 0};
constexpr Color kWhite{255, 255, 255, 0};

} // namespace fw
