#pragma once
// Files as the program sees them: a FolderItem names an entry on disk; a
// text file is read whole (its lines then come from TextLines) and written
// a line at a time. Text is UTF-8 both ways, so whatever the writer writes
// the reader reads back unchanged.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace fw {

class TextOutputStream;

class FolderItem {
public:
  explicit FolderItem(std::string path);

  const std::string &NativePath() const { return path_; }

  // False only when the path is known to lead to nothing: no entry, or a
  // link to a missing one. An entry that cannot be looked at (a folder on
  // the way may not be searched) counts as there: it may be.
  bool Exists() const;

  // The entry of that name inside this folder, whether or not it exists
  // yet; null for a name that cannot be a single entry ("", ".", "..", or
  // one holding "/" or a NUL).
  std::shared_ptr<FolderItem> Child(const std::string &name) const;

  // The file's first maxBytes bytes (all of a shorter file) as they lie on
  // disk, a byte order mark included, for reading the lines in memory with
  // TextLines. Nothing when the file does not exist, is not a regular file
  // (a folder, a device, a pipe) or cannot be opened, or when the reading
  // fails part way.
  std::optional<std::string> ReadBytes(size_t maxBytes) const;

  // A stream whose lines replace the file's contents when it is closed.
  // Until then the old file stays as it was: the new contents go to a
  // temporary file beside it, which Close renames over it in one step. A
  // crash, a kill or a full disk before that leaves the old file whole.
  // When the folder takes no new file but the file itself may be written,
  // Close writes the lines over it in place instead; a full disk still
  // leaves it whole then, only a crash in the midst of writing does not.
  // Only a regular file is ever written: through a link only when the
  // link's target is one or does not exist yet, so a link to a device, a
  // pipe or a folder is left alone.
  // Null when the file cannot be created (no such folder, no rights, the
  // name is taken by anything but a regular file); whyNot, when given, then
  // says why.
  std::shared_ptr<TextOutputStream> CreateTextFile(std::string *whyNot = nullptr) const;

private:
  std::string path_;
};

// Folders the platform sets aside for the program.
struct SpecialFolder {
  // The user's preferences folder: $XDG_CONFIG_HOME, or ~/.config when
  // that is unset. It is created when missing, readable by the user alone
  // (mode 0700, as the XDG base directory rules ask). Null when the
  // platform names none.
  static std::shared_ptr<FolderItem> Preferences();
};

class TextOutputStream {
public:
  // Dropping a stream without Close abandons what it wrote: the old file
  // stays.
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream &) = delete;
  TextOutputStream &operator=(const TextOutputStream &) = delete;

  // Writes text and a line end ("\n").
  void WriteLine(const std::string &text);
  // Puts the written lines in place of the file. False when that failed
  // (a write error, a full disk); the old file is then unchanged, unless
  // it was being written in place and the disk failed in the midst of it.
  bool Close();
  // Why the last Close failed, in the system's words; empty after one that
  // did not.
  std::string ErrorText() const;

  struct Native;

private:
  friend class FolderItem;
  TextOutputStream();
  std::unique_ptr<Native> native_;
};

} // namespace fw
