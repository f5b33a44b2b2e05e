// The card-sheet print run, drawn on a surface that records every call:
// both layouts against their tables, the numbers, the labels and colours,
// the batch loop and what a run does while it yields to the event loop.
#include "layout_tables.h"
#include "program_fixture.h"
#include "recording_graphics.h"

#include "cards/printcards.h"
#include "cards/window1.h"
#include "framework/picture_native.h"
#include "state/globals.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <thread>
#include <tuple>

namespace {

// A run as the program starts it with no settings file: the settings at
// their defaults, and a blank picture in the free square.
class PrintRunTest : public ProgramTest {
protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ApplyDirectives();
    FSImage = fw::Picture::New(kFreeSquare, kFreeSquare, 32);
    desktop.printSurface = [this] { return std::make_unique<RecordingGraphics>(log); };
  }

  std::vector<DrawnNumber> RunAndMatch(const LayoutSpec &layout, int sheets) {
    layout.print();
    return MatchRun(
        log->calls,
        ExpectedSheet(layout, MyTopLabelText, MyTopLabelColor, MyBottomLabelText, MyBottomLabelColor, FSImage.get()),
        sheets);
  }
  // The first DrawString call with this wrap width and baseline.
  const GraphicsCall *TextAt(double wrap, double y) const {
    for (const auto &c : log->calls)
      if (c.op == GraphicsCall::DrawString && c.w == wrap && c.y == y) return &c;
    return nullptr;
  }

  std::shared_ptr<GraphicsLog> log = std::make_shared<GraphicsLog>();
};

class LayoutTest : public PrintRunTest, public ::testing::WithParamInterface<const LayoutSpec *> {};

std::string LayoutName(const ::testing::TestParamInfo<const LayoutSpec *> &info) { return info.param->name; }

TEST_P(LayoutTest, EverySheetIsDrawnInTheTablesOrderAndPlaces) {
  const LayoutSpec &layout = *GetParam();
  PrintBatchSize = 2;
  MyTopLabelColor = "Blue";
  MyBottomLabelColor = "red";
  const auto numbers = RunAndMatch(layout, 2);
  ASSERT_FALSE(HasFailure());

  // Per sheet: 96 squares, 20 heading letters, 96 numbers, 4 pictures, 2
  // labels and 1 maker line, told apart by their wrap widths.
  std::map<double, int> texts;
  for (const auto &c : log->calls)
    if (c.op == GraphicsCall::DrawString) ++texts[c.w];
  EXPECT_EQ(log->Count(GraphicsCall::DrawRect), 2 * 96);
  EXPECT_EQ(texts[10], 2 * 20);
  EXPECT_EQ(texts[100], 2 * 96);
  EXPECT_EQ(log->Count(GraphicsCall::DrawPicture), 2 * 4);
  EXPECT_EQ(texts[700], 2 * 2);
  EXPECT_EQ(texts[300], 2 * 1);

  // No column of any card repeats a number; column N has four, in rows 1,
  // 2, 4 and 5; the two sheets got numbers of their own.
  std::map<std::tuple<int, int, int>, std::set<int>> columns;
  std::map<std::tuple<int, int, int>, std::set<int>> rows;
  for (const auto &n : numbers) {
    const auto key = std::make_tuple(n.sheet, n.card, n.column);
    EXPECT_TRUE(columns[key].insert(n.value).second)
        << "sheet " << n.sheet << " card " << n.card << " column " << n.column << " repeats " << n.value;
    rows[key].insert(n.row);
  }
  ASSERT_EQ(columns.size(), 2u * 4 * 5);
  for (const auto &[key, rowSet] : rows)
    EXPECT_EQ(rowSet, std::get<2>(key) == 2 ? std::set<int>({0, 1, 3, 4}) : std::set<int>({0, 1, 2, 3, 4}));
  std::vector<int> first, second;
  for (const auto &n : numbers) (n.sheet == 0 ? first : second).push_back(n.value);
  EXPECT_NE(first, second);
}

TEST_P(LayoutTest, EveryValueReachesEveryRowOfItsColumn) {
  // 200 sheets make 800 cards: each of a column's 15 values is expected
  // about 53 times in each row. A biased shuffle leaves cells far off.
  PrintBatchSize = 200;
  const auto numbers = RunAndMatch(*GetParam(), 200);
  ASSERT_FALSE(HasFailure());
  std::map<std::tuple<int, int, int>, int> seen; // column, row, value
  for (const auto &n : numbers) ++seen[{n.column, n.row, n.value}];
  const int base[5] = {1, 16, 31, 46, 61};
  for (int column = 0; column < 5; ++column)
    for (int row = 0; row < 5; ++row) {
      if (column == 2 && row == 2) continue;
      for (int v = base[column]; v < base[column] + 15; ++v) {
        const int n = seen[{column, row, v}];
        EXPECT_TRUE(n >= 15 && n <= 110) << "value " << v << " in row " << row + 1 << ": " << n << " times";
      }
    }
}

TEST_P(LayoutTest, LabelLengthPicksItsStart) {
  const LayoutSpec &layout = *GetParam();
  const struct {
    std::string label;
    double x;
  } cases[] = {
      {"", 0},
      {"X", layout.labelX[0]},
      {"Fun BINGO 1", layout.labelX[10]},
      {"Sixteen chars!!!", layout.labelX[15]},
      // Longer ones, which only a settings file holds, stay centred.
      {"Seventeen chars!!", layout.labelX[15] - 12},
      {"Twenty characters!!!", LabelX(layout, 20)},
      {"Grüße à Noël", layout.labelX[11]}, // characters, not bytes
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("label \"" + c.label + "\"");
    log->calls.clear();
    MyTopLabelText = c.label;
    MyBottomLabelText = c.label;
    layout.print();
    const GraphicsCall *top = TextAt(700, layout.topLabelY);
    const GraphicsCall *bottom = TextAt(700, layout.bottomLabelY);
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->text, c.label);
    EXPECT_EQ(top->x, c.x);
    EXPECT_EQ(bottom->x, c.x);
  }
}

TEST_P(LayoutTest, ALabelOfAnyWidthIsCentredOverTheCardsAndKeepsWithinThem) {
  // The recording surface measures full-width characters a full em and
  // emoji 1.25 em, against Courier's 0.6 em.
  const LayoutSpec &layout = *GetParam();
  const double left = layout.cards[0].left, right = layout.cards[1].left + 258;
  const struct {
    std::string label;
    double x;     // where it starts, or NaN: centred by the table
    bool smaller; // drawn below 40 points to fit
  } cases[] = {
      {"Fun BINGO 1", layout.labelX[10], false},
      {"春祭り", layout.labelX[4], false}, // as wide as five Courier characters
      {"春祭りビンゴ", NAN, false},
      {"🎉🎉🎉 BINGO 🎉🎉🎉", NAN, false},
      {"Bingo 大会 2026 🎉", NAN, false},
      {"第一回春祭りビンゴ大会東京会場！", left, true},
      {"Annual Spring Festival Bingo Night 2026!", left, true},
      {std::string(64 * 1024, 'W'), left, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("label \"" + c.label.substr(0, 60) + "\"");
    log->calls.clear();
    MyTopLabelText = c.label;
    MyBottomLabelText = c.label;
    layout.print();
    for (double y : {layout.topLabelY, layout.bottomLabelY}) {
      const GraphicsCall *drawn = TextAt(700, y);
      ASSERT_TRUE(drawn);
      EXPECT_EQ(drawn->text, c.label);
      EXPECT_FALSE(drawn->condense);
      EXPECT_EQ(drawn->state.font, "Courier");
      EXPECT_TRUE(drawn->state.bold);
      // The label's width in the size it is drawn in.
      RecordingGraphics measure(std::make_shared<GraphicsLog>());
      measure.SetTextSize(drawn->state.size);
      const double width = measure.TextWidth(c.label);
      EXPECT_GE(drawn->x, left);
      EXPECT_LE(drawn->x + width, right + 1e-6);
      if (c.smaller) {
        EXPECT_LT(drawn->state.size, 40);
        EXPECT_GT(width, right - left - 1) << "drawn smaller than it had to be";
      } else {
        EXPECT_EQ(drawn->state.size, 40);
      }
      if (!std::isnan(c.x)) EXPECT_EQ(drawn->x, c.x);
      else EXPECT_NEAR(drawn->x + width / 2, layout.labelX[15] + 8 * 24, 1.5);
    }
  }
}

TEST_P(LayoutTest, ColourNamesInAnyCaseAndUnknownOnesPrintBlack) {
  const LayoutSpec &layout = *GetParam();
  const struct {
    const char *name;
    fw::Color color;
  } cases[] = {
      {"Blue", {0, 0, 255, 0}}, {"bLUE", {0, 0, 255, 0}}, {"GREEN", {0, 255, 0, 0}}, {"red", {255, 0, 0, 0}},
      {"Black", {0, 0, 0, 0}},  {"", {0, 0, 0, 0}},       {"Purple", {0, 0, 0, 0}},  {"Blue ", {0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("colour \"") + c.name + "\"");
    for (bool topLabel : {true, false}) {
      log->calls.clear();
      MyTopLabelColor = topLabel ? c.name : "Green";
      MyBottomLabelColor = topLabel ? "Green" : c.name;
      layout.print();
      const GraphicsCall *label = TextAt(700, topLabel ? layout.topLabelY : layout.bottomLabelY);
      ASSERT_TRUE(label);
      EXPECT_EQ(label->state.color, c.color) << (topLabel ? "top" : "bottom") << " label";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::Values(&USLetterSpec(), &A4Spec()), LayoutName);

TEST_F(PrintRunTest, ABatchOfNSheetsPrintsNPagesWithNMinusOneBreaks) {
  for (int n : {1, 5}) {
    SCOPED_TRACE("batch of " + std::to_string(n));
    log->calls.clear();
    PrintBatchSize = n;
    RunAndMatch(USLetterSpec(), n);
    EXPECT_EQ(log->Count(GraphicsCall::NextPage), n - 1);
    EXPECT_EQ(PrintBatchSize, n);
  }
  EXPECT_EQ(desktop.printDialogs, 2);
}

TEST_F(PrintRunTest, ATestPrintIsOneSheetAndEndsWithTestDriveCleared) {
  PrintBatchSize = 100;
  TestDrive = true;
  RunAndMatch(A4Spec(), 1);
  EXPECT_FALSE(TestDrive);
  EXPECT_EQ(PrintBatchSize, 100);
}

TEST_F(PrintRunTest, ABatchSizeBelowOneShowsTheDialogAndDrawsNoPage) {
  for (int size : {0, -3}) {
    SCOPED_TRACE("batch size " + std::to_string(size));
    log->calls.clear();
    PrintBatchSize = size;
    TestDrive = true;
    PrintCardsUSLetter();
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_EQ(log->calls[0].op, GraphicsCall::Released);
    // Nothing was drawn, so a pending test print must not cut the next
    // batch to one sheet.
    EXPECT_FALSE(TestDrive);
  }
  EXPECT_EQ(desktop.printDialogs, 2);
}

TEST_F(PrintRunTest, ACancelledDialogPrintsAndSaysNothingAndClearsTestDrive) {
  desktop.printSurface = nullptr;
  for (auto print : {&PrintCardsUSLetter, &PrintCardsA4}) {
    TestDrive = true;
    print();
    EXPECT_FALSE(TestDrive);
  }
  EXPECT_EQ(desktop.printDialogs, 2);
  EXPECT_TRUE(desktop.messages.empty());

  // The next batch prints in full.
  desktop.printSurface = [this] { return std::make_unique<RecordingGraphics>(log); };
  PrintBatchSize = 3;
  PrintCardsUSLetter();
  EXPECT_EQ(log->Count(GraphicsCall::NextPage), 2);
}

TEST_F(PrintRunTest, WithoutAPictureTheCentreCellsStayEmpty) {
  FSImage.reset();
  for (const LayoutSpec *layout : {&USLetterSpec(), &A4Spec()}) {
    SCOPED_TRACE(layout->name);
    log->calls.clear();
    // The table's sheet hands the picture step "none" and draws no square
    // over any centre cell.
    RunAndMatch(*layout, 1);
    EXPECT_EQ(log->Count(GraphicsCall::DrawPicture), 4);
  }

  // Drawn for real: not one pixel inside or on the edge of a centre cell.
  auto sheet = fw::Picture::New(612, 792, 32);
  desktop.printSurface = [&] { return sheet->GetGraphics(); };
  PrintCardsUSLetter();
  const QImage &image = sheet->native().image;
  for (const CardSpec &card : USLetterSpec().cards) {
    int inked = 0;
    for (int y = int(card.pictureY); y < int(card.pictureY) + 50; ++y)
      for (int x = int(card.pictureX); x < int(card.pictureX) + 50; ++x) inked += qAlpha(image.pixel(x, y)) != 0;
    EXPECT_EQ(inked, 0) << "centre cell at " << card.pictureX << ", " << card.pictureY;
    // Its neighbour to the left is outlined.
    EXPECT_NE(qAlpha(image.pixel(int(card.pictureX) - 52, int(card.pictureY) + 20)), 0);
  }
}

TEST_F(PrintRunTest, WhileItYieldsNoSecondRunStartsAndTheMainWindowStays) {
  auto window = Window1::Instance();
  ASSERT_TRUE(window->IsOpen());
  PrintBatchSize = 3;

  bool fired = false, openDuringRun = false;
  size_t callsWhenFired = 0;
  desktop.printSurface = [&] {
    // Runs inside the first yield of the run that follows: the main window
    // is asked to close and a second print is started.
    if (desktop.printDialogs > 1) return std::make_unique<RecordingGraphics>(std::make_shared<GraphicsLog>());
    QTimer::singleShot(0, [&] {
      fired = true;
      callsWhenFired = log->calls.size();
      window->Close();
      PrintCardsA4();
      openDuringRun = window->IsOpen();
    });
    return std::make_unique<RecordingGraphics>(log);
  };
  // The run turns the event loop only now and then, however fast it draws:
  // draw slowly until one of its yields has let the timer through.
  const QDeadlineTimer deadline(std::chrono::seconds(10));
  log->onCall = [&](const GraphicsCall &) {
    if (!fired && !deadline.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };

  PrintCardsUSLetter();

  ASSERT_TRUE(fired);
  EXPECT_GT(callsWhenFired, 0u);
  EXPECT_LT(callsWhenFired, log->calls.size());
  EXPECT_TRUE(openDuringRun);
  EXPECT_EQ(desktop.printDialogs, 1) << "a second run started while the first one yielded";
  // The first run went on undisturbed and the close came after it.
  MatchRun(log->calls,
           ExpectedSheet(USLetterSpec(), MyTopLabelText, MyTopLabelColor, MyBottomLabelText, MyBottomLabelColor,
                         FSImage.get()),
           3);
  EXPECT_FALSE(window->IsOpen());
}

} // namespace
