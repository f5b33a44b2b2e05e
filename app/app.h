#pragma once
// The application object: it loads the settings when the application opens
// and owns every command of the main menu bar.

#include "framework/application.h"
#include "framework/menu.h"

#include <memory>

class App : public fw::Application {
public:
  void Event_Open() override;

  bool _CheckforUpdateCheckNow_Action();
  bool _HelpShow_Action();
  bool _HelpAbout_Action();
  bool _FilePrintHelp_Action();
  bool _PrintBatchSizeSheet_Action();
  bool _PrintBatchSizeSheets_Action();
  bool _UntitledItem1_Action();
  bool _UntitledItem2_Action();
  bool _UntitledItem3_Action();
  bool _UntitledItem4_Action();
  bool _FilePrintBatch_Action();
  bool _PrintFormatUSLetter_Action();
  bool _PrintFormatA4_Action();

  void Constructor() {}
  // Binds the thirteen commands to their items' names.
  void AddMenuHandlers();

  // The registered application object, or null before start-up made it.
  static std::shared_ptr<App> Instance();
};

// The batch-size and print-format items of the application's menu bar,
// looked up by name on every call; null when the bar has no such item.
// clang-format off
struct PrintBatchSizeSheet { static std::shared_ptr<fw::MenuItem> Instance(); };
struct PrintBatchSizeSheets { static std::shared_ptr<fw::MenuItem> Instance(); };
struct UntitledItem1 { static std::shared_ptr<fw::MenuItem> Instance(); };
struct UntitledItem2 { static std::shared_ptr<fw::MenuItem> Instance(); };
struct UntitledItem3 { static std::shared_ptr<fw::MenuItem> Instance(); };
struct UntitledItem4 { static std::shared_ptr<fw::MenuItem> Instance(); };
struct PrintFormatUSLetter { static std::shared_ptr<fw::MenuItem> Instance(); };
struct PrintFormatA4 { static std::shared_ptr<fw::MenuItem> Instance(); };
// clang-format on
