#include "files.h"

#include "seams.h"
#include "text.h"
#include "textlines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <string_view>

namespace fw {
namespace {

QString ToQt(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

constexpr qsizetype kReadChunk = 64 * 1024;

// Opened for reading only if it is a regular file: opening a pipe would
// wait for a writer, and a device may never end.
bool OpenForReading(QFile &file, const std::string &path) {
  const QString name = ToQt(path);
  if (!QFileInfo(name).isFile()) return false;
  file.setFileName(name);
  return file.open(QIODevice::ReadOnly);
}

} // namespace

struct TextInputStream::Native {
  QFile file;
  QByteArray buffer; // bytes read from the file and not yet handed out
  qsizetype pos = 0;
  bool fileDone = false;

  qsizetype Available() const { return buffer.size() - pos; }

  // Reads the next chunk of the file; false once the file has no more.
  bool More() {
    if (fileDone) return false;
    buffer.remove(0, pos);
    pos = 0;
    const QByteArray chunk = file.isOpen() ? file.read(kReadChunk) : QByteArray();
    if (chunk.isEmpty()) {
      fileDone = true;
      return false;
    }
    buffer.append(chunk);
    return true;
  }

  void SkipByteOrderMark() {
    while (Available() < 3 && More()) {
    }
    pos = qsizetype(ByteOrderMarkLength(std::string_view(buffer.constData(), size_t(buffer.size()))));
  }
};

struct TextOutputStream::Native {
  QSaveFile file;
  qint64 written = 0; // bytes handed to the file
  bool failed = false;
};

// ---- FolderItem ----------------------------------------------------------

FolderItem::FolderItem(std::string path) : path_(std::move(path)) {}

std::shared_ptr<FolderItem> FolderItem::Child(const std::string &name) const {
  if (path_.empty() || name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\0", 2)) != std::string::npos)
    return nullptr;
  const std::string sep = path_.back() == '/' ? "" : "/";
  return std::make_shared<FolderItem>(path_ + sep + name);
}

std::shared_ptr<TextInputStream> FolderItem::OpenAsTextFile() const {
  std::shared_ptr<TextInputStream> stream(new TextInputStream());
  if (!OpenForReading(stream->native_->file, path_)) return nullptr;
  stream->native_->SkipByteOrderMark();
  return stream;
}

std::optional<std::string> FolderItem::ReadBytes(size_t maxBytes) const {
  QFile file;
  if (!OpenForReading(file, path_)) return std::nullopt;
  const QByteArray bytes = file.read(qint64(maxBytes));
  return std::string(bytes.constData(), size_t(bytes.size()));
}

std::shared_ptr<TextOutputStream> FolderItem::CreateTextFile() const {
  std::shared_ptr<TextOutputStream> stream(new TextOutputStream());
  stream->native_->file.setFileName(ToQt(path_));
  // Unbuffered, so a write that the disk takes only in part shows at once.
  if (!stream->native_->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return nullptr;
  return stream;
}

std::shared_ptr<FolderItem> SpecialFolder::Preferences() {
  const std::string path = CurrentDesktop().PreferencesFolder();
  if (path.empty()) return nullptr;
  // On a fresh account ~/.config may not exist yet; the settings still
  // belong there. If it cannot be made, writing into it fails quietly.
  QDir().mkpath(ToQt(path));
  return std::make_shared<FolderItem>(path);
}

// ---- TextInputStream -----------------------------------------------------

TextInputStream::TextInputStream() : native_(std::make_unique<Native>()) {}
TextInputStream::~TextInputStream() = default;

bool TextInputStream::Eof() {
  Native &n = *native_;
  return n.Available() == 0 && !n.More();
}

std::string TextInputStream::ReadLine() {
  Native &n = *native_;
  for (;;) {
    const std::string_view bytes(n.buffer.constData() + n.pos, size_t(n.Available()));
    if (const std::optional<LineSpan> line = NextLine(bytes, n.fileDone)) {
      std::string text = DecodeUtf8(bytes.substr(0, line->length));
      n.pos += qsizetype(line->next);
      return text;
    }
    n.More(); // the line may go on in the next chunk, or the file ends here
  }
}

void TextInputStream::Close() {
  native_->file.close();
  native_->buffer.clear();
  native_->pos = 0;
  native_->fileDone = true;
}

// ---- TextOutputStream ----------------------------------------------------

TextOutputStream::TextOutputStream() : native_(std::make_unique<Native>()) {}

TextOutputStream::~TextOutputStream() {
  if (native_->file.isOpen()) native_->file.cancelWriting();
}

void TextOutputStream::WriteLine(const std::string &text) {
  Native &n = *native_;
  if (!n.file.isOpen() || n.failed) return;
  QByteArray line(text.data(), qsizetype(text.size()));
  line.append('\n');
  if (n.file.write(line) != line.size()) n.failed = true;
  n.written += line.size();
}

bool TextOutputStream::Close() {
  Native &n = *native_;
  if (!n.file.isOpen()) return false;
  // A full disk can take part of a write and report no error; only a file
  // of the full length may replace the old one.
  if (n.failed || !n.file.flush() || n.file.size() != n.written) {
    n.file.cancelWriting();
    n.file.commit(); // removes the temporary file
    return false;
  }
  return n.file.commit();
}

} // namespace fw
