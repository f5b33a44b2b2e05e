#include "printhelp.h"

#include "help/helpwindow.h"

#include "framework/date.h"
#include "framework/graphics.h"
#include "framework/runtime.h"
#include "framework/seams.h"
#include "framework/text.h"

#include <cstdint>
#include <memory>

namespace {

// The page box the layout is drawn for, in points.
constexpr int kPageWidth = 540;
constexpr int kPageHeight = 720;
constexpr int kTextWidth = kPageWidth - 48;
constexpr int kBlockHeight = kPageHeight - 48;
constexpr int kBlockLeft = 36, kBlockTop = 36;

void DrawFooter(fw::Graphics &g, int32_t page, const std::string &stamp) {
  g.SetTextFont("Arial");
  g.SetBold(false);
  g.DrawString("page " + fw::StringStrInt32(page), 40, kPageHeight, 0, false);
  g.DrawString(stamp, 100, kPageHeight, 0, false);
}

} // namespace

void PrintHelpText() {
  // The stamp is the moment the command was chosen, the same on every page.
  const fw::Date now;
  const std::string stamp = now.ShortTime() + ", " + now.ShortDate();

  std::unique_ptr<fw::Graphics> g = fw::CurrentDesktop().OpenPrinterDialog();
  std::unique_ptr<fw::StyledTextPrinter> printer;
  // Each copy the dialog asked for is drawn whole, numbered from page 1:
  // the print system receives one copy.
  for (int copy = 1; g && copy <= g->Copies(); ++copy) {
    if (copy > 1) g->NextPage();
    int32_t page = 1;
    g->SetTextFont("Courier");
    g->SetTextSize(10);
    g->SetForeColor(fw::kBlack);
    g->SetBold(true);
    auto help = fw::NotNil(Help::Instance(), "no help window");
    printer = fw::NotNil(help->TextArea1(), "no help text")->styledTextPrinter(*g, kTextWidth);
    while (!printer->Eof()) {
      printer->DrawBlock(kBlockLeft, kBlockTop, kBlockHeight);
      if (!printer->Eof()) {
        DrawFooter(*g, page, stamp);
        g->SetTextFont("Courier");
        g->SetBold(true);
        ++page;
        g->NextPage();
      }
      fw::RuntimeBackgroundTask();
    }
    DrawFooter(*g, page, stamp);
  }
  // Printed or cancelled, the help window goes; one made just to read the
  // text from is closed again at once.
  fw::NotNil(Help::Instance(), "no help window")->Close();
  printer.reset();
  g.reset(); // ends the print job
}
