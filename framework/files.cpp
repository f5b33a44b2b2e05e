#include "files.h"

#include "files_native.h"
#include "qt_convert_native.h"
#include "seams.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fw {
namespace {

// Whether a save may leave a regular file at path: nothing stands there
// yet, a regular file does, or a link leads to either. Anything else (a
// device, a pipe, a folder, a link to one of them, a loop of links) is not
// the program's to replace: renaming a new file over "/dev/null" would
// replace the device itself.
bool MayWriteAt(const std::string &path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISREG(st.st_mode)) return true;
  if (!S_ISLNK(st.st_mode)) return false;
  if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  return errno == ENOENT; // a link to a file still to be made
}

// Makes the folder at path and every missing folder above it, each open to
// the user alone. What cannot be made is left: writing into it then fails.
void MakeFolders(const std::string &path) {
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    (void)::mkdir(path.substr(0, end).c_str(), 0700); // an existing folder refuses, and stays as it is
    if (end == std::string::npos) return;
  }
}

// The file itself, open for writing but not cut short; -1 when it is not a
// regular file or may not be written. Opened without waiting, so a pipe in
// its place cannot block, and judged by the open file, so nothing can be
// swapped in between.
int OpenInPlace(const std::string &path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A write the disk takes only in part is carried on until the disk refuses
// outright, so "done" always means every byte.
bool WriteAllAt(int fd, const char *data, qint64 size, qint64 at) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size_t(size), off_t(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
    at += n;
  }
  return true;
}

// Puts contents in place of what the file holds. What lies beyond the old
// end is written first: a full disk is then met before any old byte has
// changed, and the file is cut back to its old self. The rest only
// overwrites room the file already has.
bool ReplaceInPlace(int fd, const QByteArray &contents) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  const qint64 oldSize = st.st_size;
  const qint64 size = contents.size();
  if (size > oldSize && !WriteAllAt(fd, contents.constData() + oldSize, size - oldSize, oldSize)) {
    const bool cutBack = ftruncate(fd, off_t(oldSize)) == 0;
    (void)cutBack; // nothing more to try if even that fails
    return false;
  }
  if (!WriteAllAt(fd, contents.constData(), std::min(oldSize, size), 0)) return false;
  if (ftruncate(fd, off_t(size)) != 0 || fdatasync(fd) != 0 || fstat(fd, &st) != 0) return false;
  return st.st_size == size;
}

} // namespace

struct TextOutputStream::Native {
  std::string path;
  QSaveFile file;
  qint64 written = 0; // bytes handed to the file
  bool failed = false;
  // When no file can be made beside the old one: the old file itself, and
  // the lines it gets on Close. Until then it is not touched.
  int inPlace = -1;
  QByteArray lines;
  std::string error; // why the last Close failed

  Native() = default;
  Native(const Native &) = delete;
  Native &operator=(const Native &) = delete;
  ~Native() {
    if (inPlace >= 0) ::close(inPlace);
  }
};

bool OpenForReading(QFile &file, const std::string &path) {
  const QString name = ToQt(path);
  if (!QFileInfo(name).isFile()) return false;
  file.setFileName(name);
  return file.open(QIODevice::ReadOnly);
}

// ---- FolderItem ----------------------------------------------------------

FolderItem::FolderItem(std::string path) : path_(std::move(path)) {}

bool FolderItem::Exists() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

std::shared_ptr<FolderItem> FolderItem::Child(const std::string &name) const {
  if (path_.empty() || name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\0", 2)) != std::string::npos)
    return nullptr;
  const std::string sep = path_.back() == '/' ? "" : "/";
  return std::make_shared<FolderItem>(path_ + sep + name);
}

std::optional<std::string> FolderItem::ReadBytes(size_t maxBytes) const {
  QFile file;
  if (!OpenForReading(file, path_)) return std::nullopt;
  const QByteArray bytes = file.read(qint64(maxBytes));
  // A read that fails part way (a disk error) must not pass for a short file.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return std::string(bytes.constData(), size_t(bytes.size()));
}

std::shared_ptr<TextOutputStream> FolderItem::CreateTextFile(std::string *whyNot) const {
  if (!MayWriteAt(path_)) {
    struct stat st {};
    if (whyNot)
      *whyNot = ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return nullptr;
  }
  std::shared_ptr<TextOutputStream> stream(new TextOutputStream());
  TextOutputStream::Native &n = *stream->native_;
  n.path = path_;
  n.file.setFileName(ToQt(path_));
  // Unbuffered, so a write that the disk takes only in part shows at once.
  if (n.file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return stream;
  // A folder the user may not add to can still hold a file the user may
  // change (a read-only ~/.config with a writable pellowin.txt). The save
  // must not be lost there: the file is rewritten in place.
  n.inPlace = OpenInPlace(path_);
  if (n.inPlace >= 0) return stream;
  // The first attempt's reason is the one that tells: the second is only
  // for a file that already exists.
  if (whyNot) *whyNot = n.file.errorString().toStdString();
  return nullptr;
}

std::shared_ptr<FolderItem> SpecialFolder::Preferences() {
  const std::string path = CurrentDesktop().PreferencesFolder();
  if (path.empty()) return nullptr;
  // On a fresh account ~/.config may not exist yet; the settings still
  // belong there. If it cannot be made, writing into it fails quietly.
  MakeFolders(path);
  return std::make_shared<FolderItem>(path);
}

// ---- TextOutputStream ----------------------------------------------------

TextOutputStream::TextOutputStream() : native_(std::make_unique<Native>()) {}

TextOutputStream::~TextOutputStream() {
  if (native_->file.isOpen()) native_->file.cancelWriting();
}

void TextOutputStream::WriteLine(const std::string &text) {
  Native &n = *native_;
  QByteArray line(text.data(), qsizetype(text.size()));
  line.append('\n');
  if (n.inPlace >= 0) {
    n.lines.append(line);
    return;
  }
  if (!n.file.isOpen() || n.failed) return;
  if (n.file.write(line) != line.size()) n.failed = true;
  n.written += line.size();
}

bool TextOutputStream::Close() {
  Native &n = *native_;
  n.error.clear();
  if (n.inPlace >= 0) {
    errno = 0;
    const bool done = ReplaceInPlace(n.inPlace, n.lines);
    // A write the disk took only in part, with no error, means it is full.
    if (!done) n.error = std::strerror(errno ? errno : ENOSPC);
    ::close(n.inPlace);
    n.inPlace = -1;
    n.lines.clear();
    return done;
  }
  if (!n.file.isOpen()) {
    n.error = "the file is closed already";
    return false;
  }
  // A full disk can take part of a write and report no error; only a file
  // of the full length may replace the old one.
  // What stands at the name is judged again: it may have been swapped for a
  // link to something else while the lines were written.
  if (n.failed || !n.file.flush() || n.file.size() != n.written || !MayWriteAt(n.path)) {
    n.error = n.file.error() != QFileDevice::NoError ? n.file.errorString().toStdString()
              : !MayWriteAt(n.path)                  ? "it is no longer a regular file"
                                                     : std::strerror(ENOSPC);
    n.file.cancelWriting();
    n.file.commit(); // removes the temporary file
    return false;
  }
  if (n.file.commit()) return true;
  n.error = n.file.errorString().toStdString();
  return false;
}

std::string TextOutputStream::ErrorText() const { return native_->error; }

} // namespace fw
