/*
 * Checks Window1's fixed layout: its title and fixed size, each control's class, place, size, tab
 * index and caption against a table, the label fields' limit and colour lists, the tab order, and
 * lookups by name. Each test gets the window from Window1::Instance() in SetUp, after the
 * fixture's own SetUp. kControls is compared index by index against window->Controls(), so its
 * rows must follow the order in which the window lists its controls.
 */
#include "program_fixture.h"

#include "cards/window1.h"
#include "state/menubars.h"

#include "framework/controls_native.h"
#include "framework/window_native.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected control; left, top, width and height are compared together as a QRect against the
// widget's geometry.
struct ControlRow {
  const char *name;
  const char *cls;
  const char *text; // caption or text, "" where the control shows none
  int left, top, width, height, tabIndex;
};

// LogoCanvas has the same rectangle as Rectangle1 and tab index 0, yet the tab-order test expects
// focus never to reach it.
const std::vector<ControlRow> kControls = {
    {"Label1", "Label", "Top Label", 27, 20, 124, 20, 0},
    {"MyTopLabel", "TextField", "", 20, 46, 131, 22, 1},
    {"Label2", "Label", "Bottom Label", 170, 20, 120, 20, 2},
    {"MyBottomLabel", "TextField", "", 163, 46, 131, 22, 3},
    {"TakeTestDrive", "PushButton", "Test", 117, 155, 80, 20, 4},
    {"TopLabelColor", "ComboBox", "", 20, 108, 131, 20, 5},
    {"BottomLabelColor", "ComboBox", "", 163, 108, 131, 20, 6},
    {"Label3", "Label", "Color", 25, 81, 124, 20, 7},
    {"Label4", "Label", "Color", 169, 81, 120, 20, 8},
    {"Rectangle1", "Rectangle", "", 314, 36, 100, 100, 9},
    {"LogoCanvas", "Canvas", "", 314, 36, 100, 100, 0},
    {"MyGetJPG", "PushButton", "Get Image", 326, 155, 80, 20, 10},
    {"Label5", "Label", "FS Image", 320, 10, 90, 20, 11},
};

// Tries each cast in turn and returns the first that matches, so a class derived from one listed
// earlier would report the earlier name; an unlisted type gives "?", which matches no row.
std::string ClassOf(fw::Control *c) {
  if (dynamic_cast<fw::Label *>(c)) return "Label";
  if (dynamic_cast<fw::TextField *>(c)) return "TextField";
  if (dynamic_cast<fw::PushButton *>(c)) return "PushButton";
  if (dynamic_cast<fw::ComboBox *>(c)) return "ComboBox";
  if (dynamic_cast<fw::Rectangle *>(c)) return "Rectangle";
  if (dynamic_cast<fw::Canvas *>(c)) return "Canvas";
  return "?";
}

class ControlPanel : public ProgramTest {
protected:
  // The fixture's SetUp runs first, so the window is requested only after the fixture's own
  // preparation.
  void SetUp() override {
    ProgramTest::SetUp();
    window = Window1::Instance();
  }
  std::shared_ptr<Window1> window;
};

} // namespace

TEST_F(ControlPanel, IsAFixedSizeWindowTitledPellowin) {
  auto *widget = window->native().widget.data();
  EXPECT_EQ(window->Title(), "Pellowin");
  EXPECT_EQ(window->Width(), 434);
  EXPECT_EQ(window->Height(), 195);
  // Equal minimum and maximum sizes are what keep the window at 434 by 195.
  EXPECT_EQ(widget->minimumSize(), widget->maximumSize()) << "the user cannot resize it";
  EXPECT_TRUE(widget->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(widget->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(widget->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(window->GetMenuBar(), MenuBar1::Instance());
}

TEST_F(ControlPanel, HasItsThirteenControlsWhereTheyBelong) {
  const auto controls = window->Controls();
  // ASSERT stops the test on a count mismatch before controls[i] could index past the end.
  ASSERT_EQ(controls.size(), kControls.size());
  for (size_t i = 0; i < kControls.size(); ++i) {
    const ControlRow &row = kControls[i];
    SCOPED_TRACE(row.name);
    fw::Control *c = controls[i];
    EXPECT_EQ(c->Name(), row.name);
    EXPECT_EQ(ClassOf(c), row.cls);
    const QRect g = fw::WidgetOf(*c)->geometry();
    EXPECT_EQ(g, QRect(row.left, row.top, row.width, row.height));
    EXPECT_EQ(c->TabIndex(), row.tabIndex);
    // Only labels and push buttons compare row.text; the "" of text fields, combo boxes, the
    // rectangle and the canvas is never checked.
    if (auto *l = dynamic_cast<fw::Label *>(c)) {
      EXPECT_EQ(l->Text(), row.text);
    }
    if (auto *b = dynamic_cast<fw::PushButton *>(c)) {
      EXPECT_EQ(b->Caption(), row.text);
      EXPECT_FALSE(b->Default());
      EXPECT_FALSE(b->Cancel());
    }
  }
}

TEST_F(ControlPanel, LabelFieldsTakeSixteenCharactersAndColourBoxesListFourColours) {
  for (fw::TextField *field : {window->MyTopLabel(), window->MyBottomLabel()}) {
    // Of the 26 letters typed, the first 16, "A" to "P", are kept and the rest are dropped.
    EXPECT_EQ(field->LimitText(), 16);
    auto *edit = static_cast<QLineEdit *>(fw::WidgetOf(*field));
    edit->clear();
    QTest::keyClicks(edit, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(field->Text(), "ABCDEFGHIJKLMNOP");
  }
  for (fw::ComboBox *box : {window->TopLabelColor(), window->BottomLabelColor()}) {
    ASSERT_EQ(box->ListCount(), 4);
    EXPECT_EQ(box->List(0), "Black");
    EXPECT_EQ(box->List(1), "Blue");
    EXPECT_EQ(box->List(2), "Red");
    EXPECT_EQ(box->List(3), "Green");
    EXPECT_TRUE(static_cast<QComboBox *>(fw::WidgetOf(*box))->isEditable());
  }
}

TEST_F(ControlPanel, TabMovesThroughTheControlsInTheirOrder) {
  auto *widget = window->native().widget.data();
  // Seven reads for six focusable controls: after MyGetJPG, Tab wraps back to MyTopLabel, and
  // labels, Rectangle1 and LogoCanvas are skipped.
  const std::vector<std::string> expected = {"MyTopLabel",       "MyBottomLabel", "TakeTestDrive", "TopLabelColor",
                                             "BottomLabelColor", "MyGetJPG",      "MyTopLabel"};
  fw::WidgetOf(*window->MyTopLabel())->setFocus();
  std::vector<std::string> seen;
  for (size_t i = 0; i < expected.size(); ++i) {
    QWidget *focus = widget->focusWidget();
    std::string name;
    // The focused widget may sit inside a control's widget, as the line edit of an editable combo
    // box does, so ancestors match too; the last matching control in the list wins.
    for (fw::Control *c : window->Controls())
      if (focus && (fw::WidgetOf(*c) == focus || fw::WidgetOf(*c)->isAncestorOf(focus))) name = c->Name();
    seen.push_back(name);
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(fw::WidgetOf(*window->LogoCanvas())->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlPanel, AccessorsReturnTheSameControlAndUnknownNamesNone) {
  EXPECT_EQ(window->LogoCanvas(), window->_ControlByName("LogoCanvas"));
  EXPECT_EQ(window->_ControlByName("Label6"), nullptr);
  EXPECT_EQ(window->ControlAs<fw::Label>("NoSuchControl"), nullptr);
  // A known name of another class throws, while an unknown name gives nullptr.
  EXPECT_THROW(window->ControlAs<fw::Label>("MyTopLabel"), fw::IllegalCastException);
  // Instance() hands back the same live window on a second call.
  EXPECT_EQ(Window1::Instance(), window) << "a second request gives the live window";
}
