// Card sheets printed for real: the print run goes through Qt's printer
// into PDF files (kept in the build tree to look at), which poppler reads
// back: pages, paper, texts, fonts, and that nothing falls off the page.
#include "pdf_tools.h"
#include "program_fixture.h"
#include "test_picture.h"

#include "cards/printcards.h"
#include "framework/picture_native.h"
#include "framework/printing.h"
#include "state/globals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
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

class PrintPdfTest : public ProgramTest, public ::testing::WithParamInterface<PdfCase> {};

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
  const QStringList images = ToolOutput("pdfimages", {"-list", QString::fromStdString(path)}).split('\n');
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

class PrintedLabelTest : public ProgramTest, public ::testing::WithParamInterface<std::tuple<PdfCase, LabelCase>> {};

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

// The card numbers of each page of a PDF file, in reading order, one text
// per page.
std::vector<QString> NumbersByPage(const std::string &path) {
  std::vector<PdfPage> pages;
  const auto words = PdfWords(path, &pages);
  std::vector<QString> numbers(pages.size());
  for (const PdfWord &w : words) {
    bool isNumber = false;
    w.text.toInt(&isNumber);
    if (isNumber) numbers[size_t(w.page - 1)] += w.text + ' ';
  }
  return numbers;
}

// Every page holds a full sheet of numbers, and no two pages share them.
void ExpectFreshSheets(const std::string &path, int sheets) {
  const auto numbers = NumbersByPage(path);
  ASSERT_EQ(int(numbers.size()), sheets);
  for (const QString &page : numbers) EXPECT_EQ(page.count(' '), 96);
  EXPECT_EQ(std::set<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
}

// The spool files of the print jobs go to a folder of the test's own
// (TMPDIR), so a test can see that none is left behind.
class SpoolFolder {
public:
  SpoolFolder() : old_(qgetenv("TMPDIR")) { qputenv("TMPDIR", dir_.path().toUtf8()); }
  ~SpoolFolder() {
    if (old_.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", old_);
  }
  QStringList Left() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
  // Points TMPDIR at a file, where no spool file can be made.
  void Block() {
    QFile file(dir_.filePath("not-a-folder"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    qputenv("TMPDIR", file.fileName().toUtf8());
  }

private:
  QTemporaryDir dir_;
  QByteArray old_;
};

struct CopiesCase {
  const char *name;
  int copies, batch;
  bool test;
  int sheets;
};

class CopiesTest : public ProgramTest, public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(CopiesTest, EveryCopyIsASheetOfItsOwnWithFreshNumbers) {
  const CopiesCase &c = GetParam();
  SpoolFolder spool;
  const std::string path = OutputPath("cards-copies.pdf");
  QFile::remove(QString::fromStdString(path));
  PrintBatchSize = c.batch;
  TestDrive = c.test;
  desktop.printSurface = [&] { return fw::NewPdfPrintJob(path, fw::PaperSize::Letter, c.copies); };
  PrintCardsUSLetter();
  ExpectFreshSheets(path, c.sheets);
  EXPECT_FALSE(TestDrive);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(spool.Left().empty()) << spool.Left().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Runs, CopiesTest,
                         ::testing::Values(CopiesCase{"ThreeCopiesOfABatchOfTwo", 3, 2, false, 6},
                                           CopiesCase{"TwoCopiesOfATestSheet", 2, 5, true, 2},
                                           CopiesCase{"OneCopy", 1, 3, false, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// Print jobs of the framework, run as the program runs them.
using PrintPdfJobTest = ProgramTest;

// A file that cannot be written is reported, naming it and the reason; the
// spool file goes all the same.
TEST_F(PrintPdfJobTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  const QTemporaryDir dir;
  SpoolFolder spool;
  const std::string targets[] = {dir.filePath("missing/cards.pdf").toStdString(), dir.path().toStdString()};
  PrintBatchSize = 1;
  for (const std::string &target : targets) {
    SCOPED_TRACE(target);
    desktop.messages.clear();
    desktop.printSurface = [&] { return fw::NewPdfPrintJob(target, fw::PaperSize::A4); };
    PrintCardsA4();
    ASSERT_EQ(desktop.messages.size(), 1u);
    const std::string start = "The print job could not be written to \"" + target + "\": ";
    EXPECT_EQ(desktop.messages[0].substr(0, start.size()), start) << desktop.messages[0];
    EXPECT_GT(desktop.messages[0].size(), start.size()) << "no reason given";
    EXPECT_TRUE(spool.Left().empty()) << spool.Left().join(", ").toStdString();
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
  EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

// A job with nowhere to spool its pages is reported at once and prints
// nothing, as if the dialog had been cancelled.
TEST_F(PrintPdfJobTest, AJobThatCannotBeSpooledIsReportedAndPrintsNothing) {
  const QTemporaryDir dir;
  SpoolFolder spool;
  spool.Block();
  const std::string target = dir.filePath("cards.pdf").toStdString();
  PrintBatchSize = 1;
  TestDrive = true;
  desktop.printSurface = [&] { return fw::NewPdfPrintJob(target, fw::PaperSize::A4); };
  PrintCardsA4();
  ASSERT_EQ(desktop.messages.size(), 1u);
  const std::string start = "The print job for \"" + target + "\" could not be spooled: ";
  EXPECT_EQ(desktop.messages[0].substr(0, start.size()), start) << desktop.messages[0];
  EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
  EXPECT_FALSE(TestDrive);
}

// Answers the real print dialog the way a person would: picks the PDF
// file entry, types the file name, sets the copies and presses Print, or
// cancels. It also notes which choices the dialog offers.
struct DialogSeen {
  QStringList printers;
  bool offersRange = true, offersCollate = true, offersAllPages = false;
};
void AnswerPrintDialog(const std::string &path, bool accept, int copies, DialogSeen *seen) {
  QTimer::singleShot(50, [=] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog) return AnswerPrintDialog(path, accept, copies, seen); // not up yet
    auto *list = dialog->findChild<QComboBox *>("printers");
    auto *file = dialog->findChild<QLineEdit *>("filename");
    auto *copiesBox = dialog->findChild<QSpinBox *>("copies");
    if (!list || !file || !copiesBox) {
      ADD_FAILURE() << "the print dialog has no printer list, file name field or copies";
      return dialog->reject();
    }
    for (int i = 0; i < list->count(); ++i) seen->printers << list->itemText(i);
    // Shown on its tab page, once the page and the dialog's options are.
    auto *range = dialog->findChild<QWidget *>("gbPrintRange");
    const auto shown = [range](const char *name) {
      auto *w = range ? range->findChild<QWidget *>(name) : nullptr;
      for (; w && !qobject_cast<QStackedWidget *>(w->parentWidget()); w = w->parentWidget())
        if (w->isHidden()) return false;
      return w != nullptr;
    };
    seen->offersRange =
        shown("printRange") || shown("pagesRadioButton") || shown("from") || shown("to") || shown("label_3"); // "to"
    auto *collate = dialog->findChild<QWidget *>("collate");
    seen->offersCollate = collate && !collate->isHidden();
    seen->offersAllPages = shown("printAll");
    if (!accept) return dialog->reject();
    list->setCurrentIndex(list->findText("Print to File (PDF)"));
    file->setText(QString::fromStdString(path));
    copiesBox->setValue(copies);
    dialog->accept();
  });
}

using PrintDialogTest = ProgramTest;

TEST_F(PrintDialogTest, TheRealDialogPrintsToAFileOrCancelsQuietly) {
  desktop.printSurface = [] { return fw::RealDesktop().OpenPrinterDialog(); };
  SpoolFolder spool;
  PrintBatchSize = 2;
  const std::string path = OutputPath("cards-from-dialog.pdf");
  QFile::remove(QString::fromStdString(path));

  // Three copies of a batch of two: six sheets, none like another. The
  // dialog offers no page range (the program prints every sheet it
  // draws) and no collation (every copy is new sheets).
  DialogSeen seen;
  AnswerPrintDialog(path, true, 3, &seen);
  PrintCardsA4();
  EXPECT_TRUE(seen.printers.contains("Print to File (PDF)")) << seen.printers.join(", ").toStdString();
  EXPECT_FALSE(seen.offersRange);
  EXPECT_FALSE(seen.offersCollate);
  EXPECT_TRUE(seen.offersAllPages);
  ExpectFreshSheets(path, 6);
  EXPECT_TRUE(desktop.messages.empty());

  QFile::remove(QString::fromStdString(path));
  TestDrive = true;
  AnswerPrintDialog(path, false, 1, &seen);
  PrintCardsA4();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_FALSE(TestDrive);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(spool.Left().empty()) << spool.Left().join(", ").toStdString();
}

TEST_F(PrintPdfJobTest, ARunThatDrawsNoSheetWritesNoFile) {
  const std::string path = OutputPath("cards-none.pdf");
  QFile::remove(QString::fromStdString(path));
  PrintBatchSize = 0;
  SpoolFolder spool;
  desktop.printSurface = [&] { return fw::NewPdfPrintJob(path, fw::PaperSize::Letter); };
  PrintCardsUSLetter();
  EXPECT_EQ(desktop.printDialogs, 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(spool.Left().empty()) << spool.Left().join(", ").toStdString();
}

} // namespace
