// The label fields and colour boxes are one-line inputs: a pasted line
// break becomes a blank and never reaches the settings file, and the label
// limit counts characters, so an emoji is never cut in half.
#include "program_fixture.h"

#include "app/app.h"

#include "framework/menu_native.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>

namespace {

using LabelInput = ProgramTest;

// Replaces the whole text of the input with the clipboard's, as a user does
// with Ctrl+A, Ctrl+V.
void PasteOver(QLineEdit *edit, const QString &clipboard) {
  QGuiApplication::clipboard()->setText(clipboard);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
}

// One key press per character, each carrying the whole character (an
// emoji is one key press, not two UTF-16 halves).
void TypeOver(QLineEdit *edit, const QString &text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  for (char32_t c : text.toStdU32String())
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromStdU32String(std::u32string(1, c)),
                        Qt::NoModifier);
}

std::string Utf8(const char16_t *s) { return QString::fromUtf16(s).toStdString(); }

TEST_F(LabelInput, APastedLineBreakBecomesOneBlank) {
  const struct {
    const char16_t *clipboard;
    const char16_t *field; // the label field, 16 characters at most
    const char16_t *box;   // the colour box, which has no limit
  } cases[] = {
      {u"Spring Fair\n", u"Spring Fair ", u"Spring Fair "},
      {u"Spring Fair\r\n", u"Spring Fair ", u"Spring Fair "},
      {u"Spring\rFair", u"Spring Fair", u"Spring Fair"},
      {u"Spring\u2028Fair", u"Spring Fair", u"Spring Fair"},
      {u"Spring\u2029Fair", u"Spring Fair", u"Spring Fair"},
      {u"a\r\n\r\nb", u"a  b", u"a  b"},
      {u"a\n\rb", u"a  b", u"a  b"},
      // the limit counts what the field holds: the pair is one character
      {u"Spring Fair\r\nHall B", u"Spring Fair Hall", u"Spring Fair Hall B"},
  };
  WriteSettings("");
  auto w = Start();
  for (const auto &c : cases) {
    SCOPED_TRACE(Utf8(c.clipboard));
    PasteOver(EditOf(w->MyTopLabel()), QString::fromUtf16(c.clipboard));
    EXPECT_EQ(w->MyTopLabel()->Text(), Utf8(c.field));
    EXPECT_EQ(MyTopLabelText, Utf8(c.field));
    PasteOver(EditOf(w->BottomLabelColor()), QString::fromUtf16(c.clipboard));
    EXPECT_EQ(w->BottomLabelColor()->Text(), Utf8(c.box));
    EXPECT_EQ(MyBottomLabelColor, Utf8(c.box));
  }
}

TEST_F(LabelInput, APastedLineBreakNeverReachesTheFile) {
  WriteSettings("#Window1Position 120,300\n#PrintBatchSize 20\n#Labels Fun BINGO 1,Hall B\n"
                "#TopLabelColor Blue\n#BottomLabelColor Red\n#MyPrintFormat US Letter\n");
  auto w = Start();
  PasteOver(EditOf(w->MyTopLabel()), "Spring Fair\n");
  PasteOver(EditOf(w->TopLabelColor()), "Green\r\n");
  w->Close();
  EXPECT_EQ(ReadSettings(), "#Window1Position 120,300\n#PrintBatchSize 20\n#Labels Spring Fair ,Hall B\n"
                            "#TopLabelColor Green \n#BottomLabelColor Red\n#MyPrintFormat US Letter\n");

  // The next start gets all six back.
  ResetSharedValues();
  InitDirectives();
  w = Start();
  EXPECT_EQ(w->Top(), 120);
  EXPECT_EQ(w->Left(), 300);
  EXPECT_EQ(PrintBatchSize, 20);
  EXPECT_TRUE(w->UntitledItem2()->Checked()) << "20 Sheets";
  EXPECT_EQ(w->MyTopLabel()->Text(), "Spring Fair ");
  EXPECT_EQ(w->MyBottomLabel()->Text(), "Hall B");
  EXPECT_EQ(w->TopLabelColor()->Text(), "Green ");
  EXPECT_EQ(w->BottomLabelColor()->Text(), "Red");
  EXPECT_EQ(MyPrintFormat, "US Letter");
  EXPECT_TRUE(w->PrintFormatUSLetter()->Checked());
}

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

// The first n characters of a text that repeats `pattern`.
QString Repeat(const char32_t *pattern, int n) {
  const std::u32string p(pattern);
  std::u32string s;
  for (int i = 0; i < n; ++i) s += p[size_t(i) % p.size()];
  return QString::fromStdU32String(s);
}

TEST_F(LabelInput, TheLimitCountsCharactersHoweverTheLabelArrives) {
  enum Way { Typed, Pasted, Loaded };
  const char *const wayNames[] = {"typed", "pasted", "loaded"};
  const struct {
    const char32_t *pattern;
    int characters;
    int kept;
  } texts[] = {
      {U"\U0001F3B1\U0001F389\U0001F340", 15, 15}, // emoji: two UTF-16 units each
      {U"\U0001F3B1\U0001F389\U0001F340", 16, 16},
      {U"\U0001F3B1\U0001F389\U0001F340", 17, 16},
      {U"a\U0001F3B1", 17, 16},                          // the mix, cut after an emoji
      {U"\U0001F3B1a", 17, 16},                          // and after a letter
      {U"\u00e9\u00e0\u00fc\u00f1\u00e7\u00f8", 15, 15}, // accented letters
      {U"\u00e9\u00e0\u00fc\u00f1\u00e7\u00f8", 16, 16},
      {U"\u00e9\u00e0\u00fc\u00f1\u00e7\u00f8", 17, 16},
  };
  for (const auto &t : texts) {
    for (Way way : {Typed, Pasted, Loaded}) {
      const QString text = Repeat(t.pattern, t.characters);
      const std::string kept = Repeat(t.pattern, t.kept).toStdString();
      SCOPED_TRACE(text.toStdString() + " " + wayNames[way]);
      WriteSettings("#Labels " + (way == Loaded ? text.toStdString() : std::string("Fun")) + ",x\n");
      InitDirectives();
      auto w = Start();
      if (way == Typed) TypeOver(EditOf(w->MyTopLabel()), text);
      if (way == Pasted) PasteOver(EditOf(w->MyTopLabel()), text);
      EXPECT_EQ(w->MyTopLabel()->Text(), kept);
      EXPECT_EQ(MyTopLabelText, kept);
      w->Close();
      EXPECT_NE(ReadSettings().find("\n#Labels " + kept + ",x\n"), std::string::npos) << ReadSettings();
    }
  }
}

// The Edit menu's commands, chosen from the items the window's menu bar
// shows, act on the field that has the focus and on no other.
TEST_F(LabelInput, TheEditMenuActsOnTheFocusedField) {
  auto w = Start();
  Activate(*w);
  const auto choose = [&](const char *item) {
    fw::NotNil(w->GetMenuBar()->_Lookup(item))->native().Action()->trigger();
  };
  QClipboard *clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  QLineEdit *top = EditOf(w->MyTopLabel()), *bottom = EditOf(w->MyBottomLabel());
  top->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), top);
  top->deselect();

  choose("EditSelectAll");
  EXPECT_EQ(top->selectedText(), "Fun BINGO 1");
  choose("EditCopy");
  EXPECT_EQ(clipboard->text(), "Fun BINGO 1");
  EXPECT_EQ(MyTopLabelText, "Fun BINGO 1");
  choose("EditCut");
  EXPECT_EQ(top->text(), "");
  EXPECT_EQ(MyTopLabelText, "") << "a cut is stored as typing is";
  choose("EditUndo");
  EXPECT_EQ(top->text(), "Fun BINGO 1");
  EXPECT_EQ(MyTopLabelText, "Fun BINGO 1");

  bottom->setFocus();
  choose("EditSelectAll");
  choose("EditPaste");
  EXPECT_EQ(bottom->text(), "Fun BINGO 1");
  EXPECT_EQ(MyBottomLabelText, "Fun BINGO 1");
  EXPECT_EQ(MyTopLabelText, "Fun BINGO 1") << "the field without the focus is left alone";
  bottom->setSelection(0, 4);
  choose("EditClear");
  EXPECT_EQ(bottom->text(), "BINGO 1");
  EXPECT_EQ(MyBottomLabelText, "BINGO 1");
  choose("EditUndo");
  EXPECT_EQ(MyBottomLabelText, "Fun BINGO 1");
  clipboard->clear();
}

TEST_F(LabelInput, KeysPastTheLimitAreDroppedAndUndoStillWorks) {
  WriteSettings("#Labels Fun BINGO 1,x\n");
  auto w = Start();
  QLineEdit *top = EditOf(w->MyTopLabel());
  top->setFocus();
  QTest::keyClick(top, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(top, "Spring Fair HallXY");
  EXPECT_EQ(MyTopLabelText, "Spring Fair Hall");
  QTest::keyClick(top, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(MyTopLabelText, "Fun BINGO 1") << "Undo takes the typing back";
}

} // namespace
