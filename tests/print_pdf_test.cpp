// Card sheets printed for real: the print run goes through Qt's printer
// into PDF files (kept in the build tree to look at), which poppler reads
// back: pages, paper, texts, fonts, and that nothing falls off the page.
#include "fake_desktop.h"
#include "pdf_tools.h"
#include "test_picture.h"

#include "cards/printcards.h"
#include "core/globals.h"
#include "framework/picture_native.h"
#include "framework/printing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "version.h"

namespace {

struct PdfCase {
  const char *name;
  void (*print)();
  fw::PaperSize paper;
  const char *file;
  int sheets;
  double width, height; // paper, points
};

class PrintPdfTest : public ::testing::TestWithParam<PdfCase> {
protected:
  void SetUp() override { ResetSharedValues(); }
  void TearDown() override { ResetSharedValues(); }
  FakeDesktop desktop;
};

// Each test process prints into a folder of its own: ctest runs every case
// in a process of its own and the whole program shuffled at the same time,
// and a file they shared would be written by one while another reads it.
std::string OutputPath(const char *file) {
  static const QTemporaryDir dir(QStringLiteral(PELLOWIN_TEST_OUTPUT_DIR "/print-pdf-XXXXXX"));
  return dir.filePath(QString::fromUtf8(file)).toStdString();
}

// Keeps a checked file in the build tree for a person to look at, put over
// the last run's copy in one step.
void KeepToLookAt(const std::string &path, const char *file) {
  const std::string kept = std::string(PELLOWIN_TEST_OUTPUT_DIR) + "/" + file;
  EXPECT_EQ(std::rename(path.c_str(), kept.c_str()), 0) << kept;
}

TEST_P(PrintPdfTest, ABatchPrintsOneFullSheetPerPage) {
  const PdfCase &c = GetParam();
  const std::string path = OutputPath(c.file);
  QFile::remove(QString::fromStdString(path));
  PrintBatchSize = c.sheets;
  MyTopLabelText = "Top Label";
  MyBottomLabelText = "Lower Label";
  MyTopLabelColor = "Blue";
  MyBottomLabelColor = "Red";
  FSImage = NestedSquaresPicture();
  desktop.printSurface = [&] { return fw::NewPdfPrintJob(path, c.paper); };

  c.print();

  ASSERT_EQ(PdfInfo(path, "Pages").toInt(), c.sheets);
  std::vector<PdfPage> pages;
  const auto words = PdfWords(path, &pages);
  ASSERT_EQ(int(pages.size()), c.sheets);
  EXPECT_NEAR(pages[0].width, c.width, 0.5);
  EXPECT_NEAR(pages[0].height, c.height, 0.5);

  // The print system's default margins for a PDF job; nothing may reach
  // past them.
  constexpr double kMargin = 10;
  std::map<int, std::map<QString, int>> perPage;
  std::map<int, int> numbersPerPage;
  for (const PdfWord &w : words) {
    ++perPage[w.page][w.text];
    bool isNumber = false;
    const int v = w.text.toInt(&isNumber);
    if (isNumber) {
      EXPECT_TRUE(v >= 1 && v <= 75) << w.text.toStdString();
      ++numbersPerPage[w.page];
    }
    EXPECT_GE(w.xMin, kMargin - 0.5) << w.text.toStdString();
    EXPECT_GE(w.yMin, kMargin - 0.5) << w.text.toStdString();
    EXPECT_LE(w.xMax, c.width - kMargin) << w.text.toStdString();
    EXPECT_LE(w.yMax, c.height - kMargin) << w.text.toStdString();
  }
  for (int page = 1; page <= c.sheets; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    auto &counts = perPage[page];
    EXPECT_EQ(numbersPerPage[page], 96);
    for (const char *letter : {"B", "I", "N", "G", "O"}) EXPECT_EQ(counts[letter], 4) << letter;
    EXPECT_EQ(counts["Top"], 1);
    EXPECT_EQ(counts["Lower"], 1);
    EXPECT_EQ(counts["Label"], 2);
    EXPECT_EQ(counts["Orvane"], 1);
    EXPECT_EQ(counts[PELLOWIN_WEB_HOST], 1);
  }

  // Four pictures a sheet, all of them one image stored once.
  const QStringList images = RunTool("pdfimages", {"-list", QString::fromStdString(path)}).split('\n');
  int drawn = 0;
  std::set<QString> objects;
  for (const QString &line : images) {
    const QStringList f = line.simplified().split(' ');
    if (f.size() > 10 && f[2] == "image") {
      ++drawn;
      objects.insert(f[10]);
    }
  }
  EXPECT_EQ(drawn, 4 * c.sheets);
  EXPECT_EQ(objects.size(), 1u);

  // The printer fonts went to their metric twins, embedded in the file.
  std::map<QString, bool> fonts;
  for (const PdfFont &f : PdfFonts(path)) fonts[f.name] = f.embedded;
  EXPECT_EQ(fonts, (std::map<QString, bool>{{"NimbusSans-Regular", true}, {"NimbusMonoPS-Bold", true}}));
  KeepToLookAt(path, c.file);
}

INSTANTIATE_TEST_SUITE_P(Papers, PrintPdfTest,
                         ::testing::Values(PdfCase{"USLetter", &PrintCardsUSLetter, fw::PaperSize::Letter,
                                                   "cards-us-letter.pdf", 3, 612, 792},
                                           PdfCase{"A4", &PrintCardsA4, fw::PaperSize::A4, "cards-a4.pdf", 2, 595.28,
                                                   841.89}),
                         [](const auto &info) { return std::string(info.param.name); });

// Labels in any script, printed for real: every glyph of both labels is
// on the paper, within the span of the cards, and a label that fits at its
// full size is centred where the layout centres a Courier label as wide.
struct LabelCase {
  const char *name;
  std::string label;
  bool fits; // at 40 points, over the cards
};

class PrintedLabelTest : public ::testing::TestWithParam<std::tuple<PdfCase, LabelCase>> {
protected:
  void SetUp() override { ResetSharedValues(); }
  void TearDown() override { ResetSharedValues(); }
  FakeDesktop desktop;
};

// Poppler reads no colour-emoji glyphs back: the text it finds is the
// label without its blanks and emoji.
QString ReadableText(const std::string &label) {
  QString out;
  for (char32_t c : QString::fromStdString(label).toUcs4())
    if (c != ' ' && (c < 0x1F000 || c > 0x1FAFF)) out += QString::fromUcs4(&c, 1);
  return out;
}

TEST_P(PrintedLabelTest, EveryGlyphLandsOnThePaperCentredOverTheCards) {
  const auto &[paper, label] = GetParam();
  const bool letter = paper.paper == fw::PaperSize::Letter;
  // The cards' span, and the centre of the layout's table.
  const double left = 10, right = letter ? 566 : 563, centre = letter ? 286.5 : 288.5;
  const double baselines[2] = {56, letter ? 405.0 : 431.0};
  PrintBatchSize = 1;
  MyTopLabelText = label.label;
  MyBottomLabelText = label.label;

  // In a PDF file through the print system, which keeps a margin of 10
  // points around the page.
  const std::string file = std::string("label-") + paper.name + "-" + label.name + ".pdf";
  const std::string path = OutputPath(file.c_str());
  desktop.printSurface = [&] { return fw::NewPdfPrintJob(path, paper.paper); };
  paper.print();
  const auto words = PdfWords(path);
  constexpr double kMargin = 10;
  for (double baseline : baselines) {
    SCOPED_TRACE("PDF, label on baseline " + std::to_string(int(baseline)));
    QString text;
    double from = 1e9, to = -1e9;
    for (const PdfWord &w : words) {
      if (w.yMin >= kMargin + baseline || w.yMax <= kMargin + baseline) continue;
      text += w.text;
      from = std::min(from, w.xMin - kMargin);
      to = std::max(to, w.xMax - kMargin);
    }
    EXPECT_EQ(text.toStdString(), ReadableText(label.label).toStdString());
    EXPECT_GE(from, left - 0.1);
    EXPECT_LE(to, right + 0.1);
    if (label.fits) EXPECT_NEAR((from + to) / 2, centre, 1);
    else EXPECT_GT(to - from, 0.9 * (right - left)) << "drawn smaller than it had to be";
  }
  KeepToLookAt(path, file.c_str());

  // On a picture wider than any paper, where a glyph past the paper's edge
  // would show, emoji included: the ink of each label keeps to the span.
  auto sheet = fw::Picture::New(1000, 800, 32);
  desktop.printSurface = [&] { return sheet->GetGraphics(); };
  paper.print();
  const QImage &image = sheet->native().image;
  for (double baseline : baselines) {
    SCOPED_TRACE("picture, label on baseline " + std::to_string(int(baseline)));
    int from = image.width(), to = -1;
    // From above the tallest glyph to below the deepest, short of the
    // grid above and the heading letters below.
    for (int y = int(baseline) - 46; y <= int(baseline) + 8; ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) != 0) {
          from = std::min(from, x);
          to = std::max(to, x);
        }
    ASSERT_GE(to, 0) << "no ink";
    EXPECT_GE(from, left - 1);
    EXPECT_LE(to, right + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, PrintedLabelTest,
    ::testing::Combine(
        ::testing::Values(PdfCase{"USLetter", &PrintCardsUSLetter, fw::PaperSize::Letter, "", 1, 612, 792},
                          PdfCase{"A4", &PrintCardsA4, fw::PaperSize::A4, "", 1, 595.28, 841.89}),
        ::testing::Values(LabelCase{"Ascii16", "Sixteen chars!!!", true},
                          LabelCase{"Ascii20", "Twenty characters!!!", true},
                          LabelCase{"Ascii40", "Annual Spring Festival Bingo Night 2026!", false},
                          LabelCase{"Ascii500", std::string(500, 'W'), false}, LabelCase{"FullWidth3", "春祭り", true},
                          LabelCase{"FullWidth16", "第一回春祭りビンゴ大会東京会場！", false},
                          LabelCase{"Emoji", "🎉🎉🎉🎉 BINGO 🎉🎉🎉🎉", true}, LabelCase{"Mixed", "Bingo 大会 2026", true})),
    [](const auto &info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

// Answers the real print dialog the way a person would: picks the PDF
// file entry, types the file name and presses Print, or cancels.
void AnswerPrintDialog(const std::string &path, bool accept, QStringList *printers) {
  QTimer::singleShot(50, [=] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog) return AnswerPrintDialog(path, accept, printers); // not up yet
    auto *list = dialog->findChild<QComboBox *>("printers");
    auto *file = dialog->findChild<QLineEdit *>("filename");
    if (!list || !file) {
      ADD_FAILURE() << "the print dialog has no printer list or file name field";
      return dialog->reject();
    }
    for (int i = 0; i < list->count(); ++i) *printers << list->itemText(i);
    if (!accept) return dialog->reject();
    list->setCurrentIndex(list->findText("Print to File (PDF)"));
    file->setText(QString::fromStdString(path));
    dialog->accept();
  });
}

TEST(PrintDialogTest, TheRealDialogPrintsToAFileOrCancelsQuietly) {
  FakeDesktop desktop;
  desktop.printSurface = [] { return fw::RealDesktop().OpenPrinterDialog(); };
  ResetSharedValues();
  PrintBatchSize = 2;
  const std::string path = OutputPath("cards-from-dialog.pdf");
  QFile::remove(QString::fromStdString(path));

  QStringList printers;
  AnswerPrintDialog(path, true, &printers);
  PrintCardsA4();
  EXPECT_TRUE(printers.contains("Print to File (PDF)")) << printers.join(", ").toStdString();
  EXPECT_EQ(PdfInfo(path, "Pages").toInt(), 2);

  QFile::remove(QString::fromStdString(path));
  TestDrive = true;
  AnswerPrintDialog(path, false, &printers);
  PrintCardsA4();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_FALSE(TestDrive);
  EXPECT_TRUE(desktop.messages.empty());
  ResetSharedValues();
}

TEST(PrintPdfJobTest, ARunThatDrawsNoSheetWritesNoFile) {
  FakeDesktop desktop;
  ResetSharedValues();
  const std::string path = OutputPath("cards-none.pdf");
  QFile::remove(QString::fromStdString(path));
  PrintBatchSize = 0;
  desktop.printSurface = [&] { return fw::NewPdfPrintJob(path, fw::PaperSize::Letter); };
  PrintCardsUSLetter();
  EXPECT_EQ(desktop.printDialogs, 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

} // namespace
