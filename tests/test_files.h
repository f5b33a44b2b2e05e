#pragma once
// Small helpers for tests that put real files on disk.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

inline void WriteFileBytes(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture of four coloured quarters: red top left, green top right, blue
// bottom left, yellow bottom right.
inline QImage Quadrants(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(0, 0, width / 2, height / 2, Qt::red);
  p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
  p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
  p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
  return image;
}

// The bytes of an image file of the given format ("PNG", "JPEG", "BMP").
inline std::string Encoded(const QImage &image, const char *format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

// Writing fails as on a full disk: a file size limit makes every write past
// the given size fail, for root too.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

// Permission bits bind an ordinary user only; root passes them all. So as
// root the work runs on a thread of its own that gives up root. On Linux
// each thread has its own credentials when the system calls are made
// directly (the C library's setuid would change every thread), and they
// end with the thread.
inline void AsOrdinaryUser(const std::function<void()> &work) {
  if (geteuid() != 0) return work();
  const passwd *nobody = getpwnam("nobody");
  const uid_t uid = nobody ? nobody->pw_uid : 65534;
  const gid_t gid = nobody ? nobody->pw_gid : 65534;
  std::thread([&] {
    ASSERT_EQ(syscall(SYS_setgroups, 0, nullptr), 0);
    ASSERT_EQ(syscall(SYS_setresgid, gid, gid, gid), 0);
    ASSERT_EQ(syscall(SYS_setresuid, uid, uid, uid), 0);
    work();
  }).join();
}

// Runs a tool that makes a test file (an encoder, an optimiser) and says
// whether it succeeded; what it printed goes into the failure message.
inline bool RunTool(const QString &program, const QStringList &arguments, std::string *output = nullptr) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool ok =
      process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (output) *output = process.readAll().toStdString();
  return ok;
}

// A progressive JPEG of the picture with one more scan header repeated the
// given number of times before its end: scans with no coded data, each of
// which a decoder still passes over the whole picture for.
inline std::string JpegWithEmptyScans(const QImage &image, int repeats) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "JPEG");
  writer.setProgressiveScanWrite(true);
  writer.write(image);
  std::string jpeg = bytes.toStdString();
  const size_t lastScan = jpeg.rfind("\xFF\xDA");
  const size_t length = (size_t(uint8_t(jpeg[lastScan + 2])) << 8) | uint8_t(jpeg[lastScan + 3]);
  const std::string header = jpeg.substr(lastScan, 2 + length);
  std::string repeated;
  for (int i = 0; i < repeats; ++i) repeated += header;
  jpeg.insert(jpeg.size() - 2, repeated); // before the end-of-image marker
  return jpeg;
}

// Where the image's pixels differ from the expected colours by more than the
// tolerance in any channel, as "x,y is #aarrggbb, not #aarrggbb" lines; empty
// when none does. Where the expected pixel is all but clear, only its
// opacity counts.
inline std::string ColourMismatches(const QImage &image, const std::vector<std::pair<QPoint, QColor>> &expected,
                                    int tolerance) {
  std::string out;
  for (const auto &[at, want] : expected) {
    const QColor got = image.pixelColor(at);
    bool off = std::abs(got.alpha() - want.alpha()) > tolerance;
    if (want.alpha() >= 16)
      off = off || std::abs(got.red() - want.red()) > tolerance || std::abs(got.green() - want.green()) > tolerance ||
            std::abs(got.blue() - want.blue()) > tolerance;
    if (off)
      out += std::to_string(at.x()) + "," + std::to_string(at.y()) + " is " + got.name(QColor::HexArgb).toStdString() +
             ", not " + want.name(QColor::HexArgb).toStdString() + "\n";
  }
  return out;
}
