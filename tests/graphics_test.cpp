// The drawing surface over QPainter, on pictures and on PDF print jobs;
// colours; pictures; the integer list and its shuffle.
#include "pdf_tools.h"

#include "framework/color.h"
#include "framework/graphics.h"
#include "framework/intlist.h"
#include "framework/picture_native.h"
#include "framework/printing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <numeric>

namespace {

const QImage &Image(const std::shared_ptr<fw::Picture> &p) { return p->native().image; }

// The rows and columns that hold any ink.
struct Ink {
  int top = -1, bottom = -1, left = -1, right = -1;
};
Ink InkOf(const QImage &image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) {
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
        if (ink.left < 0 || x < ink.left) ink.left = x;
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

// A print job into a PDF file of its own, letter-sized.
struct PdfJob {
  QTemporaryDir dir;
  std::string path = dir.filePath("job.pdf").toStdString();
  std::unique_ptr<fw::Graphics> g = fw::NewPdfPrintJob(path, fw::PaperSize::Letter);
};

TEST(PictureTest, NewPicturesHaveTheirSizeAndStartClear) {
  auto p = fw::Picture::New(100, 60, 32);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Width(), 100);
  EXPECT_EQ(p->Height(), 60);
  EXPECT_EQ(p->Depth(), 32);
  EXPECT_EQ(InkOf(Image(p)).top, -1);
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {100000, 10}}) EXPECT_FALSE(fw::Picture::New(w, h, 32));
}

TEST(GraphicsTest, ARectangleIsAOnePointOutlineInsideItsBounds) {
  auto p = fw::Picture::New(20, 20, 32);
  auto g = p->GetGraphics();
  g->SetForeColor(fw::RuntimeRGBA(255, 0, 0, 0));
  g->DrawRect(2, 3, 10, 8);
  g.reset();
  const QImage &im = Image(p);
  // Opaque red on the edges (alpha 0 means opaque), nothing inside or out.
  EXPECT_EQ(im.pixel(2, 3), qRgba(255, 0, 0, 255));
  EXPECT_EQ(im.pixel(11, 10), qRgba(255, 0, 0, 255));
  EXPECT_EQ(im.pixel(6, 3), qRgba(255, 0, 0, 255));
  EXPECT_EQ(im.pixel(2, 7), qRgba(255, 0, 0, 255));
  EXPECT_EQ(qAlpha(im.pixel(3, 4)), 0);
  EXPECT_EQ(qAlpha(im.pixel(10, 9)), 0);
  const Ink ink = InkOf(im);
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.right, 11);
  EXPECT_EQ(ink.top, 3);
  EXPECT_EQ(ink.bottom, 10);
}

TEST(GraphicsTest, APictureIsDrawnFromItsSourceRectangleAndNoneDrawsNothing) {
  auto source = fw::Picture::New(100, 100, 32);
  auto sg = source->GetGraphics();
  sg->SetForeColor(fw::RuntimeRGBA(0, 0, 255, 0));
  for (int i = 0; i < 50; ++i) sg->DrawRect(i, i, 100 - 2 * i, 100 - 2 * i); // solid blue
  sg.reset();

  auto p = fw::Picture::New(80, 80, 32);
  auto g = p->GetGraphics();
  g->DrawPicture(nullptr, 0, 0, 80, 80, 0, 0, 100, 100);
  EXPECT_EQ(InkOf(Image(p)).top, -1);
  g->DrawPicture(source.get(), 10, 20, 50, 50, 0, 0, 100, 100);
  g.reset();
  const Ink ink = InkOf(Image(p));
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.right, 59);
  EXPECT_EQ(ink.top, 20);
  EXPECT_EQ(ink.bottom, 69);
  EXPECT_EQ(Image(p).pixel(30, 40), qRgba(0, 0, 255, 255));
}

TEST(GraphicsTest, TextStandsOnItsBaseline) {
  auto p = fw::Picture::New(100, 100, 32);
  auto g = p->GetGraphics();
  g->SetTextFont("Helvetica");
  g->SetTextSize(40);
  g->DrawString("H", 10, 60, 0, false);
  g.reset();
  const Ink ink = InkOf(Image(p));
  // "H" sits on the baseline and rises about 0.72 of the size above it.
  EXPECT_NEAR(ink.bottom, 59, 1);
  EXPECT_NEAR(ink.top, 60 - 0.72 * 40, 2);
  EXPECT_NEAR(ink.left, 10 + 3, 3);
}

TEST(GraphicsTest, TheDrawingStateHoldsAndSurvivesAPageBreak) {
  PdfJob job;
  const std::string &path = job.path;
  auto &g = job.g;
  // A fresh surface draws black, not bold.
  EXPECT_EQ(g->ForeColor(), fw::RuntimeRGBA(0, 0, 0, 0));
  EXPECT_FALSE(g->Bold());
  g->SetTextFont("Courier");
  g->SetTextSize(40);
  g->SetBold(true);
  g->SetForeColor(fw::RuntimeRGBA(0, 0, 255, 0));
  g->DrawString("One", 50, 100, 0, false);
  g->NextPage();
  EXPECT_EQ(g->TextFont(), "Courier");
  EXPECT_EQ(g->TextSize(), 40);
  EXPECT_TRUE(g->Bold());
  EXPECT_EQ(g->ForeColor(), fw::RuntimeRGBA(0, 0, 255, 0));
  g->DrawString("Two", 50, 100, 0, false);
  g.reset(); // ends the job

  EXPECT_EQ(PdfInfo(path, "Pages").toInt(), 2);
  const auto fonts = PdfFonts(path, 2);
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(fonts[0].name, "NimbusMonoPS-Bold");
  // Same font, same size, same place on both pages.
  const auto words = PdfWords(path);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1].page, 2);
  EXPECT_NEAR(words[0].xMin, words[1].xMin, 0.01);
  EXPECT_NEAR(words[0].yMax - words[0].yMin, words[1].yMax - words[1].yMin, 0.01);
}

TEST(GraphicsTest, PrinterFontsGoToTheirMetricTwinsAndAreEmbedded) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("fonts.pdf").toStdString();
  auto g = fw::NewPdfPrintJob(path, fw::PaperSize::A4);
  const struct {
    const char *font;
    bool bold;
  } used[] = {{"Helvetica", false}, {"Courier", true}, {"Arial", false}, {"Courier", false}};
  double y = 50;
  for (const auto &u : used) {
    g->SetTextFont(u.font);
    g->SetBold(u.bold);
    g->DrawString(std::string("Text in ") + u.font, 50, y += 30, 0, false);
  }
  g.reset();
  std::map<QString, bool> fonts;
  for (const PdfFont &f : PdfFonts(path)) fonts[f.name] = f.embedded;
  EXPECT_EQ(fonts, (std::map<QString, bool>{{"NimbusSans-Regular", true},
                                            {"NimbusMonoPS-Bold", true},
                                            {"LiberationSans", true},
                                            {"NimbusMonoPS-Regular", true}}));
}

TEST(GraphicsTest, TextWrapsBetweenWordsOnly) {
  PdfJob job;
  const std::string &path = job.path;
  auto &g = job.g;
  g->SetTextFont("Helvetica");
  g->SetTextSize(10);
  g->DrawString("alpha beta gamma", 20, 50, 40, false);          // one word a line
  g->DrawString("alpha beta gamma", 20, 150, 0, false);          // 0: no wrapping
  g->DrawString("Unbreakablewordhere next", 20, 250, 10, false); // a long word stays whole
  g->DrawString("   indented", 20, 350, 300, false);             // leading blanks are kept
  g->DrawString("indented", 20, 400, 300, false);
  g.reset();

  std::map<QString, std::vector<PdfWord>> byText;
  for (const PdfWord &w : PdfWords(path)) byText[w.text].push_back(w);
  ASSERT_EQ(byText["alpha"].size(), 2u);
  // Wrapped: each word on its own line, all starting at x.
  EXPECT_GT(byText["beta"][0].yMin, byText["alpha"][0].yMin + 10);
  EXPECT_GT(byText["gamma"][0].yMin, byText["beta"][0].yMin + 10);
  EXPECT_NEAR(byText["beta"][0].xMin, byText["alpha"][0].xMin, 0.01);
  // Unwrapped: one line.
  EXPECT_NEAR(byText["alpha"][1].yMin, byText["gamma"][1].yMin, 0.01);
  EXPECT_GT(byText["gamma"][1].xMin, byText["beta"][1].xMax);
  ASSERT_EQ(byText["Unbreakablewordhere"].size(), 1u);
  EXPECT_GT(byText["next"][0].yMin, byText["Unbreakablewordhere"][0].yMin + 10);
  ASSERT_EQ(byText["indented"].size(), 2u);
  EXPECT_GT(byText["indented"][0].xMin, byText["indented"][1].xMin + 5);
}

TEST(GraphicsTest, TextWidthIsHowFarTheTextIsDrawnWhateverFontDrawsIt) {
  PdfJob job;
  job.g->SetTextFont("Courier");
  job.g->SetTextSize(40);
  job.g->SetBold(true);
  // Courier takes 0.6 em a character, which the sheets' label tables count on.
  EXPECT_NEAR(job.g->TextWidth("Courier"), 7 * 24, 0.2);
  EXPECT_EQ(job.g->TextWidth(""), 0);
  // Characters Courier lacks are drawn, and measured, in a font that has them.
  // pdftotext may cut a line where the script changes: a line's words
  // together span the text.
  struct Line {
    std::string text;
    double y, width, from = 1e9, to = -1e9;
  };
  std::vector<Line> lines;
  for (const char *t : {"Courier", "春祭り", "Bingo大会", "第一回春祭りビンゴ"}) {
    lines.push_back({t, 60.0 * double(lines.size() + 2), job.g->TextWidth(t)});
    job.g->DrawString(t, 50, lines.back().y, 0, false);
  }
  EXPECT_GT(lines[1].width, 3 * 24 + 30);
  // Of several lines, the widest.
  EXPECT_EQ(job.g->TextWidth("Bingo大会\nCourier"), lines[2].width);
  job.g.reset();
  constexpr double kMargin = 10; // the PDF job's, around the page
  for (const PdfWord &w : PdfWords(job.path))
    for (Line &line : lines)
      if (w.yMin < kMargin + line.y && w.yMax > kMargin + line.y) {
        line.from = std::min(line.from, w.xMin);
        line.to = std::max(line.to, w.xMax);
      }
  for (const Line &line : lines) EXPECT_NEAR(line.to - line.from, line.width, 0.1) << line.text;

  // Colour emoji, which poppler cannot read back, measured against their ink.
  auto p = fw::Picture::New(400, 100, 32);
  auto pg = p->GetGraphics();
  pg->SetTextSize(40);
  const double emoji = pg->TextWidth("🎉🎉🎉");
  pg->DrawString("🎉🎉🎉", 0, 60, 0, false);
  pg.reset();
  const Ink ink = InkOf(Image(p));
  EXPECT_GT(emoji, 3 * 24);
  EXPECT_LE(ink.right, emoji + 1);
  EXPECT_GE(ink.right, emoji - 8);
}

TEST(GraphicsTest, AJobWithNothingDrawnWritesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("empty.pdf");
  auto g = fw::NewPdfPrintJob(path.toStdString(), fw::PaperSize::Letter);
  g->SetTextFont("Helvetica");
  g->SetForeColor(fw::RuntimeRGBA(255, 0, 0, 0));
  g.reset();
  EXPECT_FALSE(QFile::exists(path));
}

TEST(ColorTest, ComponentsAreClampedAndAlphaZeroIsOpaque) {
  EXPECT_EQ(fw::RuntimeRGBA(0, 0, 255, 0), (fw::Color{0, 0, 255, 0}));
  EXPECT_EQ(fw::RuntimeRGBA(-5, 300, 128, 0), (fw::Color{0, 255, 128, 0}));
}

TEST(IntegerListTest, EntriesAreReadAndWrittenWithinTheBounds) {
  fw::IntegerList list(14);
  EXPECT_EQ(list.UBound(), 14);
  EXPECT_EQ(list.Get(14), 0);
  list.Set(0, 7);
  list.Set(14, -3);
  EXPECT_EQ(list.Get(0), 7);
  EXPECT_EQ(list.Get(14), -3);
  EXPECT_THROW(list.Get(15), fw::OutOfBoundsException);
  EXPECT_THROW(list.Set(-1, 0), fw::OutOfBoundsException);
  EXPECT_EQ(fw::IntegerList(-1).UBound(), -1);
  EXPECT_THROW(fw::IntegerList(-2), fw::OutOfBoundsException);
  fw::IntegerList empty(-1);
  empty.Shuffle();
}

TEST(IntegerListTest, AShuffleIsAUniformPermutation) {
  fw::IntegerList list(14);
  for (int k = 0; k <= 14; ++k) list.Set(k, 100 + k);
  list.Shuffle();
  std::vector<int> values;
  for (int k = 0; k <= 14; ++k) values.push_back(list.Get(k));
  std::vector<int> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(15);
  std::iota(expected.begin(), expected.end(), 100);
  EXPECT_EQ(sorted, expected);

  // All six orders of three entries come up equally often: 60000 shuffles
  // give each about 10000 (standard deviation about 91).
  std::map<std::vector<int>, int> orders;
  fw::IntegerList three(2);
  for (int i = 0; i < 60000; ++i) {
    for (int k = 0; k <= 2; ++k) three.Set(k, k);
    three.Shuffle();
    ++orders[{three.Get(0), three.Get(1), three.Get(2)}];
  }
  ASSERT_EQ(orders.size(), 6u);
  for (const auto &[order, n] : orders) EXPECT_NEAR(n, 10000, 600);
}

} // namespace
