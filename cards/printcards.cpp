#include "printcards.h"

#include "sheetlayout.h"

#include "state/globals.h"
#include "state/printchoices.h"

#include "framework/intlist.h"
#include "framework/runtime.h"
#include "framework/seams.h"
#include "framework/window.h"

#include <memory>

namespace {

bool g_printing = false;

// Marks a run under way for as long as it lasts, however it ends.
class RunGuard {
public:
  RunGuard() { g_printing = true; }
  ~RunGuard() { g_printing = false; }
  RunGuard(const RunGuard &) = delete;
  RunGuard &operator=(const RunGuard &) = delete;
};

void PrintSheets(void (*drawSheet)(fw::Graphics &, fw::IntegerList &)) {
  // The run yields to the event loop as it goes. Only one run may be under
  // way: a second one would share the print dialog and the job.
  if (g_printing) return;
  RunGuard guard;
  // No window closes under a run; a close asked for meanwhile happens
  // once the job has ended.
  fw::BusyScope busy;

  std::unique_ptr<fw::Graphics> page = fw::CurrentDesktop().OpenPrinterDialog();
  if (page) {
    fw::IntegerList numbers(14);
    // A test print is one sheet, whatever the batch size.
    const bool testPrint = TestDrive;
    bool drewSheet = false;
    // Copies asked for in the dialog are printed as that many more sheets,
    // each with fresh numbers: two identical cards would win together.
    // Ended from outside (log-out): the sheets drawn are printed, and the
    // program ends now rather than when the whole batch is done.
    for (int copy = 1; copy <= page->Copies() && !fw::RuntimeEndRequested(); ++copy) {
      for (int32_t i = 1; PrintBatchSize >= i; ++i) {
        if (drewSheet) {
          if (fw::RuntimeEndRequested()) break;
          page->NextPage();
          fw::RuntimeBackgroundTask();
        }
        drawSheet(*page, numbers);
        drewSheet = true;
        if (testPrint) break;
      }
    }
  }
  // Cleared on every road: a test print that printed nothing must not turn
  // the next batch into a single sheet.
  TestDrive = false;
  // Releasing the page ends the print job.
  page.reset();
}

} // namespace

void PrintCardsUSLetter() { PrintSheets(&cardsheet::DrawUSLetterSheet); }

void PrintCardsA4() { PrintSheets(&cardsheet::DrawA4Sheet); }

void PrintCardsInChosenLayout() {
  if (A4Chosen()) PrintCardsA4();
  else PrintCardsUSLetter();
}
