// The text area and the printer that lays its text out in blocks.
#include "graphics_recorder.h"

#include "framework/controlbuilder.h"
#include "framework/controls_native.h"
#include "framework/painter_graphics_native.h"
#include "framework/propertylist.h"
#include "framework/qt_convert_native.h"
#include "framework/textarea.h"
#include "framework/window.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Each test gets a window holding one read-only text area named "T" whose text has two carriage
// returns in a row.
class TextAreaTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_shared<fw::Window>("TextAreaTest.Window");
    window->Constructor();
    fw::CreateControl<fw::TextArea>(*window, "T", nullptr,
                                    fw::EncodePropertyList({{"ReadOnly", true}, {"Text", "one\r\rtwo"}}));
    // The pointer refers to a control inside window and is used only while the window is open;
    // TearDown closes it.
    area = window->ControlAs<fw::TextArea>("T");
  }
  void TearDown() override { window->Close(); }
  // The native widget behind the text area is a QTextEdit.
  QTextEdit *Edit() const { return static_cast<QTextEdit *>(fw::WidgetOf(*area)); }

  std::shared_ptr<fw::Window> window;
  fw::TextArea *area = nullptr;
};

// What both the text area and the drawing of text take for a paragraph end.
TEST(Paragraphs, EndAtCrLfOrCrLfAlike) {
  const struct {
    const char *text;
    QStringList paragraphs;
  } cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"end\r", {"end", ""}},
  };
  for (const auto &c : cases) EXPECT_EQ(fw::Paragraphs(QString::fromUtf8(c.text)), c.paragraphs) << c.text;
}

TEST_F(TextAreaTest, CarriageReturnsAreParagraphBreaks) {
  EXPECT_EQ(area->Text(), "one\r\rtwo");
  // "one\r\rtwo" becomes three blocks: "one", an empty one and "two".
  EXPECT_EQ(Edit()->document()->blockCount(), 3);
  EXPECT_TRUE(area->ReadOnly());
}

TEST_F(TextAreaTest, MarkupInTheTextStaysText) {
  area->SetText("<b>bold</b> &amp;");
  EXPECT_EQ(area->Text(), "<b>bold</b> &amp;");
  // The text is set as plain text, so tags and entities appear as typed and are not rendered.
  EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("<b>bold</b> &amp;"));
}

TEST_F(TextAreaTest, SelectionCountsCharacters) {
  // The emoji takes two UTF-16 units in Qt but counts as one character, so SelStart 1 and
  // SelLength 2 select "ab".
  area->SetText("\xF0\x9F\x98\x80"
                "abcd"); // one character outside the BMP first
  EXPECT_EQ(area->SelStart(), 0);
  EXPECT_EQ(area->SelLength(), 0);
  area->SetSelStart(1);
  area->SetSelLength(2);
  EXPECT_EQ(Edit()->textCursor().selectedText(), QStringLiteral("ab"));
  EXPECT_EQ(area->SelStart(), 1);
  EXPECT_EQ(area->SelLength(), 2);
}

// ---- StyledTextPrinter ---------------------------------------------------

struct PrinterFixture : ::testing::Test {
  // The recorder writes into log, which the tests read; the font set here is the one the first
  // test resolves again to measure the lines.
  PrinterFixture() : log(std::make_shared<DrawLog>()), g(log) {
    g.SetTextFont("Courier");
    g.SetTextSize(10);
    g.SetBold(true);
  }

  std::shared_ptr<DrawLog> log;
  GraphicsRecorder g;
};

QString Words(int n) {
  QStringList words;
  for (int i = 1; i <= n; ++i) words << QStringLiteral("word%1").arg(i);
  return words.join(QLatin1Char(' '));
}

TEST_F(PrinterFixture, LinesFitTheWidthAndKeepEveryWordInOrder) {
  const QString text = Words(60);
  fw::StyledTextPrinter printer(g, text.toStdString(), 200);
  while (!printer.Eof()) printer.DrawBlock(36, 36, 672);

  // A one-pixel image on which a point counts as one pixel, so the measured widths are in the same
  // units as the width of 200 passed to the printer.
  QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  fw::SetPointsArePixels(device);
  const QFontMetricsF fm(QFont(fw::PainterGraphics::ResolveFont("Courier", 10, true), &device), &device);
  QStringList drawn;
  ASSERT_GT(log->size(), 1u);
  for (const DrawnItem &item : *log) {
    const QString line = QString::fromStdString(item.text);
    EXPECT_LE(fm.horizontalAdvance(line), 200.0) << item.text;
    EXPECT_EQ(item.x, 36);
    drawn << line;
  }
  // Joining the drawn lines with single blanks gives back the text, so no word was lost, split or
  // moved.
  EXPECT_EQ(drawn.join(QLatin1Char(' ')), text);
}

TEST_F(PrinterFixture, EachBlockTakesTheWholeLinesThatFitItsHeight) {
  std::string text;
  // Ten lines separated by carriage returns, with none after the last, so there is no trailing
  // empty line.
  for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + (i < 10 ? "\r" : "");
  fw::StyledTextPrinter printer(g, text, 492);
  ASSERT_EQ(printer.LineCount(), 10);
  const double h = printer.LineHeight();
  ASSERT_GT(h, 0);

  // A block 3.5 lines high takes only the 3 lines that fit whole.
  printer.DrawBlock(36, 100, 3.5 * h);
  ASSERT_EQ(log->size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*log)[i].text, "line " + std::to_string(i + 1));
    // Each line's y lies within its own slot: below 100 + i·h and no lower than 100 + (i+1)·h.
    EXPECT_GT((*log)[i].y, 100 + double(i) * h);
    EXPECT_LE((*log)[i].y, 100 + double(i + 1) * h);
  }
  // A block lower than one line still takes one, so printing always ends.
  printer.DrawBlock(36, 36, h / 2);
  EXPECT_EQ(log->size(), 4u);
  while (!printer.Eof()) printer.DrawBlock(36, 36, 3.5 * h);
  EXPECT_EQ(log->size(), 10u);
}

TEST_F(PrinterFixture, EmptyLinesTakeTheirPlaceAndAnEmptyTextIsDoneAtOnce) {
  fw::StyledTextPrinter paragraphs(g, "a\r\rb", 492);
  EXPECT_EQ(paragraphs.LineCount(), 3);
  paragraphs.DrawBlock(0, 0, 672);
  ASSERT_EQ(log->size(), 2u);
  // The empty middle line is not drawn but keeps its place, so "b" is two line heights below "a".
  EXPECT_NEAR((*log)[1].y - (*log)[0].y, 2 * paragraphs.LineHeight(), 1e-9);

  fw::StyledTextPrinter empty(g, "", 492);
  // An empty text is done before any block is drawn, so a loop on Eof ends at once.
  EXPECT_TRUE(empty.Eof());
}

} // namespace
