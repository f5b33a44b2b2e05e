/*
 * Builds the help window: a read-only, multiline, styled text area that holds HelpText, a push
 * button placed beyond the window's edges, and the window's own menu bar. Layout sets the menu bar
 * and then applies the window's property list. AddMenuHandlers connects the File / Print Help item
 * to _FilePrintHelp_Action, which prints through PrintHelpText. The menu item accessors all look
 * up names on that menu bar through BarItem.
 */
#include "helpwindow.h"

#include "help/printhelp.h"
#include "help/windowlists.h"

#include "state/menubars.h"

#include "framework/controlbuilder.h"
#include "framework/dialogs.h"
#include "framework/propertylist.h"
#include "framework/text.h"

using namespace helplists;

namespace {

// The lists stand as tables, a few entries a row in the order they are
// stored, which clang-format would put one a line.
// clang-format off
const std::string &TextAreaList() {
  // This list and HelpText are both function-local statics, so the text is ready when the list is
  // first built, whatever order files are initialised in. The list, text included, is encoded only
  // once.
  static const std::string list = fw::EncodePropertyList({
      {"Name", "TextArea1"}, {"Index", fw::kSingle}, {"Left", 20}, {"Top", 19},
      {"Width", 310}, {"Height", 259}, {"LockLeft", false}, {"LockTop", false},
      {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0}, {"TabIndex", 0},
      {"TabStop", true}, {"Border", true}, {"Multiline", true}, {"ScrollbarHorizontal", false},
      {"ScrollbarVertical", true}, {"Styled", true}, {"UseFocusRing", true}, {"TextColor", fw::kBlack},
      {"BackColor", fw::kWhite}, {"Enabled", true}, {"Format", ""}, {"Visible", true},
      {"HelpTag", ""}, {"AutoDeactivate", true}, {"HideSelection", true}, {"TextFont", "System"},
      {"Bold", false}, {"Italic", false}, {"Underline", false}, {"Text", Help::HelpText()},
      {"Mask", ""}, {"ReadOnly", true}, {"LimitText", 0}, {"AcceptTabs", false},
      {"Alignment", 0}, {"AutomaticallyCheckSpelling", true}, {"DataSource", ""}, {"DataField", ""},
      {"InitialParent", ""},
  });
  return list;
}
// clang-format on

} // namespace

const std::string &Help::HelpText() {
  // The compiler joins the adjacent literals into one string; each "\r\r" ends a paragraph.
  static const std::string text =
      "Pellowin prints bingo cards with a picture of your own choosing in the free space. It prints "
      "batches of 1, 5, 10, 20, 50 or 100 sheets of cards, in the US Letter or the A4 print format."
      "\r\r"
      "Everything a card needs is set in the control panel: the top and the bottom label (up to 16 "
      "characters each), the colour of each label (Black, Blue, Red or Green), and the image for the "
      "free space."
      "\r\r"
      "A note on images: the best results come from an image that is square or nearly so. The image "
      "is scaled to fill a square, so any other shape looks distorted."
      "\r\r"
      "Work in this order. Type the top and the bottom label and set their colours. Click the "
      "\"Get Image\" button and choose your image. Choose the print format, US Letter or A4, from the "
      "menu bar. Click the \"Test\" button to print one sheet and see how the cards will look. When "
      "you are happy with them, choose the batch size from the menu bar and print the batch with "
      "\"File / Print Batch\"."
      "\r\r"
      "Pellowin remembers all of these settings except the image from one run to the next."
      "\r\r"
      "You can print this help with \"File / Print Help\".";
  return text;
}

Help::Help() : fw::Window(kClassName) {}

std::shared_ptr<Help> Help::Instance() { return fw::ImplicitInstance<Help>(kClassName); }

void Help::Layout() {
  static const std::string list = FixedWindow("Help", 350, 298);
  SetMenuBar(MenuBar2::Instance());
  fw::RuntimeMassPropertySetter(*this, list);
}

void Help::CreateControls() { _CreateControls0(); }

void Help::_CreateControls0() {
  using fw::CreateControl;
  // Out of sight beyond the window's edges, but still in the tab order.
  static const std::string button1 =
      PushButton({"PushButton1", 382, 271, 34, 37, 1, "", false, false, false, fw::Anchored::AllEdges});
  // Only the text area gets its own set-up step: single line spacing, then the same TextUnitZero
  // step that the button passes directly.
  CreateControl<fw::TextArea>(*this, "TextArea1",
                              [](fw::TextArea &c) {
                                c.SetLineSpacing(1.0);
                                fw::TextUnitZero(c);
                              },
                              TextAreaList(), {{"Open", [this](fw::TextArea &c) { TextArea1_Open(c); }}});
  CreateControl<fw::PushButton>(*this, "PushButton1", fw::TextUnitZero<fw::PushButton>, button1,
                                {{"Action", [this](fw::PushButton &c) { PushButton1_Action(c); }}});
}

void Help::AddMenuHandlers() {
  // The handler holds a weak pointer, so it never keeps the window alive. Once the window is
  // destroyed, lock yields null and NotNil receives that null with its message.
  std::weak_ptr<fw::Window> weak = weak_from_this();
  _AddMenuHandler("FilePrintHelp", [weak]() -> bool {
    // dynamic_pointer_cast yields null when the window is not a Help; that null goes to the second
    // NotNil.
    auto self = std::dynamic_pointer_cast<Help>(fw::NotNil(weak.lock(), "the help window is gone"));
    return fw::NotNil(self, "not a help window")->_FilePrintHelp_Action();
  });
}

fw::TextArea *Help::TextArea1() const { return ControlAs<fw::TextArea>("TextArea1"); }
fw::PushButton *Help::PushButton1() const { return ControlAs<fw::PushButton>("PushButton1"); }

void Help::TextArea1_Open(fw::TextArea &) {}

// For example, a caret after the fifth character with nothing selected shows "Start: 5 Length: 0".
void Help::PushButton1_Action(fw::PushButton &) {
  fw::TextArea *text = fw::NotNil(TextArea1(), "no text area");
  const int start = text->SelStart();
  const int length = text->SelLength();
  fw::RuntimeMsgBox("Start: " + fw::StringStrInt32(start) + " Length: " + fw::StringStrInt32(length));
}

// Every menu accessor goes through here. A missing menu bar goes to NotNil with its message;
// otherwise the result is whatever _Lookup gives for the name.
std::shared_ptr<fw::MenuItem> Help::BarItem(const char *name) const {
  return fw::NotNil(GetMenuBar(), "the help window has no menu bar")->_Lookup(name);
}

std::shared_ptr<fw::MenuItem> Help::EditMenu() const { return BarItem("EditMenu"); }
std::shared_ptr<fw::MenuItem> Help::EditSelectAll() const { return BarItem("EditSelectAll"); }
std::shared_ptr<fw::MenuItem> Help::EditSeparator2() const { return BarItem("EditSeparator2"); }
std::shared_ptr<fw::MenuItem> Help::EditClear() const { return BarItem("EditClear"); }
std::shared_ptr<fw::MenuItem> Help::EditPaste() const { return BarItem("EditPaste"); }
std::shared_ptr<fw::MenuItem> Help::EditCopy() const { return BarItem("EditCopy"); }
std::shared_ptr<fw::MenuItem> Help::EditCut() const { return BarItem("EditCut"); }
std::shared_ptr<fw::MenuItem> Help::EditSeparator1() const { return BarItem("EditSeparator1"); }
std::shared_ptr<fw::MenuItem> Help::EditUndo() const { return BarItem("EditUndo"); }
std::shared_ptr<fw::MenuItem> Help::FileMenu() const { return BarItem("FileMenu"); }
// A missing item gives null, as in the other accessors, but an item that is not a quit item throws
// IllegalCastException instead.
std::shared_ptr<fw::QuitMenuItem> Help::FileQuit() const {
  auto item = BarItem("FileQuit");
  if (!item) return nullptr;
  auto quit = std::dynamic_pointer_cast<fw::QuitMenuItem>(item);
  if (!quit) throw fw::IllegalCastException("'FileQuit' is not a quit item");
  return quit;
}
std::shared_ptr<fw::MenuItem> Help::FilePrintHelp() const { return BarItem("FilePrintHelp"); }

// PrintHelpText reads Help::Instance's text area and closes the help window when it is done, so
// printing from this menu also closes this window. The handler reports true whether the print ran
// or was cancelled.
bool Help::_FilePrintHelp_Action() {
  PrintHelpText();
  return true;
}
