// HEIC and AVIF pictures come from anywhere: a phone, a web page, a file
// cut short. Read as "Get Image" reads them, any bytes that start as such a
// file give either no picture or a 32-bit one within the size limits;
// never a crash, a hang or an allocation the header merely claims.
#include "fuzz/fuzz_check.h"

#include "framework/picture_limits_native.h"
#include "framework/picture_native.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace fw::picture_limits;
  constexpr int kDrawn = 100;
  // Picture::Open hands a file to libheif only when it starts as one. At
  // the free square's size, a thumbnail of twice that is read instead of
  // the picture, so both ways are fuzzed (the seeds have either).
  if (!fw::IsHeif(data, size)) return 0;
  const QImage picture = fw::ReadHeifPicture(data, size, kDrawn, kDrawn);
  if (picture.isNull()) return 0;
  FUZZ_CHECK(Is32Bit(picture.format()));
  FUZZ_CHECK(SaneSize(picture.width(), picture.height()));
  return 0;
}
