// The About box, the self-test window, the help window and the printing of
// the help text.
#include "graphics_recorder.h"
#include "pdf_tools.h"
#include "program_fixture.h"

#include "help/aboutbox.h"
#include "help/helpwindow.h"
#include "help/printhelp.h"
#include "help/selftest.h"
#include "state/menubars.h"

#include "framework/controls_native.h"
#include "framework/date.h"
#include "framework/menu_native.h"
#include "framework/printing.h"
#include "framework/text.h"

#include "version.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextEdit>

#include <map>

namespace {

using HelpWindows = ProgramTest;

// ---- The three commands that show a window -------------------------------

struct ShowCase {
  // The case's name, used by PrintTo and by the instance-name generator.
  const char *name;
  // The App menu handler under test, called through app(); every case expects it to return false.
  bool (App::*command)();
  const char *className;
  const char *title;
};
// Makes gtest print a case by its name rather than as raw bytes.
void PrintTo(const ShowCase &c, std::ostream *os) { *os << c.name; }

class ShowCommand : public ProgramTest, public ::testing::WithParamInterface<ShowCase> {};

// Choosing the command twice must keep exactly one window of that class, the same object both
// times, with the expected title and no message shown.
TEST_P(ShowCommand, OpensOneWindowHoweverOftenChosenAndDeclinesTheCommand) {
  const ShowCase &c = GetParam();
  EXPECT_FALSE((app().*c.command)());
  auto first = fw::RuntimeGetImplicitWindow(c.className);
  ASSERT_TRUE(first);
  EXPECT_FALSE((app().*c.command)());
  EXPECT_EQ(LiveCount(c.className), 1);
  EXPECT_EQ(fw::RuntimeGetImplicitWindow(c.className), first);
  EXPECT_EQ(first->Title(), c.title);
  EXPECT_TRUE(desktop.messages.empty());
}

// The generator turns each case name into the instance name, so a failure reads as, for example,
// Commands/ShowCommand.OpensOne.../About.
INSTANTIATE_TEST_SUITE_P(Commands, ShowCommand,
                         ::testing::Values(ShowCase{"About", &App::_HelpAbout_Action, AboutBox::kClassName, "About..."},
                                           ShowCase{"CheckNow", &App::_CheckforUpdateCheckNow_Action,
                                                    selfTest::kClassName, "Self Test"},
                                           ShowCase{"HelpShow", &App::_HelpShow_Action, Help::kClassName, "Help"}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- About box -----------------------------------------------------------

TEST_F(HelpWindows, AboutShowsTheVersionAndHandsOverItsLinks) {
  // The fourth label shows the fixture's long version, not the short 1.1.0.
  auto about = AboutBox::Instance();
  EXPECT_EQ(about->StaticText4()->Text(), kLongVersion);
  EXPECT_EQ(about->StaticText1()->Text(), "Pellowin");
  EXPECT_FALSE(about->GetMenuBar());
  // Neither link button is the default or the cancel button.
  for (fw::PushButton *b : {about->PushButton1(), about->PushButton2()}) {
    EXPECT_FALSE(b->Default());
    EXPECT_FALSE(b->Cancel());
  }

  // Each push of the first button hands the mail link to the desktop, and the second button hands
  // over the web site. The URLs are recorded in push order, and the box stays open.
  about->PushButton1()->Push();
  about->PushButton1()->Push();
  about->PushButton2()->Push();
  const std::string mail = std::string("mailto:") + PELLOWIN_AUTHOR_EMAIL;
  const std::string site = std::string("http://") + PELLOWIN_WEB_HOST;
  EXPECT_EQ(desktop.urls, (std::vector<std::string>{mail, mail, site}));
  EXPECT_TRUE(about->IsOpen());
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(HelpWindows, AnEmptyLongVersionLeavesBothVersionLabelsEmpty) {
  // With the long version empty, both windows show an empty label; neither uses the short version
  // instead.
  fw::SetBundleInfo({1, 1, 0, "1.1.0", ""});
  EXPECT_EQ(AboutBox::Instance()->StaticText4()->Text(), "");
  EXPECT_EQ(selfTest::Instance()->StaticText2()->Text(), "");
}

// ---- Self-test window ----------------------------------------------------

TEST_F(HelpWindows, SelfTestShowsTheVersionAndItsDefaultButton) {
  auto window = selfTest::Instance();
  EXPECT_EQ(window->StaticText2()->Text(), kLongVersion);
  EXPECT_EQ(window->PushButton1()->Caption(), "Check for Updates");
  EXPECT_TRUE(window->PushButton1()->Default());
  EXPECT_FALSE(window->PushButton1()->Cancel());

  // Its close box starts nothing.
  window->Close();
  EXPECT_EQ(LiveCount(selfTest::kClassName), 0);
  EXPECT_EQ(LiveCount(updateWindow::kClassName), 0);
  // Once closed, the window is not reused: Instance builds a new one.
  EXPECT_FALSE(selfTest::Instance().get() == window.get());
}

// ---- Help window ---------------------------------------------------------

TEST_F(HelpWindows, TheHelpWindowShowsTheHelpTextUnderItsOwnMenuBar) {
  auto help = Help::Instance();
  // The help window uses the single shared MenuBar2, which carries the Print Help and Quit items.
  EXPECT_EQ(help->GetMenuBar(), MenuBar2::Instance());
  ASSERT_TRUE(help->FilePrintHelp());
  EXPECT_EQ(help->FilePrintHelp()->Text(), "Print Help");
  EXPECT_TRUE(help->FileQuit());

  fw::TextArea *text = help->TextArea1();
  EXPECT_EQ(text->Text(), Help::HelpText());
  EXPECT_TRUE(text->ReadOnly());
  // WidgetOf exposes the Qt widget behind the text area, so the scroll-bar policies can be read
  // directly.
  auto *edit = static_cast<QTextEdit *>(fw::WidgetOf(*text));
  EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(text->SelStart(), 0);
}

TEST_F(HelpWindows, TheHelpTextIsSixParagraphsSeparatedByTwoCarriageReturns) {
  const std::string &t = Help::HelpText();
  // Paragraphs are split by carriage returns alone. Five double breaks make six paragraphs and
  // account for all ten returns, so there is no lone return and no trailing one.
  EXPECT_EQ(t.find('\n'), std::string::npos);
  int paragraphs = 1;
  for (size_t at = t.find("\r\r"); at != std::string::npos; at = t.find("\r\r", at + 2)) ++paragraphs;
  EXPECT_EQ(paragraphs, 6);
  EXPECT_EQ(std::count(t.begin(), t.end(), '\r'), 10);
  EXPECT_NE(t.back(), '\r');
}

// Closing discards the window and its selection; the next Instance shows the full text with
// nothing selected.
TEST_F(HelpWindows, AClosedHelpWindowComesBackFresh) {
  auto first = Help::Instance();
  first->TextArea1()->SetSelStart(10);
  first->TextArea1()->SetSelLength(5);
  first->Close();
  auto second = Help::Instance();
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(second->TextArea1()->Text(), Help::HelpText());
  EXPECT_EQ(second->TextArea1()->SelLength(), 0);
}

// Running deferred deletes in each cycle really destroys the closed windows. After 100 cycles and
// one open window, the shared bar must hold one native bar, not one for every window ever opened.
TEST_F(HelpWindows, OpeningHelpAgainAndAgainLeavesItsBarWithOnlyTheOpenWindow) {
  for (int i = 0; i < 100; ++i) {
    Help::Instance()->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Help::Instance();
  EXPECT_EQ(MenuBar2::Instance()->native().bars.size(), 1u);
}

TEST_F(HelpWindows, TheHiddenButtonReportsTheSelection) {
  auto help = Help::Instance();
  fw::PushButton *button = help->PushButton1();
  EXPECT_GE(button->Left(), help->Width()); // beyond the window's right edge
  EXPECT_TRUE(button->Enabled());
  EXPECT_EQ(button->TabIndex(), 1);

  // Selecting 5+4 reports "Start: 5 Length: 4". Setting the start to 12 resets the length, so the
  // second push reports "Start: 12 Length: 0".
  help->TextArea1()->SetSelStart(5);
  help->TextArea1()->SetSelLength(4);
  button->Push();
  help->TextArea1()->SetSelStart(12);
  button->Push();
  EXPECT_EQ(desktop.messages, (std::vector<std::string>{"Start: 5 Length: 4", "Start: 12 Length: 0"}));
}

// The help window's hidden button is neither its default nor its cancel
// button: Return and Escape leave it alone.
TEST_F(HelpWindows, ReturnAndEscapeDoNotPressTheHiddenButton) {
  auto help = Help::Instance();
  help->TextArea1()->SetSelStart(7);
  help->TextArea1()->SetSelLength(3);
  // The keys go through the window's key handling; had either one pressed the hidden button, a
  // message would have appeared.
  PressKey(*help, Qt::Key_Return);
  PressKey(*help, Qt::Key_Escape);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(help->IsOpen());
  help->PushButton1()->Push();
  EXPECT_EQ(desktop.messages, std::vector<std::string>{"Start: 7 Length: 3"}) << "the selection is as it was";
}

// ---- Printing the help text ----------------------------------------------

class HelpPrinting : public ProgramTest {
protected:
  void SetUp() override {
    ProgramTest::SetUp();
    log = std::make_shared<DrawLog>();
    // Each print job gets a new recorder that shares this one log, so every drawn item is still
    // readable after the surfaces are destroyed.
    desktop.printSurface = [l = log] { return std::make_unique<GraphicsRecorder>(l); };
  }

  // Text drawn at y 720, the recorder's page height, is footer text; body lines lie above it.
  std::vector<DrawnItem> Footers() const {
    std::vector<DrawnItem> out;
    for (const DrawnItem &d : *log)
      if (d.kind == DrawnItem::Text && d.y == 720) out.push_back(d);
    return out;
  }
  int PageBreaks() const {
    return int(
        std::count_if(log->begin(), log->end(), [](const DrawnItem &d) { return d.kind == DrawnItem::PageBreak; }));
  }

  // The footer pair of one page: "page N" at x 40, the stamp at x 100,
  // both in Arial, not bold, 10 points, black.
  static void ExpectFooter(const DrawnItem &label, const DrawnItem &stamp, int page) {
    EXPECT_EQ(label.text, "page " + std::to_string(page));
    EXPECT_EQ(label.x, 40);
    EXPECT_EQ(stamp.x, 100);
    for (const DrawnItem *d : {&label, &stamp}) {
      EXPECT_EQ(d->font, "Arial");
      EXPECT_FALSE(d->bold);
      EXPECT_EQ(d->size, 10);
      EXPECT_EQ(d->color, (fw::Color{0, 0, 0, 0}));
    }
  }

  std::shared_ptr<DrawLog> log;
};

// Even empty text prints one page: the log holds only the label and the stamp, with no break.
// Printing also closes the help window.
TEST_F(HelpPrinting, AnEmptyTextPrintsOnePageWithOnlyTheFooter) {
  Help::Instance()->TextArea1()->SetText("");
  PrintHelpText();
  ASSERT_EQ(log->size(), 2u);
  ExpectFooter((*log)[0], (*log)[1], 1);
  EXPECT_EQ(LiveCount(Help::kClassName), 0);
}

TEST_F(HelpPrinting, AThreeBlockTextPrintsThreeNumberedPages) {
  // 140 lines make three blocks of 672 points for any line height from
  // about 9.8 to 14.3 points, which covers a 10-point Courier.
  std::string text;
  for (int i = 1; i <= 140; ++i) text += (i > 1 ? "\r" : "") + std::string("Line ") + std::to_string(i);
  Help::Instance()->TextArea1()->SetText(text);
  // The clock is read before and after printing, so the stamp matches one of the two readings even
  // if the minute changes during printing.
  const fw::Date before;
  PrintHelpText();
  const fw::Date after;

  // At 14.3 points a line, a page holds 672/14.3 ≈ 47 lines, so two pages take 94. At 9.8 points
  // it holds ≈ 68, so two pages take 136. Either way the 140 lines spill onto a third page, giving
  // two breaks.
  EXPECT_EQ(PageBreaks(), 2);
  // No break follows the last page, so three pages give exactly two breaks.
  EXPECT_NE(log->back().kind, DrawnItem::PageBreak);
  const auto footers = Footers();
  ASSERT_EQ(footers.size(), 6u);
  for (int page = 1; page <= 3; ++page)
    ExpectFooter(footers[size_t(2 * page - 2)], footers[size_t(2 * page - 1)], page);
  // All three pages carry the same stamp text.
  const std::string stamp = footers[1].text;
  EXPECT_EQ(footers[3].text, stamp);
  EXPECT_EQ(footers[5].text, stamp);
  // The stamp reads short time, comma, short date.
  EXPECT_TRUE(stamp == before.ShortTime() + ", " + before.ShortDate() ||
              stamp == after.ShortTime() + ", " + after.ShortDate())
      << stamp;

  // Every page's block: the lines in order, in the text state, inside the
  // block; each page break follows that page's footer.
  int line = 0;
  bool pageStart = true;
  for (size_t i = 0; i < log->size(); ++i) {
    const DrawnItem &d = (*log)[i];
    if (d.kind == DrawnItem::PageBreak) {
      // The item just before each break is the stamp at x 100, so the footer is the last thing
      // drawn on a page.
      EXPECT_EQ((*log)[i - 1].x, 100);
      pageStart = true;
      continue;
    }
    // Footers were checked above; only body lines are checked here.
    if (d.y == 720) continue;
    EXPECT_EQ(d.text, "Line " + std::to_string(++line));
    // Body lines start at the 36-point margin and stay within the 672-point block below it. The
    // body uses 10-point bold Courier, while the footer uses Arial.
    EXPECT_EQ(d.x, 36);
    EXPECT_GT(d.y, 36);
    EXPECT_LE(d.y, 36 + 672);
    EXPECT_EQ(d.font, "Courier");
    EXPECT_TRUE(d.bold);
    EXPECT_EQ(d.size, 10);
    // The first line of each page falls within 20 points of the top margin, so each page's block
    // starts at the top.
    if (pageStart) {
      EXPECT_LT(d.y, 36 + 20);
    }
    pageStart = false;
  }
  EXPECT_EQ(line, 140);
}

// Triggering the item by name on the shared bar prints through the same path: one dialog, one page
// with one footer pair, more than ten items for the real help text, and the help window closed
// afterwards.
TEST_F(HelpPrinting, TheHelpWindowsOwnMenuPrintsTheHelpTextOnOnePage) {
  Help::Instance();
  fw::NotNil(MenuBar2::Instance()->_Lookup("FilePrintHelp"))->Trigger();
  EXPECT_EQ(desktop.printDialogs, 1);
  EXPECT_EQ(PageBreaks(), 0);
  const auto footers = Footers();
  ASSERT_EQ(footers.size(), 2u);
  EXPECT_EQ(footers[0].text, "page 1");
  EXPECT_GT(log->size(), 10u);
  EXPECT_EQ(LiveCount(Help::kClassName), 0);
}

TEST_F(HelpPrinting, TheHelpWindowsHandlerIsBoundToItsPrintItem) {
  auto help = Help::Instance();
  // HandleMenuCommand returns true for the print item, and printing closes the window.
  EXPECT_TRUE(help->HandleMenuCommand("FilePrintHelp"));
  EXPECT_EQ(desktop.printDialogs, 1);
  EXPECT_FALSE(help->IsOpen());
}

// Printed for real: each copy the dialog asked for is the whole text,
// numbered from page 1, and a file that cannot be written is reported.
TEST_F(HelpPrinting, EveryCopyIsPrintedWholeAndAFileThatCannotBeWrittenIsReported) {
  const QTemporaryDir dir;
  const std::string path = dir.filePath("help.pdf").toStdString();
  Help::Instance()->TextArea1()->SetText("Some help");
  // The trailing 2 asks this PDF job for two copies.
  desktop.printSurface = [&] { return fw::NewPdfPrintJob(path, fw::PaperSize::Letter, 2); };
  PrintHelpText();
  EXPECT_TRUE(desktop.messages.empty());
  std::vector<PdfPage> pages;
  std::map<int, QStringList> words;
  for (const PdfWord &w : PdfWords(path, &pages)) words[w.page] << w.text;
  // PdfWords also fills in the page list; there is one page per copy.
  ASSERT_EQ(pages.size(), 2u);
  // Each copy's page begins with the body words and then the footer label, and both copies are
  // numbered page 1.
  for (int page : {1, 2}) EXPECT_EQ(words[page].mid(0, 4), (QStringList{"Some", "help", "page", "1"})) << page;

  const std::string missing = dir.filePath("missing/help.pdf").toStdString();
  // The parent directory does not exist, so the file cannot be written. This is reported in
  // exactly one message naming the quoted path, and the window is closed anyway.
  desktop.printSurface = [&] { return fw::NewPdfPrintJob(missing, fw::PaperSize::Letter); };
  PrintHelpText();
  ASSERT_EQ(desktop.messages.size(), 1u);
  // rfind at position 0 checks only the prefix, because the reason after the colon may vary.
  EXPECT_EQ(desktop.messages[0].rfind("The print job could not be written to \"" + missing + "\": ", 0), 0u)
      << desktop.messages[0];
  EXPECT_EQ(LiveCount(Help::kClassName), 0);
}

// Printed or cancelled, from either menu bar, the help window is closed
// afterwards whether or not it was open before.
struct CloseCase {
  const char *name;
  // Whether the help window is open before printing.
  bool openBefore;
  // Whether the print dialog is cancelled.
  bool cancel;
};
void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class HelpPrintingCloses : public HelpPrinting, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(HelpPrintingCloses, TheHelpWindowIsClosedAfterwards) {
  const CloseCase &c = GetParam();
  // With no print surface, the dialog counts as cancelled: it is still shown, but nothing is
  // drawn.
  if (c.cancel) desktop.printSurface = nullptr;
  if (c.openBefore) Help::Instance();
  // The handler returns true in all four cases.
  EXPECT_TRUE(app()._FilePrintHelp_Action());
  EXPECT_EQ(desktop.printDialogs, 1);
  EXPECT_EQ(LiveCount(Help::kClassName), 0);
  // The log is empty exactly when printing was cancelled.
  EXPECT_EQ(log->empty(), c.cancel);
  EXPECT_TRUE(desktop.messages.empty());
}

// Covers all four combinations of open or closed before, and printed or cancelled.
INSTANTIATE_TEST_SUITE_P(Roads, HelpPrintingCloses,
                         ::testing::Values(CloseCase{"OpenPrinted", true, false},
                                           CloseCase{"OpenCancelled", true, true},
                                           CloseCase{"ClosedPrinted", false, false},
                                           CloseCase{"ClosedCancelled", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
