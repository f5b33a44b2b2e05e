/*
 * Builds the main window from encoded property lists: `Layout` attaches the menu bar and applies
 * the window's own list, and `_CreateControls0` creates each control from its list and wires its
 * events to `Window1`'s handlers. Each list is encoded once, into a function-local static, on its
 * first use. Controls are later reached by name through `ControlAs`, and menu items through
 * `BarItem`, so every name string here has to match the one the control or item was created with.
 * The window's size and title are shared with the start-up bench's bare window and its paint
 * probe.
 */
#include "window1.h"

#include "state/menubars.h"

#include "framework/controlbuilder.h"
#include "framework/controllists.h"
#include "framework/propertylist.h"

#include <string>

using fw::Property;

namespace {

// The main window's labels and buttons differ only in these; each is
// anchored to the window's top left.
std::string LabelList(const char *name, const char *text, int left, int top, int width, int tabIndex) {
  // Every label is 20 high in the System font. Only the name, text, position, width and tab index
  // vary between callers.
  return fw::LabelList({name, left, top, width, 20, tabIndex, text, 1, false, "System", false, fw::Anchored::TopLeft},
                       fw::ListOrder::ParentFirst);
}

// Buttons sit on one row at top 155, each 80 wide and 20 high, so they end at 175 inside the
// window's height of 195. Callers give only the left edge and tab index.
std::string PushButtonList(const char *name, const char *caption, int left, int tabIndex) {
  return fw::PushButtonList({name, left, 155, 80, 20, tabIndex, caption, false, false, false, fw::Anchored::TopLeft},
                            fw::ListOrder::ParentFirst);
}

// The lists stand as tables, a few entries a row in the order they are
// stored, which clang-format would put one a line.
// clang-format off
std::string TextFieldList(const char *name, int left, int tabIndex) {
  // Both label fields share top 46 and width 131; the callers put them at left 20 and 163.
  // `LimitText` 16 matches the card sheet's label table, which has an entry for each length from 1
  // to 16 characters. The `Name` entry must equal the name passed to `CreateControl` and
  // `ControlAs`.
  return fw::EncodePropertyList({
      {"DataField", ""}, {"DataSource", ""}, {"AutomaticallyCheckSpelling", false}, {"Alignment", 2},
      {"AcceptTabs", false}, {"LimitText", 16}, {"ReadOnly", false}, {"Mask", ""},
      {"Text", ""}, {"CueText", ""}, {"Underline", false}, {"Italic", false},
      {"Bold", false}, {"TextFont", "System"}, {"AutoDeactivate", true}, {"HelpTag", ""},
      {"Visible", true}, {"Format", ""}, {"Enabled", true}, {"BackColor", fw::kWhite},
      {"TextColor", fw::kBlack}, {"UseFocusRing", true}, {"Password", false}, {"Border", true},
      {"TabStop", true}, {"TabIndex", tabIndex}, {"TabPanelIndex", 0}, {"LockBottom", false},
      {"LockRight", false}, {"LockTop", true}, {"LockLeft", true}, {"Height", 22},
      {"Width", 131}, {"Top", 46}, {"Left", left}, {"Index", fw::kSingle},
      {"Name", name},
  });
}

// Both colour boxes sit at top 108, below the "Color" labels at 81.
std::string ComboBoxList(const char *name, int left, int tabIndex) {
  // `InitialValue` holds the items separated by `\r`, and `ListIndex` 0 starts on Black. Blue, Red
  // and Green are the names `LabelColor` tells apart; any other name, Black included, draws in
  // black.
  return fw::EncodePropertyList({
      {"AutoComplete", false}, {"DataField", ""}, {"DataSource", ""}, {"Underline", false},
      {"Italic", false}, {"Bold", false}, {"TextFont", "System"}, {"UseFocusRing", true},
      {"AutoDeactivate", true}, {"HelpTag", ""}, {"Visible", true}, {"ListIndex", 0},
      {"InitialValue", "Black\rBlue\rRed\rGreen"}, {"Enabled", true}, {"TabStop", true},
      {"TabIndex", tabIndex}, {"TabPanelIndex", 0}, {"LockBottom", false}, {"LockRight", false},
      {"LockTop", true}, {"LockLeft", true}, {"Height", 20}, {"Width", 131},
      {"Top", 108}, {"Left", left}, {"Index", fw::kSingle}, {"Name", name},
  });
}

// Encoded on the first call and shared afterwards. The 100 by 100 frame at left 314 ends at 414,
// inside the window's width of 434.
const std::string &RectangleList() {
  static const std::string list = fw::EncodePropertyList({
      {"InitialParent", ""}, {"BottomRightColor", fw::kBlack}, {"TopLeftColor", fw::kBlack}, {"BorderWidth", 1},
      {"FillColor", fw::kWhite}, {"Enabled", true}, {"AutoDeactivate", true}, {"HelpTag", ""},
      {"Visible", true}, {"TabPanelIndex", 0}, {"TabIndex", 9}, {"LockBottom", false},
      {"LockRight", false}, {"LockTop", true}, {"LockLeft", true}, {"Height", 100},
      {"Width", 100}, {"Top", 36}, {"Left", 314}, {"Index", fw::kSingle},
      {"Name", "Rectangle1"}, {"TabStop", true},
  });
  // Returns a reference to the static, so callers never hold a copy that could drift from the list
  // used to build the control.
  return list;
}

// The canvas covers exactly the rectangle's bounds and names `Rectangle1` as its initial parent.
// `_CreateControls0` creates it right after that rectangle.
const std::string &CanvasList() {
  static const std::string list = fw::EncodePropertyList({
      {"InitialParent", "Rectangle1"}, {"Transparent", true}, {"EraseBackground", true},
      {"DoubleBuffer", false}, {"AcceptTabs", false}, {"AcceptFocus", false},
      {"UseFocusRing", true}, {"Enabled", true}, {"AutoDeactivate", true}, {"HelpTag", ""},
      {"Visible", true}, {"TabStop", true}, {"TabIndex", 0}, {"TabPanelIndex", 0},
      {"LockBottom", false}, {"LockRight", false}, {"LockTop", true}, {"LockLeft", true},
      {"Height", 100}, {"Width", 100}, {"Top", 36}, {"Left", 314},
      {"Index", fw::kSingle}, {"Name", "LogoCanvas"},
  });
  // Same single encoding as `RectangleList`.
  return list;
}

} // namespace

namespace window1_lists {

// 434 by 195 is the client size the start-up bench gives its bare window to compare against. The
// title "Pellowin" is what that bench's paint probe matches, so changing it stops the bench from
// seeing the first paint. The window is fixed in size, with no maximise, minimise or full-screen
// button.
const std::string &Window() {
  static const std::string list = fw::EncodePropertyList({
      {"Placement", 0}, {"Width", 434}, {"Height", 195}, {"MinWidth", 100},
      {"MinHeight", 100}, {"MaxWidth", 800}, {"MaxHeight", 600}, {"Frame", 0},
      {"Composite", false}, {"HasBackColor", false}, {"BackColor", fw::kWhite}, {"Title", "Pellowin"},
      {"Visible", true}, {"FullScreen", false}, {"MenuBarVisible", true}, {"CloseButton", true},
      {"Resizeable", false}, {"LiveResize", false}, {"MaximizeButton", false}, {"MinimizeButton", false},
      {"FullScreenButton", false}, {"MacProcID", 0},
  });
  // Returns the shared static, encoded once per process.
  return list;
}
// clang-format on

const std::string &Label1() {
  // `Label1`'s list stays in this namespace, outside the anonymous one; every other control list
  // is a local static of `_CreateControls0`.
  static const std::string list = LabelList("Label1", "Top Label", 27, 20, 124, 0);
  return list;
}

} // namespace window1_lists

// The same `kClassName` is the key `Instance` looks the window up by.
Window1::Window1() : fw::Window(kClassName) {}

// The start-up bench closes the window through this accessor once it has recorded the paint and
// memory.
std::shared_ptr<Window1> Window1::Instance() { return fw::ImplicitInstance<Window1>(kClassName); }

// Attaches the menu bar first, then sets the window's properties from its list, one of which makes
// the menu bar visible.
void Window1::Layout() {
  // `BarItem` and every menu accessor below read the bar set here; before it is set they fail
  // through `NotNil`.
  SetMenuBar(MenuBar1::Instance());
  fw::RuntimeMassPropertySetter(*this, window1_lists::Window());
}

// All control creation goes through the single batch in `_CreateControls0`.
void Window1::CreateControls() { _CreateControls0(); }

void Window1::_CreateControls0() {
  using fw::CreateControl;
  // Local statics: each list is built on the first call only and reused by any later window.
  static const std::string label2 = LabelList("Label2", "Bottom Label", 170, 20, 120, 2);
  static const std::string label3 = LabelList("Label3", "Color", 25, 81, 124, 7);
  static const std::string label4 = LabelList("Label4", "Color", 169, 81, 120, 8);
  static const std::string label5 = LabelList("Label5", "FS Image", 320, 10, 90, 11);
  // The top field starts at left 20, under `Label1` at 27; the bottom one starts at 163, under
  // `Label2` at 170.
  static const std::string myTopLabel = TextFieldList("MyTopLabel", 20, 1);
  static const std::string myBottomLabel = TextFieldList("MyBottomLabel", 163, 3);
  static const std::string takeTestDrive = PushButtonList("TakeTestDrive", "Test", 117, 4);
  static const std::string myGetJPG = PushButtonList("MyGetJPG", "Get Image", 326, 10);
  static const std::string topLabelColor = ComboBoxList("TopLabelColor", 20, 5);
  static const std::string bottomLabelColor = ComboBoxList("BottomLabelColor", 163, 6);

  // Controls are created in ascending `TabIndex` order, 0 through 11, except `LogoCanvas`, which
  // carries 0 inside `Rectangle1`.
  CreateControl<fw::Label>(*this, "Label1", fw::TextUnitZero<fw::Label>, window1_lists::Label1());
  CreateControl<fw::TextField>(*this, "MyTopLabel", fw::TextUnitZero<fw::TextField>, myTopLabel,
                               {{"TextChange", [this](fw::TextField &c) { MyTopLabel_TextChange(c); }}});
  CreateControl<fw::Label>(*this, "Label2", fw::TextUnitZero<fw::Label>, label2);
  CreateControl<fw::TextField>(*this, "MyBottomLabel", fw::TextUnitZero<fw::TextField>, myBottomLabel,
                               {{"TextChange", [this](fw::TextField &c) { MyBottomLabel_TextChange(c); }}});
  CreateControl<fw::PushButton>(*this, "TakeTestDrive", fw::TextUnitZero<fw::PushButton>, takeTestDrive,
                                {{"Action", [this](fw::PushButton &c) { TakeTestDrive_Action(c); }}});
  CreateControl<fw::ComboBox>(*this, "TopLabelColor", fw::TextUnitZero<fw::ComboBox>, topLabelColor,
                              {{"Open", [this](fw::ComboBox &c) { TopLabelColor_Open(c); }},
                               {"TextChanged", [this](fw::ComboBox &c) { TopLabelColor_TextChanged(c); }}});
  CreateControl<fw::ComboBox>(*this, "BottomLabelColor", fw::TextUnitZero<fw::ComboBox>, bottomLabelColor,
                              {{"TextChanged", [this](fw::ComboBox &c) { BottomLabelColor_TextChanged(c); }},
                               {"Open", [this](fw::ComboBox &c) { BottomLabelColor_Open(c); }}});
  CreateControl<fw::Label>(*this, "Label3", fw::TextUnitZero<fw::Label>, label3);
  CreateControl<fw::Label>(*this, "Label4", fw::TextUnitZero<fw::Label>, label4);
  // Must exist before `LogoCanvas`, whose list names it as initial parent.
  CreateControl<fw::Rectangle>(*this, "Rectangle1", nullptr, RectangleList());
  CreateControl<fw::Canvas>(*this, "LogoCanvas", nullptr, CanvasList());
  CreateControl<fw::PushButton>(*this, "MyGetJPG", fw::TextUnitZero<fw::PushButton>, myGetJPG,
                                {{"Action", [this](fw::PushButton &c) { MyGetJPG_Action(c); }}});
  CreateControl<fw::Label>(*this, "Label5", fw::TextUnitZero<fw::Label>, label5);
}

// Each accessor looks its control up by name on every call; the string must match the name passed
// to `CreateControl` above.
fw::Label *Window1::Label1() const { return ControlAs<fw::Label>("Label1"); }
fw::TextField *Window1::MyTopLabel() const { return ControlAs<fw::TextField>("MyTopLabel"); }
fw::Label *Window1::Label2() const { return ControlAs<fw::Label>("Label2"); }
fw::TextField *Window1::MyBottomLabel() const { return ControlAs<fw::TextField>("MyBottomLabel"); }
fw::PushButton *Window1::TakeTestDrive() const { return ControlAs<fw::PushButton>("TakeTestDrive"); }
fw::ComboBox *Window1::TopLabelColor() const { return ControlAs<fw::ComboBox>("TopLabelColor"); }
fw::ComboBox *Window1::BottomLabelColor() const { return ControlAs<fw::ComboBox>("BottomLabelColor"); }
fw::Label *Window1::Label3() const { return ControlAs<fw::Label>("Label3"); }
fw::Label *Window1::Label4() const { return ControlAs<fw::Label>("Label4"); }
fw::Rectangle *Window1::Rectangle1() const { return ControlAs<fw::Rectangle>("Rectangle1"); }
fw::Canvas *Window1::LogoCanvas() const { return ControlAs<fw::Canvas>("LogoCanvas"); }
fw::PushButton *Window1::MyGetJPG() const { return ControlAs<fw::PushButton>("MyGetJPG"); }
fw::Label *Window1::Label5() const { return ControlAs<fw::Label>("Label5"); }

// Looks the item up afresh in whatever bar is attached at the time of the call. With no bar
// attached it fails through `NotNil` with the message given.
std::shared_ptr<fw::MenuItem> Window1::BarItem(const char *name) const {
  return fw::NotNil(GetMenuBar(), "the main window has no menu bar")->_Lookup(name);
}

// These names must match the item names in the attached menu bar; the bench's bare window mirrors
// the same six menus.
std::shared_ptr<fw::MenuItem> Window1::HelpMenu() const { return BarItem("HelpMenu"); }
std::shared_ptr<fw::MenuItem> Window1::HelpAbout() const { return BarItem("HelpAbout"); }
std::shared_ptr<fw::MenuItem> Window1::HelpShow() const { return BarItem("HelpShow"); }
std::shared_ptr<fw::MenuItem> Window1::CheckforUpdateMenu() const { return BarItem("CheckforUpdateMenu"); }
std::shared_ptr<fw::MenuItem> Window1::CheckforUpdateCheckNow() const { return BarItem("CheckforUpdateCheckNow"); }
std::shared_ptr<fw::MenuItem> Window1::PrintFormatMenu() const { return BarItem("PrintFormatMenu"); }
std::shared_ptr<fw::MenuItem> Window1::PrintFormatA4() const { return BarItem("PrintFormatA4"); }
std::shared_ptr<fw::MenuItem> Window1::PrintFormatUSLetter() const { return BarItem("PrintFormatUSLetter"); }
std::shared_ptr<fw::MenuItem> Window1::PrintBatchSizeMenu() const { return BarItem("PrintBatchSizeMenu"); }
std::shared_ptr<fw::MenuItem> Window1::UntitledItem4() const { return BarItem("UntitledItem4"); }
std::shared_ptr<fw::MenuItem> Window1::UntitledItem3() const { return BarItem("UntitledItem3"); }
std::shared_ptr<fw::MenuItem> Window1::UntitledItem2() const { return BarItem("UntitledItem2"); }
std::shared_ptr<fw::MenuItem> Window1::UntitledItem1() const { return BarItem("UntitledItem1"); }
std::shared_ptr<fw::MenuItem> Window1::PrintBatchSizeSheets() const { return BarItem("PrintBatchSizeSheets"); }
std::shared_ptr<fw::MenuItem> Window1::PrintBatchSizeSheet() const { return BarItem("PrintBatchSizeSheet"); }
std::shared_ptr<fw::MenuItem> Window1::EditMenu() const { return BarItem("EditMenu"); }
std::shared_ptr<fw::MenuItem> Window1::EditSelectAll() const { return BarItem("EditSelectAll"); }
std::shared_ptr<fw::MenuItem> Window1::UntitledMenu0() const { return BarItem("UntitledMenu0"); }
std::shared_ptr<fw::MenuItem> Window1::EditClear() const { return BarItem("EditClear"); }
std::shared_ptr<fw::MenuItem> Window1::EditPaste() const { return BarItem("EditPaste"); }
std::shared_ptr<fw::MenuItem> Window1::EditCopy() const { return BarItem("EditCopy"); }
std::shared_ptr<fw::MenuItem> Window1::EditCut() const { return BarItem("EditCut"); }
std::shared_ptr<fw::MenuItem> Window1::UntitledMenu1() const { return BarItem("UntitledMenu1"); }
std::shared_ptr<fw::MenuItem> Window1::EditUndo() const { return BarItem("EditUndo"); }
std::shared_ptr<fw::MenuItem> Window1::FileMenu() const { return BarItem("FileMenu"); }
std::shared_ptr<fw::MenuItem> Window1::FileQuit() const { return BarItem("FileQuit"); }
std::shared_ptr<fw::MenuItem> Window1::UntitledSeparator() const { return BarItem("UntitledSeparator"); }
std::shared_ptr<fw::MenuItem> Window1::FilePrintHelp() const { return BarItem("FilePrintHelp"); }
// Looked up by name like the other items, with no caching between calls.
std::shared_ptr<fw::MenuItem> Window1::FilePrintBatch() const { return BarItem("FilePrintBatch"); }
