// The label fields and colour boxes are one-line inputs: a pasted line
// break becomes a blank and never reaches the settings file, and the label
// limit counts characters, so an emoji is never cut in half.
#include "control_panel_fixture.h"

#include "core/app.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>

namespace {

using LabelInput = ControlPanelTest;

TEST_F(LabelInput, SavingWritesEveryValueOnItsOwnLine) {
  WriteSettings("#Window1Position 120,300\n#PrintBatchSize 5\n");
  auto w = Start();
  MyTopLabelText = "Spring\r\nFair";
  MyBottomLabelText = "Hall\nB";
  MyTopLabelColor = "Blue\r\n";
  MyBottomLabelColor = "\rRed";
  MyPrintFormat = "A4\xe2\x80\xa8"; // U+2028
  w->Close();
  EXPECT_EQ(ReadSettings(), "#Window1Position 120,300\n#PrintBatchSize 5\n#Labels Spring Fair,Hall B\n"
                            "#TopLabelColor Blue \n#BottomLabelColor  Red\n#MyPrintFormat A4 \n");

  ResetSharedValues();
  InitDirectives();
  LoadSettings();
  EXPECT_EQ(Window1Top, 120);
  EXPECT_EQ(PrintBatchSize, 5);
  EXPECT_EQ(MyTopLabelText, "Spring Fair");
  EXPECT_EQ(MyBottomLabelText, "Hall B");
  EXPECT_EQ(MyTopLabelColor, "Blue ");
  EXPECT_EQ(MyBottomLabelColor, " Red");
  EXPECT_EQ(MyPrintFormat, "A4 ");
}

} // namespace
