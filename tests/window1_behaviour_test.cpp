// The control panel at work: what it shows when it opens, typing and
// choosing, "Get Image", "Test", and closing.
#include "loop_watchdog.h"
#include "program_fixture.h"
#include "recording_graphics.h"
#include "setting_values.h"

#include "app/app.h"
#include "state/batchsizes.h"

#include "framework/picture_native.h"
#include "framework/window_native.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QListView>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>

namespace {

using Window1Test = ProgramTest;

// The six batch-size items, smallest first.
std::array<bool, 6> BatchMarks(const Window1 &w) {
  return {w.PrintBatchSizeSheet()->Checked(), w.PrintBatchSizeSheets()->Checked(), w.UntitledItem1()->Checked(),
          w.UntitledItem2()->Checked(),       w.UntitledItem3()->Checked(),        w.UntitledItem4()->Checked()};
}

TEST_F(Window1Test, FirstRunOpensAtTheDefaultPlaceWithTheDefaults) {
  auto w = Start();
  EXPECT_EQ(Loaded(), kDefaults);
  EXPECT_EQ(w->Top(), kDefaults.top);
  EXPECT_EQ(w->Left(), kDefaults.left);
  EXPECT_EQ(w->MyTopLabel()->Text(), kDefaults.topLabel);
  EXPECT_EQ(w->MyBottomLabel()->Text(), kDefaults.bottomLabel);
  EXPECT_EQ(w->TopLabelColor()->Text(), kDefaults.topColor);
  EXPECT_EQ(w->BottomLabelColor()->Text(), kDefaults.bottomColor);
  EXPECT_EQ(BatchMarks(*w), (std::array<bool, 6>{true, false, false, false, false, false}));
  EXPECT_TRUE(w->PrintFormatUSLetter()->Checked());
  EXPECT_FALSE(w->PrintFormatA4()->Checked());
  EXPECT_EQ(Window1::Instance(), w) << "the open window is the one instance";
  EXPECT_EQ(fw::LiveWindows().size(), 1u);
}

TEST_F(Window1Test, BatchSizeMarkAtOpen) {
  const struct {
    int32_t size;
    size_t marked;
  } cases[] = {{1, 0}, {5, 1}, {10, 2}, {20, 3}, {50, 4}, {100, 5}, {7, 0}, {0, 0}, {2000000000, 0}, {-3, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    // Start from every mark set, so each clearing shows.
    for (const auto &item :
         {PrintBatchSizeSheet::Instance(), PrintBatchSizeSheets::Instance(), UntitledItem1::Instance(),
          UntitledItem2::Instance(), UntitledItem3::Instance(), UntitledItem4::Instance()})
      item->SetChecked(true);
    WriteSettings("#PrintBatchSize " + std::to_string(c.size) + "\n");
    InitDirectives();
    auto w = Start();
    std::array<bool, 6> expected{};
    expected[c.marked] = true;
    EXPECT_EQ(BatchMarks(*w), expected);
    EXPECT_EQ(PrintBatchSize, kBatchSizeItems[c.marked].sheets) << "a run prints what the menu ticks";
    w->Close();
  }
}

TEST_F(Window1Test, ShowsTheLoadedLabelsAndColours) {
  WriteSettings("#Labels Spring Fair,Hall B\n#TopLabelColor Red\n#BottomLabelColor Purple\n");
  auto w = Start();
  EXPECT_EQ(w->MyTopLabel()->Text(), "Spring Fair");
  EXPECT_EQ(w->MyBottomLabel()->Text(), "Hall B");
  EXPECT_EQ(w->TopLabelColor()->Text(), "Red");
  EXPECT_EQ(w->BottomLabelColor()->Text(), "Purple");
  EXPECT_EQ(MyTopLabelColor, "Red");
  EXPECT_EQ(MyBottomLabelColor, "Purple");
}

TEST_F(Window1Test, TypingUpdatesTheLabelAtEveryKeystroke) {
  WriteSettings("#Labels ,\n");
  auto w = Start();
  QLineEdit *top = EditOf(w->MyTopLabel());
  top->setFocus();
  const QString typed = "Bingo Night at the Hall";
  for (int i = 0; i < typed.size(); ++i) {
    QTest::keyClick(top, typed[i].toLatin1());
    const int expected = std::min(i + 1, 16);
    EXPECT_EQ(MyTopLabelText, typed.left(expected).toStdString()) << "after keystroke " << i + 1;
  }
  EXPECT_EQ(MyTopLabelText, "Bingo Night at t") << "the field takes 16 characters";

  QLineEdit *bottom = EditOf(w->MyBottomLabel());
  QTest::keyClicks(bottom, "Hall B");
  EXPECT_EQ(MyBottomLabelText, "Hall B");
  for (int i = 0; i < 6; ++i) QTest::keyClick(bottom, Qt::Key_Backspace);
  EXPECT_EQ(MyBottomLabelText, "") << "an emptied field leaves the label empty";
}

TEST_F(Window1Test, TypingOrChoosingAColourStoresIt) {
  auto w = Start();
  QComboBox *top = BoxOf(w->TopLabelColor());
  top->lineEdit()->selectAll();
  QTest::keyClicks(top->lineEdit(), "Purple");
  EXPECT_EQ(MyTopLabelColor, "Purple");

  // Choose "Blue" from the open list with the mouse.
  QComboBox *bottom = BoxOf(w->BottomLabelColor());
  bottom->showPopup();
  QAbstractItemView *list = bottom->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  // A list just opened takes a click as the end of the press that opened it.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QRect blue = list->visualRect(bottom->model()->index(1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, blue.center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return bottom->currentText() == "Blue"; }));
  EXPECT_EQ(MyBottomLabelColor, "Blue");
}

class GetImage : public Window1Test {
protected:
  std::string Put(const char *name, const std::string &bytes) {
    const std::string path = files.filePath(name).toStdString();
    WriteFileBytes(path, bytes);
    return path;
  }
  void Choose(Window1 &w, std::optional<std::string> file) {
    desktop.filesToOpen.push_back(std::move(file));
    QTest::mouseClick(fw::WidgetOf(*w.MyGetJPG()), Qt::LeftButton);
  }
  QTemporaryDir files;
};

TEST_F(GetImage, StretchesTheChosenPictureTo100By100AndShowsIt) {
  auto w = Start();
  Choose(*w, std::nullopt);
  EXPECT_EQ(desktop.openDialogs, 1);
  EXPECT_FALSE(FSImage) << "cancel changes nothing";
  EXPECT_FALSE(w->LogoCanvas()->Backdrop());

  Choose(*w, Put("quarters.png", Encoded(Quadrants(400, 200), "PNG")));
  ASSERT_TRUE(FSImageSource);
  EXPECT_EQ(FSImageSource->Width(), 400);
  ASSERT_TRUE(FSImage);
  EXPECT_EQ(FSImage->Width(), 100);
  EXPECT_EQ(FSImage->Height(), 100);
  EXPECT_EQ(FSImage->Depth(), 32);
  EXPECT_EQ(w->LogoCanvas()->Backdrop(), FSImage);
  const QImage copy = FSImage->native().image;
  EXPECT_EQ(copy.pixelColor(25, 25), QColor(Qt::red));
  EXPECT_EQ(copy.pixelColor(75, 25), QColor(Qt::green));
  EXPECT_EQ(copy.pixelColor(25, 75), QColor(Qt::blue));
  EXPECT_EQ(copy.pixelColor(75, 75), QColor(Qt::yellow));

  // What the person sees in the square.
  const QImage shown = fw::WidgetOf(*w->LogoCanvas())->grab().toImage();
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(90, 90), QColor(Qt::yellow));

  const auto picture = FSImage;
  Choose(*w, std::nullopt);
  EXPECT_EQ(FSImage, picture) << "cancel changes nothing";
  EXPECT_TRUE(FSImageSource);
}

// A 50-megapixel phone photograph, which Qt would refuse to decode whole
// by default: it is decoded at an eighth, and the copy and the preview
// still show every quarter in its place.
TEST_F(GetImage, A50MegapixelPhotographBecomesTheFreeSquare) {
  auto w = Start();
  Choose(*w, Put("phone.jpg", Encoded(Quadrants(8160, 6120), "JPEG")));
  ASSERT_TRUE(FSImageSource);
  EXPECT_EQ(FSImageSource->Width(), 1020);
  EXPECT_EQ(FSImageSource->Height(), 765);
  ASSERT_TRUE(FSImage);
  EXPECT_EQ(FSImage->Width(), 100);
  EXPECT_EQ(FSImage->Height(), 100);
  EXPECT_EQ(w->LogoCanvas()->Backdrop(), FSImage);

  const QImage copy = FSImage->native().image;
  const QImage shown = fw::WidgetOf(*w->LogoCanvas())->grab().toImage();
  // Each quarter reaches from its corner right up to the middle; JPEG
  // leaves the colours a little off.
  const struct {
    QPoint at;
    QColor colour;
  } expected[] = {
      {{0, 0}, Qt::red},   {{49, 49}, Qt::red},  {{50, 0}, Qt::green},   {{99, 49}, Qt::green},
      {{0, 50}, Qt::blue}, {{49, 99}, Qt::blue}, {{50, 50}, Qt::yellow}, {{99, 99}, Qt::yellow},
  };
  for (const auto &[at, colour] : expected) {
    SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
    for (const QImage *image : {&copy, &shown}) {
      const QColor got = image->pixelColor(at);
      EXPECT_NEAR(got.red(), colour.red(), 12);
      EXPECT_NEAR(got.green(), colour.green(), 12);
      EXPECT_NEAR(got.blue(), colour.blue(), 12);
    }
  }
}

// The formats phones and web pages give today, each written by its own
// encoder from four coloured quarters, become the free square with their
// colours. The photograph formats are decoded at half size, as a JPEG is.
TEST_F(GetImage, TiffWebPHeicAndAvifBecomeTheFreeSquareWithTheirColours) {
  const std::string source = Put("quarters.png", Encoded(Quadrants(800, 600), "PNG"));
  const QString in = QString::fromStdString(source);
  const struct Case {
    const char *file, *tool;
    QStringList arguments;
    int width, height;
  } cases[] = {
      {"q.tiff", "convert", {in, files.filePath("q.tiff")}, 800, 600},
      {"lossy.webp", "cwebp", {"-quiet", "-q", "90", in, "-o", files.filePath("lossy.webp")}, 800, 600},
      {"lossless.webp", "cwebp", {"-quiet", "-lossless", in, "-o", files.filePath("lossless.webp")}, 800, 600},
      {"q.heic", "heif-enc", {"-q", "90", "-o", files.filePath("q.heic"), in}, 400, 300},
      {"q.avif", "heif-enc", {"-A", "-q", "90", "-o", files.filePath("q.avif"), in}, 400, 300},
  };
  auto w = Start();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    std::string out;
    ASSERT_TRUE(RunTool(c.tool, c.arguments, &out)) << out;
    FSImageSource.reset();
    FSImage.reset();
    Choose(*w, files.filePath(c.file).toStdString());
    ASSERT_TRUE(FSImageSource);
    EXPECT_EQ(FSImageSource->Width(), c.width);
    EXPECT_EQ(FSImageSource->Height(), c.height);
    ASSERT_TRUE(FSImage);
    EXPECT_EQ(w->LogoCanvas()->Backdrop(), FSImage);
    EXPECT_EQ(ColourMismatches(
                  FSImage->native().image,
                  {{{25, 25}, Qt::red}, {{75, 25}, Qt::green}, {{25, 75}, Qt::blue}, {{75, 75}, Qt::yellow}}, 16),
              "");
  }
}

// A file that gives no picture leaves the source empty and the copy, the
// preview and so the printed squares as they were.
TEST_F(GetImage, AFileThatIsNoPictureKeepsTheEarlierCopy) {
  auto w = Start();
  Choose(*w, Put("quarters.png", Encoded(Quadrants(400, 200), "PNG")));
  const auto picture = FSImage;
  ASSERT_TRUE(picture);
  const std::string png = Encoded(Quadrants(400, 200), "PNG");
  std::string huge = Encoded(Quadrants(4, 4), "BMP");
  huge[18] = huge[22] = char(0x50); // claims 50000 x 50000: 0xC350
  huge[19] = huge[23] = char(0xC3);
  const std::pair<const char *, std::string> bad[] = {
      {"notes.txt", "This is a text file.\n"},
      {"cut.png", png.substr(0, png.size() / 2)},
      {"huge.bmp", huge},
      {"empty.png", ""},
  };
  for (const auto &[name, bytes] : bad) {
    SCOPED_TRACE(name);
    FSImageSource = picture; // something to be cleared
    Choose(*w, Put(name, bytes));
    EXPECT_FALSE(FSImageSource);
    EXPECT_EQ(FSImage, picture);
    EXPECT_EQ(w->LogoCanvas()->Backdrop(), picture);
  }
}

// Stands at the other end of a pipe while the test runs: whoever opens the
// pipe to read is let through at once instead of waiting for a writer, and
// the guard tells that it happened.
class PipeGuard {
public:
  explicit PipeGuard(std::string path)
      : path_(std::move(path)), thread_([this] {
          while (!stop_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); // fails while no one reads
            if (fd >= 0) {
              opened_ = true;
              ::close(fd); // the reader sees the pipe's end
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~PipeGuard() {
    stop_ = true;
    thread_.join();
  }
  PipeGuard(const PipeGuard &) = delete;
  PipeGuard &operator=(const PipeGuard &) = delete;
  bool Opened() const { return opened_; }

private:
  std::string path_;
  std::atomic<bool> stop_{false}, opened_{false};
  std::thread thread_;
};

// Only a regular file is opened. A pipe would otherwise freeze the program
// until something writes to it.
TEST_F(GetImage, WhatIsNoRegularFileIsNoPicture) {
  auto w = Start();
  Choose(*w, Put("quarters.png", Encoded(Quadrants(400, 200), "PNG")));
  const auto picture = FSImage;
  ASSERT_TRUE(picture);
  const std::string pipe = files.filePath("not-a-picture").toStdString();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_TRUE(QDir(files.path()).mkdir("folder"));
  const std::pair<const char *, std::string> chosen[] = {
      {"a pipe", pipe},
      {"a folder", files.filePath("folder").toStdString()},
  };
  for (const auto &[what, path] : chosen) {
    SCOPED_TRACE(what);
    FSImageSource = picture; // something to be cleared
    {
      PipeGuard guard(pipe);
      Choose(*w, path);
      EXPECT_FALSE(guard.Opened()) << "the pipe was opened";
    }
    EXPECT_FALSE(FSImageSource);
    EXPECT_EQ(FSImage, picture);
    EXPECT_EQ(w->LogoCanvas()->Backdrop(), picture);
  }
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(desktop.dialogs, 0);
  EXPECT_EQ(desktop.beeps, 0);
}

// ---- Position ------------------------------------------------------------

QRect WindowFrame(const Window1 &w) { return w.native().widget->frameGeometry(); }

bool OnSomeScreen(const QRect &frame) {
  for (QScreen *s : QGuiApplication::screens())
    if (s->availableGeometry().contains(frame)) return true;
  return false;
}

TEST_F(Window1Test, ASavedPlaceOffEveryScreenOpensWhereTheWindowCanBeSeen) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  const std::pair<int, int> places[] = {{-5000, -5000}, {99999, 99999}, {kMax, kMin}, {kMin, kMax}, {10, 790}};
  for (const auto &[top, left] : places) {
    SCOPED_TRACE(std::to_string(top) + "," + std::to_string(left));
    WriteSettings("#Window1Position " + std::to_string(top) + "," + std::to_string(left) + "\n");
    InitDirectives();
    auto w = Start();
    EXPECT_TRUE(OnSomeScreen(WindowFrame(*w))) << "frame at " << w->Left() << "," << w->Top();
    EXPECT_EQ(Window1Top, top) << "the loaded value itself is kept";
    w->Close();
    EXPECT_EQ(ReadSettings().substr(0, ReadSettings().find('\n')),
              "#Window1Position " + std::to_string(w->Top()) + "," + std::to_string(w->Left()))
        << "the place written is the window's real one";
  }
}

TEST_F(Window1Test, APlaceOnTheScreenIsKeptAsItIs) {
  WriteSettings("#Window1Position 120,300\n");
  auto w = Start();
  EXPECT_EQ(w->Top(), 120);
  EXPECT_EQ(w->Left(), 300);
  // Moved by the program while shown, one coordinate at a time.
  w->SetTop(200);
  w->SetLeft(20);
  QCoreApplication::processEvents();
  EXPECT_EQ(w->Top(), 200);
  EXPECT_EQ(w->Left(), 20);
  w->SetTop(-400);
  QCoreApplication::processEvents();
  EXPECT_TRUE(OnSomeScreen(WindowFrame(*w)));
}

// Every screen there is, each against its neighbours: a place wholly on a
// screen is kept, also on one whose corner is not at 0,0 and below the
// bottom of another; a place across the edge between two screens moves
// onto the one it overlaps most; a place beside or beyond every screen
// moves onto the nearest. The run with two screens side by side is
// window1_on_two_screens; it says how many screens it set up.
using OnEveryScreen = ProgramTest;

TEST_F(OnEveryScreen, AWindowIsKeptWhereItCanBeSeen) {
  const QList<QScreen *> screens = QGuiApplication::screens();
  if (const char *expected = std::getenv("PELLOWIN_TEST_SCREENS")) {
    ASSERT_EQ(screens.size(), std::atoi(expected)) << "the platform did not set up the screens asked for";
  }
  // Opens the window at a place and returns the frame it ends up with.
  const auto openAt = [&](QPoint place) {
    SCOPED_TRACE(std::to_string(place.y()) + "," + std::to_string(place.x()));
    WriteSettings("#Window1Position " + std::to_string(place.y()) + "," + std::to_string(place.x()) + "\n");
    InitDirectives();
    auto w = Start();
    QCoreApplication::processEvents();
    const QRect frame = WindowFrame(*w);
    w->Close();
    return frame;
  };
  const QSize size = openAt({50, 70}).size();
  for (QScreen *screen : screens) {
    const QRect area = screen->availableGeometry();
    SCOPED_TRACE(screen->name().toStdString());
    // Wholly on it, near its bottom right corner.
    const QPoint corner = area.bottomRight() - QPoint(size.width() + 9, size.height() + 9);
    EXPECT_EQ(openAt(corner).topLeft(), corner);
    for (QScreen *other : screens) {
      const QRect next = other->availableGeometry();
      if (other == screen || next.left() != area.right() + 1) continue;
      // Across the edge to the screen on its right, mostly on that one,
      // then mostly on this one.
      const int top = std::max(area.top(), next.top()) + 10;
      const QRect mostlyNext = openAt({next.left() - size.width() / 4, top});
      EXPECT_TRUE(next.contains(mostlyNext)) << "moved onto " << other->name().toStdString();
      EXPECT_EQ(mostlyNext.top(), top) << "no further than it must";
      const QRect mostlyThis = openAt({next.left() - 3 * size.width() / 4, top});
      EXPECT_TRUE(area.contains(mostlyThis));
      EXPECT_EQ(mostlyThis.right(), area.right());
    }
  }
  // Beyond the right of every screen, at the height of the lowest: onto
  // the screen nearest to it, its right edge.
  QRect lowest = screens.front()->availableGeometry(), rightmost = lowest;
  for (QScreen *s : screens) {
    if (s->availableGeometry().bottom() > lowest.bottom()) lowest = s->availableGeometry();
    if (s->availableGeometry().right() > rightmost.right()) rightmost = s->availableGeometry();
  }
  const QRect beyond = openAt({rightmost.right() + 5000, lowest.bottom() - size.height() - 20});
  EXPECT_TRUE(lowest.contains(beyond));
  EXPECT_EQ(beyond.right(), lowest.right());
}

// The offscreen platform gives a window its frame as the window is made; an
// X window manager gives it only once the window is on the screen, and then
// moves the window into it. This holds the frames of the program's windows
// back until Arrive. (The platform takes a frame away or gives it back when
// the window's state is set.)
class LateFrames : public QObject {
public:
  LateFrames() { qApp->installEventFilter(this); }
  ~LateFrames() override { qApp->removeEventFilter(this); }

  void Arrive() {
    for (const QPointer<QWindow> &w : held_) {
      if (!w) continue;
      w->setFlags(w->flags() & ~Qt::FramelessWindowHint);
      w->setWindowStates(Qt::WindowNoState);
      // The frame stays where the window was; the window moves down and
      // right into it.
      w->setPosition(w->position() + QPoint(w->frameMargins().left(), w->frameMargins().top()));
    }
  }

protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    auto *w = qobject_cast<QWindow *>(o);
    if (w && e->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent *>(e)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated &&
        IsProgramWindow(w)) {
      w->setFlags(w->flags() | Qt::FramelessWindowHint);
      w->setWindowStates(Qt::WindowNoState);
      held_.push_back(w);
    }
    return false;
  }

private:
  static bool IsProgramWindow(const QWindow *w) {
    for (QWidget *top : QApplication::topLevelWidgets())
      if (top->windowHandle() == w) return dynamic_cast<fw::NativeWindowWidget *>(top);
    return false;
  }

  std::vector<QPointer<QWindow>> held_;
};

TEST_F(Window1Test, AFrameThatComesAfterShowingIsBroughtOntoTheScreenToo) {
  LateFrames frames;
  WriteSettings("#Window1Position 99999,99999\n");
  InitDirectives();
  auto w = Start();
  const QRect bare = WindowFrame(*w);
  ASSERT_TRUE(OnSomeScreen(bare)) << "without its frame";
  frames.Arrive();
  ASSERT_GT(WindowFrame(*w).height(), bare.height()) << "the frame came";
  EXPECT_TRUE(QTest::qWaitFor([&] { return OnSomeScreen(WindowFrame(*w)); }, 5000))
      << "frame at " << w->Left() << "," << w->Top() << ", " << WindowFrame(*w).width() << " x "
      << WindowFrame(*w).height();
  w->Close();
  EXPECT_EQ(ReadSettings().substr(0, ReadSettings().find('\n')),
            "#Window1Position " + std::to_string(WindowFrame(*w).top()) + "," + std::to_string(WindowFrame(*w).left()))
      << "the place written is the corrected one";
}

// ---- Closing -------------------------------------------------------------

TEST_F(Window1Test, ClosingWritesTheSettingsThenQuits) {
  const std::pair<const char *, void (*)(Window1 &)> roads[] = {
      {"the close box", [](Window1 &w) { w.native().widget->close(); }},
      {"File > Quit", [](Window1 &w) { w.FileQuit()->Trigger(); }},
  };
  for (const auto &[road, close] : roads) {
    SCOPED_TRACE(road);
    QFile::remove(QString::fromStdString(SettingsPath()));
    InitDirectives();
    fw::RuntimeInit();
    auto w = Start();
    MyTopLabelText = road;
    QTimer::singleShot(0, [&, close = close] { close(*w); });
    LoopWatchdog watchdog("closing did not quit");
    fw::RuntimeRun();
    watchdog.Stop();
    EXPECT_EQ(fw::RuntimeExit(), 0);
    EXPECT_FALSE(w->IsOpen());
    EXPECT_NE(ReadSettings().find(std::string("#Labels ") + road + ","), std::string::npos) << ReadSettings();
  }
}

} // namespace

// ---- Test ----------------------------------------------------------------
// The layout it prints in is the format's (print_menu_test.cpp).

TEST_F(GetImage, TestPrintsOneSheetWithThePicture) {
  for (const char *format : {"US Letter", "A4"}) {
    SCOPED_TRACE(format);
    WriteSettings(std::string("#PrintBatchSize 100\n#MyPrintFormat ") + format + "\n");
    InitDirectives();
    auto w = Start();
    Choose(*w, Put("quarters.png", Encoded(Quadrants(400, 200), "PNG")));
    ASSERT_TRUE(FSImage);
    for (int press = 1; press <= 2; ++press) {
      auto log = std::make_shared<GraphicsLog>();
      desktop.printSurface = [log] { return std::make_unique<RecordingGraphics>(log); };
      const int dialogsBefore = desktop.printDialogs;
      QTest::mouseClick(fw::WidgetOf(*w->TakeTestDrive()), Qt::LeftButton);
      EXPECT_EQ(desktop.printDialogs, dialogsBefore + 1) << "press " << press;
      EXPECT_EQ(log->Count(GraphicsCall::NextPage), 0) << "one sheet, whatever the batch size";
      EXPECT_EQ(log->Count(GraphicsCall::DrawRect), 96);
      EXPECT_EQ(log->Count(GraphicsCall::DrawPicture), 4);
      for (const GraphicsCall &call : log->calls) {
        if (call.op == GraphicsCall::DrawPicture) {
          EXPECT_EQ(call.picture, FSImage.get()) << "the 100 x 100 copy";
        }
      }
      EXPECT_FALSE(TestDrive);
    }
    EXPECT_EQ(PrintBatchSize, 100);
    desktop.printSurface = nullptr;
    w->Close();
  }
}
