/*
 * Builds the two menu bars from tables of entries. Each bar's Constructor calls its per-menu
 * builders in bar order, and each builder appends a title and its items through BuildMenu. Each
 * bar is kept in a file-level holder: Instance makes it on the first call, and Release drops it.
 * The batch-size menu is generated from kBatchSizeItems, so its items follow that table's order
 * and names.
 */
#include "menubars.h"

#include "state/batchsizes.h"

#include "framework/runtime.h"

#include <string>
#include <vector>

namespace {

std::shared_ptr<MenuBar1> g_bar1;
std::shared_ptr<MenuBar2> g_bar2;

// Picks which framework class Make creates: a plain fw::MenuItem, an fw::QuitMenuItem or an
// fw::AppleMenuItem.
enum class Kind { Item, Quit, Apple };

struct Entry {
  const char *name;
  Kind kind;
  const char *text;
  const char *shortcut; // "" for none
};

std::shared_ptr<fw::MenuItem> Make(const Entry &e) {
  std::shared_ptr<fw::MenuItem> item;
  switch (e.kind) {
  case Kind::Item: item = fw::NewMenuItem<fw::MenuItem>(); break;
  case Kind::Quit: item = fw::NewMenuItem<fw::QuitMenuItem>(); break;
  case Kind::Apple: item = fw::NewMenuItem<fw::AppleMenuItem>(); break;
  }
  item->SetName(e.name);
  item->SetAutoEnable(true);
  item->SetText(e.text);
  item->SetVisible(true);
  return item;
}

// Builds one menu: the title appended to the bar, then each item appended
// to the title, which is found again among the bar's menus by name.
void BuildMenu(fw::MenuBar &bar, const Entry &title, const std::vector<Entry> &items) {
  auto t = Make(title);
  // A title never gets a shortcut. An item gets one only when its entry's shortcut text is not
  // empty.
  t->SetKeyboardShortcut("");
  bar.Append(t);
  for (const Entry &e : items) {
    auto item = Make(e);
    if (*e.shortcut) item->SetKeyboardShortcut(e.shortcut);
    // The title is looked up by name again for every item. NotNil reports the message when the bar
    // holds no child of that name.
    fw::NotNil(bar.Child(title.name), "menu title not found")->Append(item);
  }
}

// A short alias that keeps the entry tables narrow.
constexpr Kind I = Kind::Item;

// A bar's one instance, made on first request.
template <class Bar> std::shared_ptr<Bar> MadeOnce(std::shared_ptr<Bar> &holder) {
  if (!holder) holder = fw::NewMenuItem<Bar>();
  return holder;
}

// Empties the holder before the bar goes, so nothing the bar's end sets off
// can reach it through the holder.
template <class Bar> void LetGo(std::shared_ptr<Bar> &holder) {
  // After the move, the only reference this function holds is old. The bar is therefore destroyed
  // on return only if no other shared_ptr still shares it.
  auto old = std::move(holder);
  holder = nullptr;
}

// The Edit menu, the same in both bars but for its separators' names.
void BuildEditMenu(fw::MenuBar &bar, const char *firstSeparator, const char *secondSeparator) {
  BuildMenu(bar, {"EditMenu", I, "&Edit", ""},
            {{"EditUndo", I, "&Undo", "Cmd+Z"},
             {firstSeparator, I, "-", ""},
             {"EditCut", I, "Cu&t", "Cmd+X"},
             {"EditCopy", I, "&Copy", "Cmd+C"},
             {"EditPaste", I, "&Paste", "Cmd+V"},
             {"EditClear", I, "&Delete", ""},
             {secondSeparator, I, "-", ""},
             {"EditSelectAll", I, "Select &All", "Cmd+A"}});
}

} // namespace

// Builds the six menus in the order they stand on the bar: File, Edit, Print Batch Size, Print
// Format, Check for Update, Help.
void MenuBar1::Constructor() {
  Untitled0();
  Untitled1();
  Untitled2();
  Untitled3();
  Untitled4();
  Untitled5();
}

void MenuBar1::Untitled0() {
  BuildMenu(*this, {"FileMenu", I, "&File", ""},
            {{"FilePrintBatch", I, "Print Batch", ""},
             {"FilePrintHelp", I, "Print Help...", "Cmd+P"},
             {"UntitledSeparator", I, "-", ""},
             {"FileQuit", Kind::Quit, "&Quit", "Cmd+Q"}});
}

void MenuBar1::Untitled1() { BuildEditMenu(*this, "UntitledMenu1", "UntitledMenu0"); }

void MenuBar1::Untitled2() {
  std::vector<Entry> sizes;
  // Makes one item per table row, none with a shortcut. The row's name is what the commands and
  // the check marks look the item up by.
  for (const BatchSizeItem &size : kBatchSizeItems) sizes.push_back({size.name, I, size.caption, ""});
  BuildMenu(*this, {"PrintBatchSizeMenu", I, "Print Batch Size", ""}, sizes);
}

void MenuBar1::Untitled3() {
  BuildMenu(*this, {"PrintFormatMenu", I, "Print Format", ""},
            {{"PrintFormatUSLetter", I, "US Letter", ""}, {"PrintFormatA4", I, "A4", ""}});
}

void MenuBar1::Untitled4() {
  // The title here is made as an Apple menu item rather than a plain one, as is the About item in
  // the Help menu.
  BuildMenu(*this, {"CheckforUpdateMenu", Kind::Apple, "Check for Update", ""},
            {{"CheckforUpdateCheckNow", I, "Check Now", ""}});
}

void MenuBar1::Untitled5() {
  BuildMenu(*this, {"HelpMenu", I, "Help ", ""},
            {{"HelpShow", I, "Show", ""}, {"HelpAbout", Kind::Apple, "About...", ""}});
}

// Returns the same bar on every call until Release empties the holder.
std::shared_ptr<MenuBar1> MenuBar1::Instance() { return MadeOnce(g_bar1); }

void MenuBar1::Release() { LetGo(g_bar1); }

// The help window's bar holds only File and Edit. Its File menu has no Print Batch item and no
// separator.
void MenuBar2::Constructor() {
  Untitled0();
  Untitled1();
}

void MenuBar2::Untitled0() {
  BuildMenu(*this, {"FileMenu", I, "&File", ""},
            {{"FilePrintHelp", I, "Print Help", "Cmd+P"}, {"FileQuit", Kind::Quit, "&Quit", "Cmd+Q"}});
}

void MenuBar2::Untitled1() { BuildEditMenu(*this, "EditSeparator1", "EditSeparator2"); }

std::shared_ptr<MenuBar2> MenuBar2::Instance() { return MadeOnce(g_bar2); }

void MenuBar2::Release() { LetGo(g_bar2); }
