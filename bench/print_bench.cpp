// Prints batches of 1, 10 and 100 US Letter sheets to PDF through the
// program's own print run, and the same content through a bare QPainter
// loop, and reports time, file size and peak memory for each.
//
//   build-test/bench/print_bench [runs, default 9]
//
// The test preset builds the benchmarks (optimised, with debug
// information); the release preset builds none.
//
// Every measurement runs in a child process of its own, so that its peak
// resident memory is its own.

#include "cards/printcards.h"
#include "framework/graphics.h"
#include "framework/picture_native.h"
#include "framework/printing.h"
#include "framework/seams.h"
#include "framework/text.h"
#include "state/globals.h"
#include "test_picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The print dialog, answered at once with a PDF job.
class BenchDesktop : public fw::Desktop {
public:
  // The constructor installs this object as the desktop and the destructor removes it. Its
  // lifetime must therefore enclose every print run that asks for a printer dialog.
  explicit BenchDesktop(std::string path) : path_(std::move(path)) { fw::SetDesktop(this); }
  ~BenchDesktop() override { fw::SetDesktop(nullptr); }
  void MessageBox(const std::string &) override {}
  int ShowMessageDialog(const fw::MessageDialogSpec &) override { return 0; }
  std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
  // While a recorder is set, the next call hands it over and leaves the member empty. Every later
  // call opens a US Letter PDF job at the output path. This means that in bare mode only the first
  // print run is recorded.
  std::unique_ptr<fw::Graphics> OpenPrinterDialog() override {
    if (recorder) return std::move(recorder);
    return fw::NewPdfPrintJob(path_, fw::PaperSize::Letter);
  }
  void ShowURL(const std::string &) override {}
  void Beep() override {}
  std::string PreferencesFolder() override { return "/tmp"; }

  std::unique_ptr<fw::Graphics> recorder;

private:
  std::string path_;
};

// What the program draws, written down so that the bare loop can draw the
// very same content.
struct Op {
  // The meaning of a to d depends on kind. For Size, a is the size. For Bold, a is 1 or 0. For
  // Text, a and b are x and y. For Rect and Image they are x, y, width and height, in points.
  enum Kind { Font, Size, Bold, Color, Text, Rect, Image, Page } kind;
  // The member defaults let short brace forms such as {Op::Size, {}, s} compile, with the rest
  // left at zero.
  std::string text{};
  double a = 0, b = 0, c = 0, d = 0;
  fw::Color color{};
};

// Records the calls that draw and gives fixed answers to the ones that query. The page is 612 x
// 792 points, US Letter at 72 points an inch.
class Recorder : public fw::Graphics {
public:
  explicit Recorder(std::vector<Op> *ops) : ops_(ops) {}
  void SetTextFont(const std::string &f) override { ops_->push_back({Op::Font, f}); }
  std::string TextFont() const override { return {}; }
  void SetTextSize(double s) override { ops_->push_back({Op::Size, {}, s}); }
  double TextSize() const override { return 0; }
  void SetBold(bool b) override { ops_->push_back({Op::Bold, {}, b ? 1.0 : 0.0}); }
  bool Bold() const override { return false; }
  void SetForeColor(fw::Color c) override {
    Op op{Op::Color};
    op.color = c;
    ops_->push_back(op);
  }
  fw::Color ForeColor() const override { return {}; }
  // The last two arguments are not recorded, so the replay draws every string the same way.
  void DrawString(const std::string &t, double x, double y, double, bool) override {
    ops_->push_back({Op::Text, t, x, y});
  }
  // The bench's labels are plain ASCII in Courier 40: 24 points a character.
  double TextWidth(const std::string &t) const override { return 24.0 * double(fw::StringLen(t)); }
  void DrawRect(double x, double y, double w, double h) override { ops_->push_back({Op::Rect, {}, x, y, w, h}); }
  void DrawPicture(const fw::Picture *, double x, double y, double w, double h, double, double, double,
                   double) override {
    ops_->push_back({Op::Image, {}, x, y, w, h});
  }
  void NextPage() override { ops_->push_back({Op::Page}); }
  double Width() const override { return 612; }
  double Height() const override { return 792; }

private:
  std::vector<Op> *ops_;
};

// The shared values are reset first, so nothing from an earlier design carries over into this one.
// Every sheet gets the same labels and the nested-squares picture.
void SetUpDesign(int sheets) {
  ResetSharedValues();
  PrintBatchSize = sheets;
  MyTopLabelText = "Fun BINGO 1";
  MyBottomLabelText = "Fun BINGO 2";
  MyTopLabelColor = "Blue";
  MyBottomLabelColor = "Red";
  FSImage = NestedSquaresPicture();
}

// Courier maps to Nimbus Mono PS, and every other name maps to Nimbus Sans. Building the font for
// the device gives it the printer's metrics, not the screen's.
QFont FontFor(const std::string &name, double size, bool bold, QPaintDevice *device) {
  QFont f(QString::fromLatin1(name == "Courier" ? "Nimbus Mono PS" : "Nimbus Sans"));
  f.setPointSizeF(size);
  f.setBold(bold);
  return QFont(f, device);
}

// The same sheets drawn straight with QPainter: no framework, no yields.
void DrawPlain(const std::vector<Op> &ops, const std::string &path, const QImage &image) {
  // Replays the ops while keeping the current font, size, bold and color, the same way the
  // program's graphics do. s turns points into device units: at 1200 dpi it is 1200 / 72, about
  // 16.7.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setPageSize(QPageSize(QPageSize::Letter));
  QPainter p(&printer);
  const double s = printer.logicalDpiX() / 72.0;
  std::string font = "Helvetica";
  double size = 12;
  bool bold = false;
  QColor color = Qt::black;
  // The source rectangle covers the whole 100 x 100 picture drawn on each sheet.
  const QRectF source(0, 0, 100, 100);
  for (const Op &op : ops) {
    switch (op.kind) {
    case Op::Font: font = op.text; break;
    case Op::Size: size = op.a; break;
    case Op::Bold: bold = op.a != 0; break;
    case Op::Color: color = QColor(op.color.red, op.color.green, op.color.blue); break;
    case Op::Text:
      p.setFont(FontFor(font, size, bold, &printer));
      p.setPen(color);
      p.drawText(QPointF(op.a * s, op.b * s), QString::fromStdString(op.text));
      break;
    case Op::Rect:
      p.setPen(QPen(color, s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      // The rectangle is inset half a point and made one point smaller, so the one-point pen
      // centred on its edge stays inside the box. A 100 x 100 box at 0, 0 is drawn from 0.5 to
      // 99.5.
      p.drawRect(QRectF((op.a + 0.5) * s, (op.b + 0.5) * s, (op.c - 1) * s, (op.d - 1) * s));
      break;
    case Op::Image: p.drawImage(QRectF(op.a * s, op.b * s, op.c * s, op.d * s), image, source); break;
    case Op::Page: printer.newPage(); break;
    }
  }
}

// -1 when the file cannot be stat'ed.
long FileSize(const std::string &path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// The CPU time of the whole process, all threads together, in milliseconds.
double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The photograph sits beside the output file.
std::string PhotoPath(const std::string &output) {
  return (std::filesystem::path(output).parent_path() / "photo.jpg").string();
}

// Runs in a process of its own, through --make-photo, and exits with 0 when the 6000 x 4000 JPEG
// is saved at quality 90 and with 1 when it is not.
int MakePhoto(const std::string &path) {
  int argc = 1;
  char arg0[] = "print_bench";
  char *argv[] = {arg0, nullptr};
  QApplication app(argc, argv);
  QImage photo(6000, 4000, QImage::Format_RGB32);
  QPainter p(&photo);
  QLinearGradient gradient(0, 0, 6000, 4000);
  gradient.setColorAt(0, Qt::darkBlue);
  gradient.setColorAt(1, Qt::yellow);
  p.fillRect(photo.rect(), gradient);
  p.end();
  return photo.save(QString::fromStdString(path), "JPEG", 90) ? 0 : 1;
}

// One measurement: prints "wall-ms cpu-ms bytes peak-kilobytes".
int Child(const std::string &mode, int sheets, const std::string &path) {
  // A QApplication is made first, before the desktop or any drawing.
  int argc = 1;
  char arg0[] = "print_bench";
  char *argv[] = {arg0, nullptr};
  QApplication app(argc, argv);
  BenchDesktop desktop(path);
  SetUpDesign(sheets);
  if (mode == "photo") {
    // The free square as "Get Image" makes it from a large photograph:
    // the source is opened, then scaled once into the 100 x 100 copy that
    // every sheet draws.
    FSImageSource = fw::Picture::Open(PhotoPath(path));
    if (!FSImageSource) return 1;
    // The 100 x 100 copy is drawn from the whole source rectangle, scaled down once.
    FSImage = fw::Picture::New(100, 100, 32);
    FSImage->GetGraphics()->DrawPicture(FSImageSource.get(), 0, 0, 100, 100, 0, 0, FSImageSource->Width(),
                                        FSImageSource->Height());
  }
  std::vector<Op> ops;
  // In bare mode the program's print run happens before the clock starts and only records its ops
  // into the recorder. The timed part then replays them alone, so the bare figure leaves out the
  // program's own layout work.
  if (mode == "bare") {
    desktop.recorder = std::make_unique<Recorder>(&ops);
    PrintCardsUSLetter();
  }
  QElapsedTimer t;
  t.start();
  const double cpu0 = CpuMs();
  // In program and photo modes the timed run prints to the PDF at path.
  if (mode != "bare") PrintCardsUSLetter();
  else DrawPlain(ops, path, FSImage->native().image);
  const double cpu = CpuMs() - cpu0;
  const double ms = double(t.nsecsElapsed()) / 1e6;
  // ru_maxrss is the peak of the whole child, in kilobytes on Linux, and it includes the
  // QApplication and the design set up before the clock started.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %.3f %ld %ld\n", ms, cpu, FileSize(path), long(usage.ru_maxrss));
  return 0;
}

struct Sample {
  double ms, cpuMs;
  long bytes, peakKb;
};

// Runs this same executable through the shell with --child, with the paths in single quotes, and
// reads one line of four numbers. If the command fails or the line does not parse, all four
// figures come back as -1.
Sample RunChild(const std::string &self, const std::string &mode, int sheets, const std::string &path) {
  const std::string cmd = "'" + self + "' --child " + mode + " " + std::to_string(sheets) + " '" + path + "'";
  Sample s{-1, -1, -1, -1};
  if (FILE *f = popen(cmd.c_str(), "r")) {
    if (std::fscanf(f, "%lf %lf %ld %ld", &s.ms, &s.cpuMs, &s.bytes, &s.peakKb) != 4) s = {-1, -1, -1, -1};
    pclose(f);
  }
  return s;
}

// The vector is taken by value, so the sort leaves the caller's copy alone. For an even count it
// takes the upper middle: with 4 values, index 2. It needs at least one value.
template <class T> T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
  // The last argument, 0, keeps any platform already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The child modes are dispatched before anything else, so a child never makes a directory or
  // runs the table.
  if (argc == 5 && std::string(argv[1]) == "--child") return Child(argv[2], std::atoi(argv[3]), argv[4]);
  if (argc == 3 && std::string(argv[1]) == "--make-photo") return MakePhoto(argv[2]);

  // A count that is not a number parses as 0 and is raised to 1.
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  char dirTemplate[] = "/tmp/pellowin-bench-XXXXXX";
  // mkdtemp replaces the XXXXXX in place and returns null on failure.
  const char *dir = mkdtemp(dirTemplate);
  if (!dir) return 1;
  char self[4096];
  // readlink writes no terminator, so one byte is kept free for it.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = 0;

  std::printf("US Letter batches to PDF with a 100 x 100 picture; %d runs of each, each in its own process,\n"
              "program and bare QPainter loop alternating; medians. Times in ms, sizes in bytes, peak RSS in KB.\n\n",
              reps);
  std::printf("%6s | %9s %9s %6s | %9s %9s %6s | %9s %9s | %9s %9s\n", "sheets", "wall", "bare", "ratio", "cpu", "bare",
              "ratio", "file", "bare", "peak RSS", "bare");
  std::map<int, Sample> program;
  for (int sheets : {1, 10, 100}) {
    std::vector<double> pms, qms, pcpu, qcpu;
    std::vector<long> pbytes, qbytes, prss, qrss;
    for (int r = 0; r < reps; ++r) {
      // Alternate, so that both feel the same machine load.
      const Sample p = RunChild(self, "program", sheets, std::string(dir) + "/program.pdf");
      const Sample q = RunChild(self, "bare", sheets, std::string(dir) + "/bare.pdf");
      if (p.ms < 0 || q.ms < 0) {
        std::fprintf(stderr, "a measurement failed\n");
        return 1;
      }
      pms.push_back(p.ms);
      qms.push_back(q.ms);
      pcpu.push_back(p.cpuMs);
      qcpu.push_back(q.cpuMs);
      pbytes.push_back(p.bytes);
      qbytes.push_back(q.bytes);
      prss.push_back(p.peakKb);
      qrss.push_back(q.peakKb);
    }
    // Only the program's medians are kept, for the summary lines below.
    program[sheets] = {Median(pms), Median(pcpu), Median(pbytes), Median(prss)};
    std::printf("%6d | %9.1f %9.1f %6.2f | %9.1f %9.1f %6.2f | %9ld %9ld | %9ld %9ld\n", sheets, Median(pms),
                Median(qms), Median(pms) / Median(qms), Median(pcpu), Median(qcpu), Median(pcpu) / Median(qcpu),
                Median(pbytes), Median(qbytes), Median(prss), Median(qrss));
  }
  // The per-sheet growth is (bytes at 100 minus bytes at 1) / 99. For example, 10,000 and
  // 1,000,000 bytes give 10,000 bytes a sheet.
  std::printf("\nfile growth per sheet, 1 to 100 sheets: %.0f bytes\n",
              double(program[100].bytes - program[1].bytes) / 99.0);
  std::printf("peak RSS growth, 1 to 100 sheets: %.1f MB\n", double(program[100].peakKb - program[1].peakKb) / 1024.0);

  // The same 100 sheets with the free square from a 6000 x 4000 photograph.
  const std::string photo = PhotoPath(std::string(dir) + "/program.pdf");
  std::string makePhoto = self;
  // Builds the command 'self' --make-photo 'photo', with both paths quoted.
  makePhoto.insert(0, 1, '\'').append("' --make-photo '").append(photo).append("'");
  // The photograph is made in a separate process, so the parent never builds a QApplication or
  // holds the large image.
  if (std::system(makePhoto.c_str()) != 0) return 1;
  std::vector<double> photoMs;
  std::vector<long> photoBytes, photoRss;
  for (int r = 0; r < reps; ++r) {
    // Each run overwrites program.pdf with 100 sheets whose free square comes from the photograph.
    const Sample p = RunChild(self, "photo", 100, std::string(dir) + "/program.pdf");
    if (p.ms < 0) return 1;
    photoMs.push_back(p.ms);
    photoBytes.push_back(p.bytes);
    photoRss.push_back(p.peakKb);
  }
  std::printf("100 sheets, free square from a 6000 x 4000 photograph: %.1f ms (small picture: %.1f ms), "
              "file %ld bytes (small picture: %ld), peak RSS %ld KB (the decoded source is kept)\n",
              Median(photoMs), program[100].ms, Median(photoBytes), program[100].bytes, Median(photoRss));
  // Each file is removed first, because rmdir removes only an empty directory.
  std::remove(photo.c_str());
  std::remove((std::string(dir) + "/program.pdf").c_str());
  std::remove((std::string(dir) + "/bare.pdf").c_str());
  rmdir(dir);
  return 0;
}
