/*
 * Checks that both menu bars hold exactly the items of the tables, walked in display order, with
 * their names, classes, texts and shortcuts, and that each item's QAction agrees on separator,
 * shortcut and text. Further tests check that a bar's Instance returns the same object until
 * Release, after which a new one is built, and that checking an item checks its action. Each test
 * calls Release at its end so the next one gets a fresh bar.
 */
#include "state/menubars.h"

#include "framework/menu_native.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected item; an empty shortcut means the item has none.
struct Row {
  const char *title; // the menu's title name, or "" for the title row itself
  const char *name;
  const char *cls;
  const char *text;
  const char *shortcut;
};

// The Edit menu's rows, the same in both bars but for the separators' names.
std::vector<Row> EditRows(const char *firstSeparator, const char *secondSeparator) {
  return {
      {"", "EditMenu", "MenuItem", "&Edit", ""},
      {"EditMenu", "EditUndo", "MenuItem", "&Undo", "Cmd+Z"},
      {"EditMenu", firstSeparator, "MenuItem", "-", ""},
      {"EditMenu", "EditCut", "MenuItem", "Cu&t", "Cmd+X"},
      {"EditMenu", "EditCopy", "MenuItem", "&Copy", "Cmd+C"},
      {"EditMenu", "EditPaste", "MenuItem", "&Paste", "Cmd+V"},
      {"EditMenu", "EditClear", "MenuItem", "&Delete", ""},
      {"EditMenu", secondSeparator, "MenuItem", "-", ""},
      {"EditMenu", "EditSelectAll", "MenuItem", "Select &All", "Cmd+A"},
  };
}

// Concatenates the parts in order.
std::vector<Row> Joined(std::initializer_list<std::vector<Row>> parts) {
  std::vector<Row> rows;
  for (const auto &part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

// 29 rows under six titles: File 5, Edit 9, Print Batch Size 7, Print Format 3, Check for Update
// 2, Help 3. The Help title's trailing blank is expected as it stands.
const std::vector<Row> kBar1 = Joined({
    {
        {"", "FileMenu", "MenuItem", "&File", ""},
        {"FileMenu", "FilePrintBatch", "MenuItem", "Print Batch", ""},
        {"FileMenu", "FilePrintHelp", "MenuItem", "Print Help...", "Cmd+P"},
        {"FileMenu", "UntitledSeparator", "MenuItem", "-", ""},
        {"FileMenu", "FileQuit", "QuitMenuItem", "&Quit", "Cmd+Q"},
    },
    EditRows("UntitledMenu1", "UntitledMenu0"),
    {
        {"", "PrintBatchSizeMenu", "MenuItem", "Print Batch Size", ""},
        {"PrintBatchSizeMenu", "PrintBatchSizeSheet", "MenuItem", "1 Sheet", ""},
        {"PrintBatchSizeMenu", "PrintBatchSizeSheets", "MenuItem", "5 Sheets", ""},
        {"PrintBatchSizeMenu", "UntitledItem1", "MenuItem", "10 Sheets", ""},
        {"PrintBatchSizeMenu", "UntitledItem2", "MenuItem", "20 Sheets", ""},
        {"PrintBatchSizeMenu", "UntitledItem3", "MenuItem", "50 Sheets", ""},
        {"PrintBatchSizeMenu", "UntitledItem4", "MenuItem", "100 Sheets", ""},
        {"", "PrintFormatMenu", "MenuItem", "Print Format", ""},
        {"PrintFormatMenu", "PrintFormatUSLetter", "MenuItem", "US Letter", ""},
        {"PrintFormatMenu", "PrintFormatA4", "MenuItem", "A4", ""},
        {"", "CheckforUpdateMenu", "AppleMenuItem", "Check for Update", ""},
        {"CheckforUpdateMenu", "CheckforUpdateCheckNow", "MenuItem", "Check Now", ""},
        {"", "HelpMenu", "MenuItem", "Help ", ""},
        {"HelpMenu", "HelpShow", "MenuItem", "Show", ""},
        {"HelpMenu", "HelpAbout", "AppleMenuItem", "About...", ""},
    },
});

// 12 rows under two titles: File 3 and Edit 9.
const std::vector<Row> kBar2 = Joined({
    {
        {"", "FileMenu", "MenuItem", "&File", ""},
        {"FileMenu", "FilePrintHelp", "MenuItem", "Print Help", "Cmd+P"},
        {"FileMenu", "FileQuit", "QuitMenuItem", "&Quit", "Cmd+Q"},
    },
    EditRows("EditSeparator1", "EditSeparator2"),
});

// Walks the bar as it is shown: titles left to right, items top to bottom.
std::vector<const fw::MenuItem *> InOrder(const fw::MenuBar &bar) {
  // Each title is pushed before its items, matching the table rows whose title is "".
  std::vector<const fw::MenuItem *> out;
  for (int t = 0; t < bar.Count(); ++t) {
    out.push_back(bar.Item(t).get());
    for (int i = 0; i < bar.Item(t)->Count(); ++i) out.push_back(bar.Item(t)->Item(i).get());
  }
  return out;
}

void CheckBar(const fw::MenuBar &bar, const std::vector<Row> &rows) {
  const auto items = InOrder(bar);
  // Stops here on a count mismatch so the indexing below stays in range.
  ASSERT_EQ(items.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row &r = rows[i];
    const fw::MenuItem &item = *items[i];
    // Names the row in every failure below it.
    SCOPED_TRACE(r.name);
    EXPECT_EQ(item.Name(), r.name);
    EXPECT_EQ(item.ClassName(), r.cls);
    EXPECT_EQ(item.Text(), r.text);
    EXPECT_EQ(item.KeyboardShortcut(), r.shortcut);
    EXPECT_TRUE(item.AutoEnable());
    EXPECT_TRUE(item.Visible());
    EXPECT_FALSE(item.Checked());
    // A title's parent is the bar itself.
    EXPECT_EQ(item.Parent()->Name(), *r.title ? r.title : bar.Name());
    // Each name is found once, and the look-up finds this very item.
    EXPECT_EQ(bar._Lookup(r.name).get(), &item);
    // The shortcut works as the platform's Ctrl shortcut; separators are separators.
    QAction *action = item.native().Action();
    EXPECT_EQ(action->isSeparator(), std::string(r.text) == "-");
    // E.g. "Cmd+Z" becomes "Ctrl+Z" by dropping the four characters "Cmd+"; no shortcut expects an
    // empty sequence.
    const std::string expected = *r.shortcut ? "Ctrl+" + std::string(r.shortcut).substr(4) : "";
    EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText).toStdString(), expected);
    // A separator's action text is not compared.
    if (std::string(r.text) != "-") {
      EXPECT_EQ(action->text().toStdString(), r.text);
    }
  }
}

} // namespace

TEST(MenuBars, MainBarHasItsTwentyNineEntriesInOrder) {
  CheckBar(*MenuBar1::Instance(), kBar1);
  MenuBar1::Release();
}

TEST(MenuBars, HelpBarHasItsTwelveEntriesInOrder) {
  CheckBar(*MenuBar2::Instance(), kBar2);
  MenuBar2::Release();
}

TEST(MenuBars, EachBarIsBuiltOnceAndKeptUntilReleased) {
  auto a = MenuBar1::Instance();
  EXPECT_EQ(MenuBar1::Instance(), a);
  // The counts are titles, not items.
  EXPECT_EQ(a->Count(), 6);
  auto b = MenuBar2::Instance();
  EXPECT_EQ(MenuBar2::Instance(), b);
  EXPECT_EQ(b->Count(), 2);
  MenuBar1::Release();
  MenuBar2::Release();
  // After Release a new bar is built; a still refers to the old one, whose look-up of an unknown
  // name gives null.
  EXPECT_NE(MenuBar1::Instance(), a);
  MenuBar1::Release();
  EXPECT_EQ(a->_Lookup("NoSuchItem"), nullptr);
}

TEST(MenuBars, ACheckMarkIsARealCheckOnTheShownAction) {
  auto bar = MenuBar1::Instance();
  // UntitledItem2 is the "20 Sheets" item.
  auto item = bar->_Lookup("UntitledItem2");
  QAction *action = item->native().Action();
  item->SetChecked(true);
  // Setting the check makes the action checkable as well as checked.
  EXPECT_TRUE(action->isCheckable());
  EXPECT_TRUE(action->isChecked());
  item->SetChecked(false);
  EXPECT_FALSE(action->isChecked());
  MenuBar1::Release();
}
