// The batch-size, print-format and "Print Batch" commands of the main menu
// bar, chosen through the application's menu dispatch, and the layout that
// the print format stands for wherever it counts.
#include "layout_tables.h"
#include "program_fixture.h"
#include "recording_graphics.h"

#include "app/app.h"
#include "state/globals.h"
#include "state/menubars.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

const char *const kSizeItems[6] = {"PrintBatchSizeSheet", "PrintBatchSizeSheets", "UntitledItem1",
                                   "UntitledItem2",       "UntitledItem3",        "UntitledItem4"};

class MenuCommandTest : public ProgramTest {
protected:
  void SetUp() override {
    ProgramTest::SetUp();
    desktop.printSurface = [this] { return std::make_unique<RecordingGraphics>(log); };
  }

  bool Checked(const char *name) const { return MenuBar1::Instance()->_Lookup(name)->Checked(); }
  std::vector<bool> SizeMarks() const {
    std::vector<bool> marks;
    for (const char *name : kSizeItems) marks.push_back(Checked(name));
    return marks;
  }

  std::shared_ptr<GraphicsLog> log = std::make_shared<GraphicsLog>();
};

TEST_F(MenuCommandTest, ABatchSizeCommandMarksOnlyItsItemAndSetsTheSize) {
  const int sizes[6] = {1, 5, 10, 20, 50, 100};
  PrintBatchSize = 7; // as a settings file may leave it
  for (int chosen : {4, 0, 5, 2, 2, 3, 1}) {
    SCOPED_TRACE(kSizeItems[chosen]);
    EXPECT_TRUE(app().HandleMenuCommand(kSizeItems[chosen]));
    std::vector<bool> want(6, false);
    want[size_t(chosen)] = true;
    EXPECT_EQ(SizeMarks(), want);
    EXPECT_EQ(PrintBatchSize, sizes[chosen]);
  }
  // Chosen from the menu as a person would.
  MenuBar1::Instance()->_Lookup("UntitledItem4")->Trigger();
  EXPECT_EQ(PrintBatchSize, 100);
  EXPECT_TRUE(Checked("UntitledItem4"));
  EXPECT_FALSE(Checked("UntitledItem3"));
}

TEST_F(MenuCommandTest, APrintFormatCommandSetsTheFormatAndMovesTheMark) {
  MyPrintFormat = "letter";
  EXPECT_TRUE(app().HandleMenuCommand("PrintFormatA4"));
  EXPECT_EQ(MyPrintFormat, "A4");
  EXPECT_TRUE(Checked("PrintFormatA4"));
  EXPECT_FALSE(Checked("PrintFormatUSLetter"));

  EXPECT_TRUE(app().HandleMenuCommand("PrintFormatUSLetter"));
  EXPECT_EQ(MyPrintFormat, "US Letter");
  EXPECT_TRUE(Checked("PrintFormatUSLetter"));
  EXPECT_FALSE(Checked("PrintFormatA4"));
}

// A format from the settings file, in any letter case and with blanks
// around it, stands for one layout: the one the control panel ticks when it
// opens, and the one "Print Batch" and "Test" print. The value itself is
// kept as it came.
using PrintFormatTest = ProgramTest;

TEST_F(PrintFormatTest, TheFormatDecidesTheMarkAndTheLayoutOfEveryPrint) {
  const struct {
    const char *format;
    const LayoutSpec *layout;
  } cases[] = {
      {"A4", &A4Spec()},
      {"a4", &A4Spec()},
      {" A4 ", &A4Spec()},
      {" a4 ", &A4Spec()},
      {"US Letter", &USLetterSpec()},
      {"us letter", &USLetterSpec()},
      {"US LETTER", &USLetterSpec()},
      {"us LETTER", &USLetterSpec()},
      // Whatever the "A4" item does not stand for, "US Letter" does, and it
      // has the check mark: that layout prints.
      {"US Letter ", &USLetterSpec()},
      {"", &USLetterSpec()},
      {"Letter", &USLetterSpec()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("format \"") + c.format + "\"");
    WriteSettings(std::string("#PrintBatchSize 5\n#MyPrintFormat ") + c.format + "\n");
    InitDirectives();
    auto w = Start();
    const bool a4 = c.layout == &A4Spec();
    EXPECT_EQ(w->PrintFormatA4()->Checked(), a4);
    EXPECT_EQ(w->PrintFormatUSLetter()->Checked(), !a4);

    auto log = std::make_shared<GraphicsLog>();
    desktop.printSurface = [log] { return std::make_unique<RecordingGraphics>(log); };
    const std::vector<Expected> sheet =
        ExpectedSheet(*c.layout, MyTopLabelText, MyTopLabelColor, MyBottomLabelText, MyBottomLabelColor, nullptr);
    // Each whole run matches the chosen layout's table.
    EXPECT_TRUE(fw::NotNil(App::Instance())->HandleMenuCommand("FilePrintBatch"));
    MatchRun(log->calls, sheet, 5);
    log->calls.clear();
    QTest::mouseClick(fw::WidgetOf(*w->TakeTestDrive()), Qt::LeftButton);
    MatchRun(log->calls, sheet, 1);
    EXPECT_EQ(MyPrintFormat, c.format);
    desktop.printSurface = nullptr;
    w->Close();
  }
}

TEST_F(MenuCommandTest, PrintBatchWithTheDialogCancelledReturnsTrueQuietly) {
  desktop.printSurface = nullptr;
  MyPrintFormat = "US Letter";
  PrintBatchSize = 5;
  EXPECT_TRUE(app().HandleMenuCommand("FilePrintBatch"));
  EXPECT_EQ(desktop.printDialogs, 1);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(log->calls.empty());
}

} // namespace
