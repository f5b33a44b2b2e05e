/*
 * Gives each command of the application's menu bar its handler and keeps the check marks of the
 * batch-size and print-format items in step with the shared values those commands set. Every item
 * is found by name through the registered App object's menu bar on each call, so nothing here
 * works before start-up has registered the App and given it a bar. AddMenuHandlers binds the names
 * to member functions. The batch commands go through ChooseBatchSize, which sets PrintBatchSize.
 * The two format commands set MyPrintFormat and swap the check mark between their pair of items.
 */
#include "app.h"

#include "app/startup.h"

#include "cards/printcards.h"
#include "help/aboutbox.h"
#include "help/helpwindow.h"
#include "help/printhelp.h"
#include "help/selftest.h"

#include "state/batchsizes.h"
#include "state/globals.h"
#include "state/settings.h"

#include "framework/runtime.h"

#include <string>

namespace {

// Both the App object and its menu bar must exist. The item itself is returned as the bar's lookup
// gives it, so callers check it for null.
std::shared_ptr<fw::MenuItem> AppMenuItem(const char *name) {
  auto app = fw::NotNil(App::Instance(), "no application object");
  auto bar = fw::NotNil(app->GetMenuBar(), "the application has no menu bar");
  return bar->_Lookup(name);
}

// Works in two passes: first it unchecks every item whose sheet count differs, then it checks
// every item that matches. For size 20 only the item holding 20 ends checked. If no item holds the
// size, all are left unchecked, yet PrintBatchSize still takes it.
bool ChooseBatchSize(int32_t size) {
  for (const BatchSizeItem &other : kBatchSizeItems)
    if (other.sheets != size) fw::NotNil(AppMenuItem(other.name), "batch-size item missing")->SetChecked(false);
  for (const BatchSizeItem &own : kBatchSizeItems)
    if (own.sheets == size) fw::NotNil(AppMenuItem(own.name), "batch-size item missing")->SetChecked(true);
  PrintBatchSize = size;
  return true;
}

} // namespace

std::shared_ptr<fw::MenuItem> PrintBatchSizeSheet::Instance() { return AppMenuItem("PrintBatchSizeSheet"); }
std::shared_ptr<fw::MenuItem> PrintBatchSizeSheets::Instance() { return AppMenuItem("PrintBatchSizeSheets"); }
std::shared_ptr<fw::MenuItem> UntitledItem1::Instance() { return AppMenuItem("UntitledItem1"); }
std::shared_ptr<fw::MenuItem> UntitledItem2::Instance() { return AppMenuItem("UntitledItem2"); }
std::shared_ptr<fw::MenuItem> UntitledItem3::Instance() { return AppMenuItem("UntitledItem3"); }
std::shared_ptr<fw::MenuItem> UntitledItem4::Instance() { return AppMenuItem("UntitledItem4"); }
std::shared_ptr<fw::MenuItem> PrintFormatUSLetter::Instance() { return AppMenuItem("PrintFormatUSLetter"); }
std::shared_ptr<fw::MenuItem> PrintFormatA4::Instance() { return AppMenuItem("PrintFormatA4"); }

// Null when no object is registered or the registered one is not an App.
std::shared_ptr<App> App::Instance() { return std::dynamic_pointer_cast<App>(fw::getAppObject()); }

// The step is announced before the settings load, so an observer sees the event even if loading
// fails.
void App::Event_Open() {
  StartupStep("App.Event_Open");
  LoadSettings();
}

void App::AddMenuHandlers() {
  struct Binding {
    const char *name;
    bool (App::*handler)();
  };
  // Each name here must match an item name in the menu bar for the command to reach its handler.
  static const Binding kBindings[] = {
      {"CheckforUpdateCheckNow", &App::_CheckforUpdateCheckNow_Action},
      {"HelpShow", &App::_HelpShow_Action},
      {"HelpAbout", &App::_HelpAbout_Action},
      {"FilePrintHelp", &App::_FilePrintHelp_Action},
      {"PrintBatchSizeSheet", &App::_PrintBatchSizeSheet_Action},
      {"PrintBatchSizeSheets", &App::_PrintBatchSizeSheets_Action},
      {"UntitledItem1", &App::_UntitledItem1_Action},
      {"UntitledItem2", &App::_UntitledItem2_Action},
      {"UntitledItem3", &App::_UntitledItem3_Action},
      {"UntitledItem4", &App::_UntitledItem4_Action},
      {"FilePrintBatch", &App::_FilePrintBatch_Action},
      {"PrintFormatUSLetter", &App::_PrintFormatUSLetter_Action},
      {"PrintFormatA4", &App::_PrintFormatA4_Action},
  };
  for (const Binding &b : kBindings) {
    auto app = fw::NotNil(App::Instance(), "no application object");
    // The handler is held by the application, so it keeps only a weak reference; a strong one
    // would make the App own itself through its own handler.
    std::weak_ptr<App> weak = app;
    auto handler = b.handler;
    app->_AddMenuHandler(b.name, [weak, handler]() -> bool {
      auto target = fw::NotNil(weak.lock(), "the application object is gone");
      // The member function's result becomes the handler's result.
      return ((*target).*handler)();
    });
  }
}

bool App::_CheckforUpdateCheckNow_Action() {
  fw::NotNil(selfTest::Instance(), "no self-test window")->Show();
  return false;
}

bool App::_HelpShow_Action() {
  fw::NotNil(Help::Instance(), "no help window")->Show();
  return false;
}

bool App::_HelpAbout_Action() {
  fw::NotNil(AboutBox::Instance(), "no About box")->Show();
  return false;
}

bool App::_FilePrintHelp_Action() {
  PrintHelpText();
  return true;
}

// Each batch command maps to one sheet count: 1, 5, 10, 20, 50 and 100, in this order.
bool App::_PrintBatchSizeSheet_Action() { return ChooseBatchSize(1); }
bool App::_PrintBatchSizeSheets_Action() { return ChooseBatchSize(5); }
bool App::_UntitledItem1_Action() { return ChooseBatchSize(10); }
bool App::_UntitledItem2_Action() { return ChooseBatchSize(20); }
bool App::_UntitledItem3_Action() { return ChooseBatchSize(50); }
bool App::_UntitledItem4_Action() { return ChooseBatchSize(100); }

bool App::_FilePrintBatch_Action() {
  PrintCardsInChosenLayout();
  return true;
}

// The two format items act as a pair: one is checked and the other unchecked.
bool App::_PrintFormatUSLetter_Action() {
  MyPrintFormat = "US Letter";
  fw::NotNil(PrintFormatUSLetter::Instance(), "print-format item missing")->SetChecked(true);
  fw::NotNil(PrintFormatA4::Instance(), "print-format item missing")->SetChecked(false);
  return true;
}

bool App::_PrintFormatA4_Action() {
  MyPrintFormat = "A4";
  fw::NotNil(PrintFormatA4::Instance(), "print-format item missing")->SetChecked(true);
  fw::NotNil(PrintFormatUSLetter::Instance(), "print-format item missing")->SetChecked(false);
  return true;
}
