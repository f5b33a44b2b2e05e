// "Get Image" with today's phone photographs: the time it takes and how far
// it raises the resident memory at its peak.
//
//   picture_bench [runs]
//
// The cases:
//   - "Get Image" on a 6000 x 4000 JPEG, the way the button does it;
//   - the same file decoded at its full size, for comparison;
//   - "Get Image" on an 8160 x 6120 JPEG (50 megapixels);
//   - the same decoded at its full size, which Qt refuses unless its
//     allocation limit is raised;
//   - "Get Image" on an 8000 x 6000 PNG;
//   - "Get Image" on an 8000 x 6000 BMP, a format that is always decoded
//     whole;
//   - "Get Image" on files that once stalled the window or broke the memory
//     budget: an 8192 x 8192 progressive JPEG that repeats an empty scan
//     20,000 times (refused), the same with 54 empty scans (64 in all,
//     the most that is decoded: the slowest JPEG of its size that loads),
//     and 16-bit PNGs of 8192 x 8192 (refused: the decoded pixels
//     alone fill the 512 MiB budget) and of 6000 x 4000 (decoded);
//   - "Get Image" on 4032 x 3024 HEICs, a phone's photograph, written by
//     heif-enc (Debian package libheif-examples): at quality 80 (the fine
//     grain makes 6.9 MB: refused, its decoding would take over a second),
//     at quality 50 (2.3 MB, about what a phone writes; decoded) and at
//     quality 80 with a 320 x 240 thumbnail, as phones write (the
//     thumbnail is read);
//   - "Get Image" on 8192 x 8192 files, the most pixels that are read: a
//     HEIC with a thumbnail (read), an AVIF without one (refused) and
//     WebPs at quality 50 (decoded) and 80 (refused);
//   - "Get Image" on 8000 x 6000 TIFF and WebP files, which are decoded
//     whole; the WebP, at quality 90 of fine grain (9.4 MB), is refused:
//     libwebp takes about 0.85 s over it.
// The files are made first, each in a child process, and every case runs
// in a child of its own, so that no case's memory counts toward another's
// peak. Within a case the peak is reset just before the first run (Linux
// clear_refs), and the growth is the peak after the runs less the resident
// memory before them.

#include "cards/window1.h"
#include "state/globals.h"

#include "framework/controls.h"
#include "framework/graphics.h"
#include "framework/seams.h"

#include "test_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Smooth gradients with fine grain, so it compresses like a photograph
// rather than like a flat test card or pure noise.
QImage Photograph(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = int(seed >> 28) - 8;
      line[x] = qRgb(qBound(0, x * 255 / width + grain, 255), qBound(0, y * 255 / height + grain, 255),
                     qBound(0, 128 + ((x / 40 + y / 40) % 2) * 60 + grain, 255));
    }
  }
  return image;
}

// The same gradients at sixteen bits a channel, without the grain, so that
// the file stays of a size that is quick to write.
QImage Photograph16(int width, int height) {
  QImage image(width, height, QImage::Format_RGBX64);
  for (int y = 0; y < height; ++y) {
    auto *line = reinterpret_cast<QRgba64 *>(image.scanLine(y));
    for (int x = 0; x < width; ++x)
      line[x] = qRgba64(quint16(qint64(x) * 65535 / width), quint16(qint64(y) * 65535 / height), 32768, 65535);
  }
  return image;
}

// The resident memory now and at its peak, in kilobytes, from one reading
// of /proc/self/status.
struct Resident {
  long now = -1, peak = -1;
};

Resident ReadResident() {
  std::ifstream status("/proc/self/status");
  Resident r;
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) r.now = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) r.peak = std::atol(line.c_str() + 6);
  }
  return r;
}

// Sets the peak back to what is resident now; false where the kernel does
// not offer that.
bool ResetPeak() {
  {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
  }
  const Resident after = ReadResident();
  return after.peak >= 0 && after.peak - after.now < 1024;
}

long FileBytes(const std::string &path) { return long(std::ifstream(path, std::ios::binary | std::ios::ate).tellg()); }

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

// Runs work in a child process and returns its exit status (-1 when it did
// not exit normally).
int InChild(const std::function<int()> &work) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) _exit(work());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Figures {
  double medianMs = 0;
  double growthMb = 0;
  bool loaded = false;
};

enum class Way { GetImage, FullDecode };

// One case in a child of its own: the median time of the runs and the
// growth of the peak resident memory over them, sent back through a pipe.
bool Measure(const std::string &path, Way way, int runs, Figures &figures) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const int status = InChild([&]() -> int {
    close(fds[0]);
    int argc = 1;
    char arg0[] = "picture_bench";
    char *argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    ChoosesOneFile desktop(path);
    fw::SetDesktop(&desktop);
    auto window = Window1::Instance();
    if (!ResetPeak()) std::fprintf(stderr, "the peak could not be reset; growth counts from the earlier peak\n");
    const long before = ReadResident().now;
    std::vector<double> ms;
    int width = 0, height = 0;
    for (int run = 0; run < runs; ++run) {
      QElapsedTimer timer;
      timer.start();
      if (way == Way::GetImage) {
        window->MyGetJPG()->Push();
        if (FSImageSource) {
          width = FSImageSource->Width();
          height = FSImageSource->Height();
        }
      } else {
        auto whole = fw::Picture::Open(path);
        if (!whole) return 1;
        width = whole->Width();
        height = whole->Height();
      }
      ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const long peak = ReadResident().peak;
    if (FSImageSource || way == Way::FullDecode) std::printf("    decoded %d x %d;", width, height);
    else std::printf("    not a picture;");
    std::printf(" resident %.1f MiB before, peak %.1f MiB; runs:", double(before) / 1024, double(peak) / 1024);
    for (double m : ms) std::printf(" %.0f", m);
    std::printf(" ms\n");
    std::fflush(stdout);
    std::sort(ms.begin(), ms.end());
    const Figures result{ms[ms.size() / 2], double(peak - before) / 1024, width > 0};
    const bool sent = write(fds[1], &result, sizeof result) == ssize_t(sizeof result);
    window->Close();
    fw::SetDesktop(nullptr);
    return sent ? 0 : 1;
  });
  close(fds[1]);
  const bool read = ::read(fds[0], &figures, sizeof figures) == ssize_t(sizeof figures);
  close(fds[0]);
  return status == 0 && read;
}

} // namespace

int main(int argc, char **argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir dir;
  enum class Kind { Photograph, EmptyScans20000, EmptyScans54, SixteenBit, Heic };
  const struct File {
    std::string path;
    int width, height;
    const char *format;
    Kind kind = Kind::Photograph;
    int quality = 90;
    const char *thumbnail = nullptr; // the box heif-enc writes a thumbnail in
  } files[] = {
      {dir.filePath("photo-6000x4000.jpg").toStdString(), 6000, 4000, "JPEG"},
      {dir.filePath("photo-8160x6120.jpg").toStdString(), 8160, 6120, "JPEG"},
      {dir.filePath("photo-8000x6000.png").toStdString(), 8000, 6000, "PNG"},
      {dir.filePath("photo-8000x6000.bmp").toStdString(), 8000, 6000, "BMP"},
      {dir.filePath("scans-20000-8192x8192.jpg").toStdString(), 8192, 8192, "JPEG", Kind::EmptyScans20000},
      {dir.filePath("scans-64-8192x8192.jpg").toStdString(), 8192, 8192, "JPEG", Kind::EmptyScans54},
      {dir.filePath("16-bit-8192x8192.png").toStdString(), 8192, 8192, "PNG", Kind::SixteenBit},
      {dir.filePath("16-bit-6000x4000.png").toStdString(), 6000, 4000, "PNG", Kind::SixteenBit},
      {dir.filePath("photo-4032x3024.heic").toStdString(), 4032, 3024, "HEIC", Kind::Heic, 80},
      {dir.filePath("photo-8000x6000.tiff").toStdString(), 8000, 6000, "TIFF"},
      {dir.filePath("photo-8000x6000.webp").toStdString(), 8000, 6000, "WEBP"},
      {dir.filePath("photo-q50-4032x3024.heic").toStdString(), 4032, 3024, "HEIC", Kind::Heic, 50},
      {dir.filePath("thumbnail-4032x3024.heic").toStdString(), 4032, 3024, "HEIC", Kind::Heic, 80, "320"},
      {dir.filePath("thumbnail-8192x8192.heic").toStdString(), 8192, 8192, "HEIC", Kind::Heic, 80, "320"},
      {dir.filePath("photo-8192x8192.avif").toStdString(), 8192, 8192, "AVIF", Kind::Heic, 80},
      {dir.filePath("photo-q50-8192x8192.webp").toStdString(), 8192, 8192, "WEBP", Kind::Photograph, 50},
      {dir.filePath("photo-q80-8192x8192.webp").toStdString(), 8192, 8192, "WEBP", Kind::Photograph, 80},
  };
  for (const File &f : files) {
    const auto make = [&] {
      const QString path = QString::fromStdString(f.path);
      switch (f.kind) {
      case Kind::EmptyScans20000:
      case Kind::EmptyScans54: {
        const int repeats = f.kind == Kind::EmptyScans20000 ? 20000 : 54;
        WriteFileBytes(f.path, JpegWithEmptyScans(Photograph(f.width, f.height), repeats));
        return FileBytes(f.path) > 0;
      }
      case Kind::SixteenBit: return Photograph16(f.width, f.height).save(path, f.format);
      case Kind::Heic: {
        const QString png = path + ".png";
        std::string out;
        QStringList arguments = {"-q", QString::number(f.quality), "-o", path, png};
        if (f.thumbnail) arguments << "-t" << f.thumbnail;
        const bool made = Photograph(f.width, f.height).save(png, "PNG") && RunTool("heif-enc", arguments, &out);
        if (!made) std::fprintf(stderr, "%s", out.c_str());
        return made;
      }
      case Kind::Photograph: break;
      }
      return Photograph(f.width, f.height).save(path, f.format, f.quality);
    };
    if (InChild([&] { return make() ? 0 : 1; }) != 0) {
      std::fprintf(stderr, "could not make %s\n", f.path.c_str());
      return 1;
    }
    std::printf("made %d x %d %s, %.1f MB\n", f.width, f.height, f.format, double(FileBytes(f.path)) / 1e6);
  }

  const struct Case {
    const char *what;
    const File &file;
    Way way;
    bool mayRefuse = false;
  } cases[] = {
      {"Get Image, 6000 x 4000 JPEG", files[0], Way::GetImage},
      {"full-size decode, 6000 x 4000 JPEG", files[0], Way::FullDecode},
      {"Get Image, 8160 x 6120 JPEG", files[1], Way::GetImage},
      {"full-size decode, 8160 x 6120 JPEG", files[1], Way::FullDecode},
      {"Get Image, 8000 x 6000 PNG", files[2], Way::GetImage},
      {"Get Image, 8000 x 6000 BMP", files[3], Way::GetImage},
      {"Get Image, 8192 x 8192 progressive JPEG repeating an empty scan 20000 times", files[4], Way::GetImage, true},
      {"Get Image, 8192 x 8192 progressive JPEG of 64 scans, 54 of them empty", files[5], Way::GetImage},
      {"Get Image, 16-bit 8192 x 8192 PNG", files[6], Way::GetImage, true},
      {"Get Image, 16-bit 6000 x 4000 PNG", files[7], Way::GetImage},
      {"Get Image, 4032 x 3024 HEIC, quality 80", files[8], Way::GetImage, true},
      {"Get Image, 8000 x 6000 TIFF", files[9], Way::GetImage},
      {"Get Image, 8000 x 6000 WebP, quality 90", files[10], Way::GetImage, true},
      {"Get Image, 4032 x 3024 HEIC, quality 50", files[11], Way::GetImage},
      {"Get Image, 4032 x 3024 HEIC with a 320 x 240 thumbnail", files[12], Way::GetImage},
      {"Get Image, 8192 x 8192 HEIC with a 320 x 320 thumbnail", files[13], Way::GetImage},
      {"Get Image, 8192 x 8192 AVIF", files[14], Way::GetImage, true},
      {"Get Image, 8192 x 8192 WebP, quality 50", files[15], Way::GetImage},
      {"Get Image, 8192 x 8192 WebP, quality 80", files[16], Way::GetImage, true},
  };
  std::vector<Figures> figures(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::printf("%s (%d runs)\n", cases[i].what, runs);
    if (!Measure(cases[i].file.path, cases[i].way, runs, figures[i]) || (!figures[i].loaded && !cases[i].mayRefuse)) {
      std::fprintf(stderr, "%s: failed, the picture did not load\n", cases[i].what);
      return 1;
    }
    std::printf("    median %.0f ms, peak resident growth %.1f MiB%s\n", figures[i].medianMs, figures[i].growthMb,
                figures[i].loaded ? "" : " (not a picture)");
  }
  // "Get Image" on any file must return within a second and stay within
  // the 512 MiB that reading a picture may take.
  for (size_t i = 0; i < std::size(cases); ++i)
    if (cases[i].way == Way::GetImage)
      std::printf("%s: %s, %.0f ms (target at most 1000), %.1f MiB (target at most 512)\n", cases[i].what,
                  figures[i].loaded ? "loaded" : "not a picture", figures[i].medianMs, figures[i].growthMb);
  std::printf("6000 x 4000 JPEG: Get Image takes %.2f of the full-size decode's time (target at most 0.50); "
              "peak growth %.1f MiB (target at most 16)\n",
              figures[0].medianMs / figures[1].medianMs, figures[0].growthMb);
  return 0;
}
