#include "files.h"

#include "seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace fw {
namespace {

QString ToQt(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

constexpr qsizetype kReadChunk = 64 * 1024;
constexpr qsizetype kMaxLine = qsizetype(TextInputStream::kMaxLineBytes);

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where to cut a line of more than kMaxLine bytes so that no character is
// split: before the character that straddles the limit.
qsizetype CutBeforeCharacter(const char *p) {
  qsizetype k = kMaxLine;
  for (int back = 0; back < 3 && IsContinuationByte(p[k]); ++back) --k;
  return IsContinuationByte(p[k]) ? kMaxLine : k; // not UTF-8 there anyway
}

std::string Decode(const char *p, qsizetype n) { return QString::fromUtf8(p, n).toStdString(); }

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
    if (buffer.startsWith("\xEF\xBB\xBF")) pos = 3;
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
  const QString path = ToQt(path_);
  // Opening a pipe would wait for a writer, and a device may never end.
  if (!QFileInfo(path).isFile()) return nullptr;
  std::shared_ptr<TextInputStream> stream(new TextInputStream());
  stream->native_->file.setFileName(path);
  if (!stream->native_->file.open(QIODevice::ReadOnly)) return nullptr;
  stream->native_->SkipByteOrderMark();
  return stream;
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
    const qsizetype avail = n.Available();
    const char *p = n.buffer.constData() + n.pos;
    const qsizetype limit = std::min(avail, kMaxLine);
    qsizetype end = 0;
    while (end < limit && p[end] != '\n' && p[end] != '\r') ++end;
    if (end < limit) {
      // A "\r" that ends the buffer may be the first half of "\r\n".
      if (p[end] == '\r' && end + 1 == avail && n.More()) continue;
      const bool crlf = p[end] == '\r' && end + 1 < avail && p[end + 1] == '\n';
      std::string line = Decode(p, end);
      n.pos += end + (crlf ? 2 : 1);
      return line;
    }
    if (avail > kMaxLine) {
      const qsizetype cut = CutBeforeCharacter(p);
      std::string piece = Decode(p, cut);
      n.pos += cut;
      return piece;
    }
    if (n.More()) continue;
    // The file is done: what is left is the last line. (More may have
    // moved the buffer, so look again.)
    std::string last = Decode(n.buffer.constData() + n.pos, n.Available());
    n.pos = n.buffer.size();
    return last;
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
