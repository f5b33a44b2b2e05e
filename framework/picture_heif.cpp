// HEIF and AVIF, what phones and many web pages give, through libheif: Qt
// has no reader for either on Debian.
#include "picture_limits_native.h"
#include "picture_native.h"

#include <libheif/heif.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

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

// libde265 decodes a picture on one core (libheif gives it a single worker
// thread, and eight gain a third at best on heif-enc's files); dav1d
// spreads over several. libheif may decode the tiles of a grid picture, as
// phones write them, side by side; the rates do not count on it, and a
// phone's file carries a thumbnail anyway.
constexpr DecodeRate kHevcRate{24, 140};
constexpr DecodeRate kAv1Rate{25, 65};

// The size as shown, after the turn the file asks for; the number of
// pixels is the same either way.
QSize Shown(const heif_image_handle *handle) {
  return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

// The smallest of the primary picture's thumbnails that is at least twice
// the drawn size on each side: decoding it is the reduced decode a JPEG
// gets, in milliseconds rather than a second or more. libheif turns a
// thumbnail by its own properties, which a writer gives it as it gives the
// primary picture; one whose shape as shown is not the primary's (a turn
// left out) is not used.
Handle UsableThumbnail(const heif_image_handle *primary, QSize shown, int drawnWidth, int drawnHeight) {
  const int count = heif_image_handle_get_number_of_thumbnails(primary);
  if (count <= 0) return nullptr;
  std::vector<heif_item_id> ids(static_cast<size_t>(count));
  ids.resize(size_t(heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count)));
  Handle best;
  for (heif_item_id id : ids) {
    heif_image_handle *thumbnail = nullptr;
    if (!Ok(heif_image_handle_get_thumbnail(primary, id, &thumbnail))) continue;
    Handle handle(thumbnail);
    const QSize size = Shown(thumbnail);
    // Within a pixel of the primary's shape, for the rounding of a reduction.
    const qint64 skew = qint64(size.width()) * shown.height() - qint64(size.height()) * shown.width();
    if (!SaneSize(size.width(), size.height()) || size.width() < 2 * drawnWidth || size.height() < 2 * drawnHeight ||
        std::abs(skew) > std::max(shown.width(), shown.height()))
      continue;
    if (!best || qint64(size.width()) * size.height() < qint64(Shown(best.get()).width()) * Shown(best.get()).height())
      best = std::move(handle);
  }
  return best;
}

// The picture of one image of the file, turned as the file says, 32-bit
// and reduced to the given size where that is valid.
QImage Decode(const heif_image_handle *handle, QSize shown, QSize reduced) {
  // libheif gives the pixels as RGB, or RGBA where there is an alpha
  // channel; the program's 32-bit copy is made of that.
  const bool alpha = heif_image_handle_has_alpha_channel(handle);
  if (PeakBytes(shown, alpha ? 4 : 3, false, reduced) > kBudgetBytes) return {};
  // The decoder applies the file's rotation and mirroring itself.
  heif_image *decodedImage = nullptr;
  if (!Ok(heif_decode_image(handle, &decodedImage, heif_colorspace_RGB,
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
  const QSize shown = Shown(primary);
  if (!SaneSize(shown.width(), shown.height())) return {};

  if (drawnWidth > 0 && drawnHeight > 0) {
    if (const Handle thumbnail = UsableThumbnail(primary, shown, drawnWidth, drawnHeight)) {
      const QSize thumbnailShown = Shown(thumbnail.get());
      QImage image = Decode(thumbnail.get(), thumbnailShown, ReducedSize(thumbnailShown, drawnWidth, drawnHeight));
      // A thumbnail that does not decode leaves the primary picture to try.
      if (!image.isNull()) return image;
    }
  }

  // An alpha channel is a second picture of the same size to decode. The
  // whole file counts as the primary picture's coded data: libheif tells
  // no item's size.
  const heif_brand brand = heif_main_brand(data, int(std::min<size_t>(size, INT_MAX)));
  const DecodeRate rate = brand == heif_avif || brand == heif_avis ? kAv1Rate : kHevcRate;
  const qint64 pixels = qint64(shown.width()) * shown.height();
  if (!DecodesInTime(heif_image_handle_has_alpha_channel(primary) ? 2 * pixels : pixels, qint64(size), rate)) return {};
  return Decode(primary, shown, ReducedSize(shown, drawnWidth, drawnHeight));
}

} // namespace fw
