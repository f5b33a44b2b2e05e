// HEIF and AVIF, what phones and many web pages give, through libheif: Qt
// has no reader for either on Debian.
#include "picture_limits_native.h"
#include "picture_native.h"

#include <libheif/heif.h>

#include <climits>
#include <memory>

namespace fw {
namespace {

using namespace picture_limits;

template <typename T, void (*Free)(T *)> struct Freer {
  void operator()(T *p) const { Free(p); }
};
using Context = std::unique_ptr<heif_context, Freer<heif_context, heif_context_free>>;
using Handle = std::unique_ptr<heif_image_handle, Freer<const heif_image_handle, heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, Freer<const heif_image, heif_image_release>>;

bool Ok(heif_error e) { return e.code == heif_error_Ok; }

} // namespace

bool IsHeif(const uchar *data, size_t size) {
  return heif_check_filetype(data, int(std::min<size_t>(size, INT_MAX))) == heif_filetype_yes_supported;
}

QImage ReadHeifPicture(const uchar *data, size_t size, int drawnWidth, int drawnHeight) {
  Context context(heif_context_alloc());
  if (!context || !Ok(heif_context_read_from_memory_without_copy(context.get(), data, size, nullptr))) return {};
  heif_image_handle *primary = nullptr;
  if (!Ok(heif_context_get_primary_image_handle(context.get(), &primary))) return {};
  const Handle handle(primary);
  // The size as shown, after the turn the file asks for; the number of
  // pixels is the same either way.
  const QSize shown(heif_image_handle_get_width(primary), heif_image_handle_get_height(primary));
  if (!SaneSize(shown.width(), shown.height())) return {};
  // libheif gives the pixels as RGB, or RGBA where there is an alpha
  // channel; the program's 32-bit copy is made of that.
  const bool alpha = heif_image_handle_has_alpha_channel(primary);
  const QSize reduced = ReducedSize(shown, drawnWidth, drawnHeight);
  if (PeakBytes(shown, alpha ? 4 : 3, false, reduced) > kBudgetBytes) return {};

  // The decoder applies the file's rotation and mirroring itself.
  heif_image *decodedImage = nullptr;
  if (!Ok(heif_decode_image(primary, &decodedImage, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)))
    return {};
  const Image decoded(decodedImage);
  int stride = 0;
  const uint8_t *pixels = heif_image_get_plane_readonly(decodedImage, heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(decodedImage, heif_channel_interleaved);
  const int height = heif_image_get_height(decodedImage, heif_channel_interleaved);
  if (!pixels || !SaneSize(width, height) || QSize(width, height) != shown) return {};
  // A view of libheif's pixels, no copy; Kept makes the program's own.
  const QImage view(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  return Kept(view, reduced);
}

} // namespace fw
