// Pictures: opening image files, good and bad, and drawing one picture
// into another.
#include "test_files.h"

#include "framework/graphics.h"
#include "framework/picture_native.h"

#include <libheif/heif.h>

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

void PutBigEndian(std::string &s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = char((v >> (8 * (bytes - 1 - i))) & 0xFF);
}

void PutLittleEndian(std::string &s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}

uint32_t Crc32(const std::string &s, size_t from, size_t count) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < from + count; ++i) {
    crc ^= static_cast<unsigned char>(s[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Small, valid image files whose headers claim a size of width x height.
std::string PngClaiming(uint32_t width, uint32_t height) {
  std::string png = Encoded(Quadrants(4, 4), "PNG");
  PutBigEndian(png, 16, width, 4); // IHDR: length, type, then width and height
  PutBigEndian(png, 20, height, 4);
  PutBigEndian(png, 29, Crc32(png, 12, 17), 4);
  return png;
}

std::string JpegClaiming(uint16_t width, uint16_t height) {
  std::string jpeg = Encoded(Quadrants(16, 16), "JPEG");
  const size_t sof = jpeg.find("\xFF\xC0");
  PutBigEndian(jpeg, sof + 5, height, 2);
  PutBigEndian(jpeg, sof + 7, width, 2);
  return jpeg;
}

std::string BmpClaiming(uint32_t width, uint32_t height) {
  std::string bmp = Encoded(Quadrants(4, 4), "BMP");
  PutLittleEndian(bmp, 18, width);
  PutLittleEndian(bmp, 22, height);
  return bmp;
}

std::string FirstHalf(const std::string &s) { return s.substr(0, s.size() / 2); }

// A JPEG whose Exif orientation says to show it turned a quarter clockwise.
std::string TurnedJpeg(const QImage &image) {
  std::string jpeg = Encoded(image, "JPEG");
  static const char exif[] = "\xFF\xE1\x00\x22"
                             "Exif\0\0"
                             "MM\x00\x2A\x00\x00\x00\x08"                       // big-endian TIFF, first IFD at 8
                             "\x00\x01"                                         // one entry:
                             "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00" // Orientation = 6
                             "\x00\x00\x00\x00";                                // no further IFD
  jpeg.insert(2, exif, sizeof exif - 1);
  return jpeg;
}

// What an AVIF file made by libheif's own encoder carries beside the
// picture: the orientation it says to show it in (heif-enc has no option
// for one; libheif turns HEIC and AVIF alike), and a thumbnail at most
// thumbnailBox on its longer side, with that orientation or none.
struct AvifMaking {
  heif_orientation orientation = heif_orientation_normal;
  int thumbnailBox = 0;
  bool thumbnailTurned = true;
};

// Writes the picture as an AVIF file; says what failed, or nothing.
std::string WriteAvif(const QImage &picture, const std::string &path, const AvifMaking &making) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  heif_context *context = heif_context_alloc();
  heif_encoder *encoder = nullptr;
  heif_image *image = nullptr;
  heif_image_handle *handle = nullptr;
  heif_image_handle *thumbnail = nullptr;
  heif_encoding_options *options = heif_encoding_options_alloc();
  heif_encoding_options *thumbnailOptions = heif_encoding_options_alloc();
  std::string failed;
  if (heif_context_get_encoder_for_format(context, heif_compression_AV1, &encoder).code != heif_error_Ok)
    failed = "no AV1 encoder";
  else if (heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image)
                   .code != heif_error_Ok ||
           heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code != heif_error_Ok)
    failed = "no image";
  else {
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
      std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_encoder_set_parameter(encoder, "speed", "9");
    options->image_orientation = making.orientation;
    if (making.thumbnailTurned) thumbnailOptions->image_orientation = making.orientation;
    if (heif_context_encode_image(context, image, encoder, options, &handle).code != heif_error_Ok ||
        (making.thumbnailBox > 0 && heif_context_encode_thumbnail(context, image, handle, encoder, thumbnailOptions,
                                                                  making.thumbnailBox, &thumbnail)
                                            .code != heif_error_Ok) ||
        heif_context_write_to_file(context, path.c_str()).code != heif_error_Ok)
      failed = "encoding failed";
  }
  heif_image_handle_release(thumbnail);
  heif_image_handle_release(handle);
  heif_encoding_options_free(thumbnailOptions);
  heif_encoding_options_free(options);
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(context);
  return failed;
}

// Thin white lines on black, one column and one row in eight: 15 pixels in
// 64 are white, so the average is a grey of 60.
QImage ThinLines(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) image.setPixel(x, y, x % 8 == 0 || y % 8 == 0 ? 0xFFFFFFFFu : 0xFF000000u);
  return image;
}

// A blue disc on white as a two-colour picture: one bit a pixel, a palette
// of white and blue, as an optimiser writes a simple logo.
QImage TwoColourDisc(int side) {
  QImage disc(side, side, QImage::Format_Mono);
  disc.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 255)});
  const double r = side * 0.4, c = (side - 1) / 2.0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) disc.setPixel(x, y, (x - c) * (x - c) + (y - c) * (y - c) <= r * r ? 1 : 0);
  return disc;
}

// Red from clear on the left to opaque on the right, through a palette of
// 256 entries, each its own opacity.
QImage GradedRedPalette(int side) {
  QImage image(side, side, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int i = 0; i < 256; ++i) table.append(qRgba(255, 0, 0, i));
  image.setColorTable(table);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) image.setPixel(x, y, uint(x * 255 / (side - 1)));
  return image;
}

QImage CopyOf(const fw::Picture &source) {
  auto copy = fw::Picture::New(100, 100, 32);
  copy->GetGraphics()->DrawPicture(&source, 0, 0, 100, 100, 0, 0, source.Width(), source.Height());
  return copy->native().image;
}

TEST(Picture, OpensImageFilesAtTheirSize) {
  QTemporaryDir dir;
  for (const char *format : {"PNG", "JPEG", "BMP"}) {
    const std::string path = dir.filePath(QString("q.") + format).toStdString();
    WriteFileBytes(path, Encoded(Quadrants(400, 200), format));
    auto picture = fw::Picture::Open(path);
    ASSERT_TRUE(picture) << format;
    EXPECT_EQ(picture->Width(), 400);
    EXPECT_EQ(picture->Height(), 200);
  }
}

// None of these may crash, hang or allocate what the header claims: each
// gives no picture.
TEST(Picture, RefusesFilesThatHoldNoUsablePicture) {
  QTemporaryDir dir;
  const std::string png = Encoded(Quadrants(400, 200), "PNG");
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"text", "This is not a picture.\n"},
      {"empty", ""},
      {"truncated PNG", FirstHalf(png)},
      {"PNG header claiming 50000 x 50000", PngClaiming(50000, 50000)},
      {"JPEG header claiming 50000 x 50000", JpegClaiming(50000, 50000)},
      {"BMP header claiming 50000 x 50000", BmpClaiming(50000, 50000)},
      {"progressive JPEG repeating an empty scan 20000 times", JpegWithEmptyScans(Quadrants(64, 64), 20000)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.filePath("bad").toStdString();
    WriteFileBytes(path, c.bytes);
    EXPECT_FALSE(fw::Picture::Open(path));
  }
  // What is no regular file: files_test.cpp, OnlyARegularFileIsRead.
}

// A real progressive JPEG has a few dozen scans at most; up to 64 are
// read, one more is too many.
TEST(Picture, AProgressiveJpegOfUpTo64ScansLoads) {
  QTemporaryDir dir;
  const std::string plain = JpegWithEmptyScans(Quadrants(64, 64), 0);
  int scans = 0;
  for (size_t at = plain.find("\xFF\xDA"); at != std::string::npos; at = plain.find("\xFF\xDA", at + 2)) ++scans;
  ASSERT_GT(scans, 1) << "not progressive";
  for (int repeats : {0, 64 - scans, 65 - scans}) {
    SCOPED_TRACE(scans + repeats);
    const std::string path = dir.filePath("progressive.jpg").toStdString();
    WriteFileBytes(path, JpegWithEmptyScans(Quadrants(64, 64), repeats));
    auto picture = fw::Picture::Open(path);
    if (scans + repeats > 64) {
      EXPECT_FALSE(picture);
      continue;
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(ColourMismatches(CopyOf(*picture), {{{25, 25}, Qt::red}, {{75, 75}, Qt::yellow}}, 16), "");
  }
}

// A JPEG cut short is the decoder's to judge: it may give what it could
// decode. Either way it gives a picture of the real size or none.
TEST(Picture, TruncatedJpegGivesAPictureOfItsSizeOrNone) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("cut.jpg").toStdString();
  WriteFileBytes(path, FirstHalf(Encoded(Quadrants(400, 200), "JPEG")));
  if (auto picture = fw::Picture::Open(path)) {
    EXPECT_EQ(picture->Width(), 400);
    EXPECT_EQ(picture->Height(), 200);
  }
}

// A picture that is only ever drawn small is decoded small where its format
// allows, but never below twice the drawn size on either side.
TEST(Picture, DecodesAtAFractionThatKeepsTwiceTheDrawnSize) {
  QTemporaryDir dir;
  struct Case {
    const char *what;
    std::string bytes;
    int drawnWidth, drawnHeight;
    int width, height;
  } cases[] = {
      {"JPEG at an eighth", Encoded(Quadrants(2000, 1600), "JPEG"), 100, 100, 250, 200},
      {"JPEG at a quarter: an eighth is 150 high", Encoded(Quadrants(1600, 1200), "JPEG"), 100, 100, 400, 300},
      {"JPEG at a half, odd sides", Encoded(Quadrants(401, 801), "JPEG"), 100, 100, 200, 400},
      {"JPEG too narrow to halve", Encoded(Quadrants(399, 3000), "JPEG"), 100, 100, 399, 3000},
      {"JPEG with no drawn size", Encoded(Quadrants(1600, 1200), "JPEG"), 0, 0, 1600, 1200},
      {"JPEG turned by its orientation", TurnedJpeg(Quadrants(1600, 800)), 50, 200, 200, 400},
      {"PNG at a quarter", Encoded(Quadrants(1600, 1200), "PNG"), 100, 100, 400, 300},
      {"16-bit PNG at a quarter", Encoded(Quadrants(1600, 1200).convertToFormat(QImage::Format_RGBX64), "PNG"), 100,
       100, 400, 300},
      {"one-bit PNG at a quarter", Encoded(Quadrants(1600, 1200).convertToFormat(QImage::Format_Mono), "PNG"), 100, 100,
       400, 300},
      {"BMP, always whole", Encoded(Quadrants(1600, 1200), "BMP"), 100, 100, 1600, 1200},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.filePath("picture").toStdString();
    WriteFileBytes(path, c.bytes);
    auto picture = fw::Picture::Open(path, c.drawnWidth, c.drawnHeight);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
  }
}

// The 100 x 100 copy of a picture decoded small must look like the copy of
// the whole picture: both average every pixel. Thin lines show it; dropping
// pixels would give stripes, or black.
TEST(Picture, ACopyOfAReducedDecodeLooksLikeACopyOfTheWholePicture) {
  QTemporaryDir dir;
  for (const char *format : {"PNG", "JPEG"}) {
    SCOPED_TRACE(format);
    const std::string path = dir.filePath(QString("lines.") + format).toStdString();
    WriteFileBytes(path, Encoded(ThinLines(1600), format));
    auto whole = fw::Picture::Open(path);
    auto reduced = fw::Picture::Open(path, 100, 100);
    ASSERT_TRUE(whole && reduced);
    ASSERT_EQ(reduced->Width(), 200) << "an eighth";
    const QImage expected = CopyOf(*whole), copy = CopyOf(*reduced);
    int worst = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        worst = std::max(worst, std::abs(qGray(copy.pixel(x, y)) - qGray(expected.pixel(x, y))));
        EXPECT_NEAR(qGray(copy.pixel(x, y)), 60, 6) << x << "," << y;
      }
    EXPECT_LE(worst, 4);
  }
}

// Qt refuses by default to decode more than 128 MB; a picture within the
// program's own limits must still load whole where it cannot be decoded
// small. This one takes 133 MB.
TEST(Picture, APictureOverQtsDefaultLimitLoadsWhole) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("large.bmp").toStdString();
  WriteFileBytes(path, Encoded(Quadrants(6000, 5800), "BMP"));
  auto picture = fw::Picture::Open(path, 100, 100);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 6000);
  EXPECT_EQ(picture->Height(), 5800);
}

// A one-bit, palette or 16-bit picture keeps its colours and soft edges in
// the 100 x 100 copy, whether it is decoded whole or reduced, and however
// far it is shrunk.
TEST(Picture, TwoColourPaletteAnd16BitPicturesKeepTheirColoursInTheCopy) {
  QTemporaryDir dir;
  const QString optimised = dir.filePath("optimised.png");
  {
    // optipng rewrites an 8-bit palette PNG of two colours as a one-bit one.
    QImage eightBit = TwoColourDisc(300).convertToFormat(QImage::Format_Indexed8);
    WriteFileBytes(dir.filePath("eight-bit.png").toStdString(), Encoded(eightBit, "PNG"));
    std::string out;
    ASSERT_TRUE(RunTool("optipng", {"-quiet", "-o1", "-out", optimised, dir.filePath("eight-bit.png")}, &out)) << out;
    QImageReader check(optimised);
    ASSERT_EQ(check.imageFormat(), QImage::Format_Mono) << "optipng no longer writes one bit a pixel";
  }
  QImage oneColour(16000, 2, QImage::Format_Mono);
  oneColour.setColorTable({qRgb(0, 0, 255), qRgb(0, 0, 255)});
  oneColour.fill(0);
  const QColor white(Qt::white), blue(Qt::blue), transparent(255, 0, 0, 0), halfRed(255, 0, 0, 128), red(Qt::red);
  struct Case {
    const char *what;
    std::string bytes;
    std::vector<std::pair<QPoint, QColor>> expected;
  } cases[] = {
      {"one-bit palette PNG from optipng, 300 px",
       ReadFileBytes(optimised.toStdString()),
       {{{50, 50}, blue}, {{2, 2}, white}, {{97, 97}, white}}},
      {"one-bit PNG, 300 px", Encoded(TwoColourDisc(300), "PNG"), {{{50, 50}, blue}, {{2, 2}, white}}},
      {"one-bit PNG, 2000 px", Encoded(TwoColourDisc(2000), "PNG"), {{{50, 50}, blue}, {{2, 2}, white}}},
      {"one-bit palette BMP, 300 px", Encoded(TwoColourDisc(300), "BMP"), {{{50, 50}, blue}, {{2, 2}, white}}},
      {"one-bit palette BMP, 1000 px", Encoded(TwoColourDisc(1000), "BMP"), {{{50, 50}, blue}, {{2, 2}, white}}},
      {"one-colour PNG, 16000 x 2", Encoded(oneColour, "PNG"), {{{0, 0}, blue}, {{37, 61}, blue}, {{99, 99}, blue}}},
      {"16-bit PNG, 1000 px",
       Encoded(Quadrants(1000, 1000).convertToFormat(QImage::Format_RGBX64), "PNG"),
       {{{25, 25}, Qt::red}, {{75, 25}, Qt::green}, {{25, 75}, Qt::blue}, {{75, 75}, Qt::yellow}}},
      {"palette PNG of graded opacity, 300 px",
       Encoded(GradedRedPalette(300), "PNG"),
       {{{0, 50}, transparent}, {{50, 50}, halfRed}, {{99, 50}, red}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.filePath("picture").toStdString();
    WriteFileBytes(path, c.bytes);
    // As "Get Image" reads it, and whole.
    for (int drawn : {100, 0}) {
      SCOPED_TRACE(drawn ? "reduced" : "whole");
      auto picture = fw::Picture::Open(path, drawn, drawn);
      ASSERT_TRUE(picture);
      EXPECT_EQ(ColourMismatches(CopyOf(*picture), c.expected, 8), "");
    }
  }
}

// A HEIF photograph is shown turned as its file says, and kept at half
// size as a JPEG would be.
TEST(Picture, AnAvifIsTurnedAsItsFileSaysAndReducedAsAJpeg) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("turned.avif").toStdString();
  ASSERT_EQ(WriteAvif(Quadrants(800, 400), path, {heif_orientation_rotate_90_cw}), "");
  auto picture = fw::Picture::Open(path, 100, 100);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 200);
  EXPECT_EQ(picture->Height(), 400);
  // Turned a quarter clockwise, the bottom-left quarter comes to the top left.
  EXPECT_EQ(ColourMismatches(CopyOf(*picture),
                             {{{25, 25}, Qt::blue}, {{75, 25}, Qt::red}, {{25, 75}, Qt::yellow}, {{75, 75}, Qt::green}},
                             16),
            "");
}

// A HEIF file from a phone carries a thumbnail. Where it is at least twice
// the drawn size on each side it is what is read, as a JPEG is decoded
// small; a thumbnail too small, or not turned as the picture is, leaves
// the picture itself to be read.
TEST(Picture, AHeifThumbnailTwiceTheDrawnSizeIsReadInsteadOfThePicture) {
  QTemporaryDir dir;
  const QImage picture = Quadrants(1600, 800);
  const std::vector<std::pair<QPoint, QColor>> turned = {
      {{25, 25}, Qt::blue}, {{75, 25}, Qt::red}, {{25, 75}, Qt::yellow}, {{75, 75}, Qt::green}};
  const std::vector<std::pair<QPoint, QColor>> upright = {
      {{25, 25}, Qt::red}, {{75, 25}, Qt::green}, {{25, 75}, Qt::blue}, {{75, 75}, Qt::yellow}};
  const QString png = dir.filePath("picture.png");
  ASSERT_TRUE(picture.save(png));
  struct Case {
    const char *what;
    AvifMaking avif; // unless heif-enc writes a HEIC
    int width, height;
    const std::vector<std::pair<QPoint, QColor>> &expected;
  } cases[] = {
      {"AVIF turned, its thumbnail turned alike", {heif_orientation_rotate_90_cw, 480, true}, 240, 480, turned},
      {"AVIF turned, its thumbnail not", {heif_orientation_rotate_90_cw, 480, false}, 200, 400, turned},
      {"AVIF whose thumbnail is under twice the drawn size", {heif_orientation_rotate_90_cw, 320}, 200, 400, turned},
      {"HEIC from heif-enc with a thumbnail", {}, 480, 240, upright},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.filePath("picture").toStdString();
    if (c.avif.thumbnailBox > 0) {
      ASSERT_EQ(WriteAvif(picture, path, c.avif), "");
    } else {
      std::string out;
      ASSERT_TRUE(RunTool("heif-enc", {"-q", "90", "-t", "480", "-o", QString::fromStdString(path), png}, &out)) << out;
    }
    auto read = fw::Picture::Open(path, 100, 100);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Width(), c.width);
    EXPECT_EQ(read->Height(), c.height);
    EXPECT_EQ(ColourMismatches(CopyOf(*read), c.expected, 16), "");
  }
}

// libheif's decoders can neither stop early nor decode small: a picture
// whose decoding would keep the window waiting over a second is not read,
// unless a thumbnail stands in for it.
TEST(Picture, AHeifTooSlowToDecodeIsNotAPictureUnlessAThumbnailStandsIn) {
  QTemporaryDir dir;
  QImage flat(8192, 4608, QImage::Format_RGB32);
  flat.fill(Qt::blue);
  for (int thumbnailBox : {0, 480}) {
    SCOPED_TRACE(thumbnailBox);
    const std::string path = dir.filePath("large.avif").toStdString();
    ASSERT_EQ(WriteAvif(flat, path, {heif_orientation_normal, thumbnailBox}), "");
    auto read = fw::Picture::Open(path, 100, 100);
    if (!thumbnailBox) {
      EXPECT_FALSE(read);
      continue;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Width(), 480);
    EXPECT_EQ(ColourMismatches(CopyOf(*read), {{{50, 50}, Qt::blue}}, 16), "");
  }
}

TEST(Picture, DrawPictureStretchesTheWholeSourceIntoTheTarget) {
  auto source = fw::Picture::New(400, 200, 32);
  ASSERT_TRUE(source);
  source->native().image = Quadrants(400, 200);
  auto copy = fw::Picture::New(100, 100, 32);
  ASSERT_TRUE(copy);
  copy->GetGraphics()->DrawPicture(source.get(), 0, 0, 100, 100, 0, 0, 400, 200);
  const QImage &img = copy->native().image;
  EXPECT_EQ(img.pixelColor(25, 25), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(75, 25), QColor(Qt::green));
  EXPECT_EQ(img.pixelColor(25, 75), QColor(Qt::blue));
  EXPECT_EQ(img.pixelColor(75, 75), QColor(Qt::yellow));
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(99, 99), QColor(Qt::yellow));
}

// A fine pattern shrunk a lot must come out as its average, not as
// whichever of its pixels a filter happened to hit.
TEST(Picture, ShrinkingAveragesEverySourcePixel) {
  auto source = fw::Picture::New(1000, 1000, 32);
  ASSERT_TRUE(source);
  // One white column in ten: a tenth as bright on average.
  QImage lines(1000, 1000, QImage::Format_RGB32);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) lines.setPixel(x, y, x % 10 == 0 ? 0xFFFFFFFFu : 0xFF000000u);
  source->native().image = lines;
  auto copy = fw::Picture::New(100, 100, 32);
  copy->GetGraphics()->DrawPicture(source.get(), 0, 0, 100, 100, 0, 0, 1000, 1000);
  for (QPoint p : {QPoint(10, 10), QPoint(50, 51), QPoint(90, 3)}) {
    const int grey = qGray(copy->native().image.pixel(p));
    EXPECT_NEAR(grey, 26, 8) << p.x() << "," << p.y();
  }
}

} // namespace
