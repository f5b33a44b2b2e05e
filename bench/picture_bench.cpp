// Loading a 6000 x 4000 photograph for the free square, the way "Get Image"
// does it: the time it takes and the memory it needs at its peak.
//
//   picture_bench [runs]
//
// A JPEG is made first, in a child process, so that making it does not
// count toward this process's peak memory.

#include "cards/window1.h"
#include "core/globals.h"
#include "core/menubars.h"

#include "framework/controls.h"
#include "framework/graphics.h"
#include "framework/seams.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Smooth gradients with fine grain, so it compresses like a photograph
// rather than like a flat test card or pure noise.
bool MakePhotograph(const std::string &path) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  uint32_t seed = 12345;
  for (int y = 0; y < kHeight; ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = int(seed >> 28) - 8;
      line[x] = qRgb(qBound(0, x * 255 / kWidth + grain, 255), qBound(0, y * 255 / kHeight + grain, 255),
                     qBound(0, 128 + ((x / 40 + y / 40) % 2) * 60 + grain, 255));
    }
  }
  return image.save(QString::fromStdString(path), "JPEG", 90);
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long CurrentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class ChoosesOneFile : public fw::Desktop {
public:
  explicit ChoosesOneFile(std::string path) : path_(std::move(path)) {}
  void MessageBox(const std::string &text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
  int ShowMessageDialog(const fw::MessageDialogSpec &) override { return 0; }
  std::optional<std::string> ChooseFileToOpen() override { return path_; }
  std::unique_ptr<fw::Graphics> OpenPrinterDialog() override { return nullptr; }
  void ShowURL(const std::string &) override {}
  void Beep() override {}
  std::string PreferencesFolder() override { return {}; }

private:
  std::string path_;
};

} // namespace

int main(int argc, char **argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  QTemporaryDir dir;
  const std::string path = dir.filePath("photo.jpg").toStdString();

  const pid_t child = fork();
  if (child == 0) _exit(MakePhotograph(path) ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "could not make the photograph\n");
    return 1;
  }

  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ChoosesOneFile desktop(path);
  fw::SetDesktop(&desktop);
  auto window = Window1::Instance();

  std::printf("photograph: %d x %d JPEG, %.1f MB\n", kWidth, kHeight,
              double(std::ifstream(path, std::ios::binary | std::ios::ate).tellg()) / 1e6);
  std::printf("before loading: resident %ld MB, peak %ld MB\n", CurrentKilobytes() / 1024, PeakKilobytes() / 1024);
  for (int run = 1; run <= runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    window->MyGetJPG()->Push();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!FSImageSource || !FSImage) {
      std::fprintf(stderr, "the photograph did not load\n");
      return 1;
    }
    std::printf("run %d: Get Image %.0f ms; source %d x %d, free-square copy %d x %d; "
                "resident %ld MB, peak %ld MB\n",
                run, ms, FSImageSource->Width(), FSImageSource->Height(), FSImage->Width(), FSImage->Height(),
                CurrentKilobytes() / 1024, PeakKilobytes() / 1024);
  }

  // The two halves of it: decoding the file, and scaling to the square.
  QElapsedTimer timer;
  timer.start();
  auto source = fw::Picture::Open(path);
  const double openMs = double(timer.nsecsElapsed()) / 1e6;
  timer.start();
  auto copy = fw::Picture::New(100, 100, 32);
  copy->GetGraphics()->DrawPicture(source.get(), 0, 0, 100, 100, 0, 0, source->Width(), source->Height());
  const double scaleMs = double(timer.nsecsElapsed()) / 1e6;
  std::printf("of which: Picture.Open %.0f ms, scaling to 100 x 100 %.0f ms\n", openMs, scaleMs);
  window->Close();
  fw::SetDesktop(nullptr);
  return 0;
}
