// Files, text streams, the preferences folder and the open-file dialog, on
// real files in a temporary folder.
#include "fake_desktop.h"
#include "test_files.h"

#include "framework/files.h"
#include "framework/graphics.h"
#include "framework/opendialog.h"
#include "framework/seams.h"
#include "framework/textlines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The lines of a file as the settings are read: its bytes, then TextLines.
std::vector<std::string> ReadAllLines(const std::string &path) {
  // The cap is 64 << 20 = 67,108,864 bytes, far above any file these tests write. A failed read
  // fails the test through the EXPECT_TRUE and gives no lines, so the caller compares against an
  // empty list instead of dereferencing an empty optional.
  const std::optional<std::string> bytes = fw::FolderItem(path).ReadBytes(size_t(64) << 20);
  EXPECT_TRUE(bytes);
  std::vector<std::string> lines;
  if (!bytes) return lines;
  fw::TextLines text(*bytes);
  while (!text.Eof()) lines.push_back(text.ReadLine());
  return lines;
}

// One case: a label for SCOPED_TRACE, the exact bytes put in the file, and the lines TextLines
// must give back.
struct LineCase {
  const char *what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TextLines, SplitsLinesAtEveryKindOfLineEnd) {
  // A line of 65535 bytes ahead of a CRLF, so the CRLF must still be taken as one line end when it
  // lies far into the file.
  const std::string longA(65535, 'a');
  const std::vector<LineCase> cases = {
      {"empty file", "", {}},
      {"no line end", "a", {"a"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"CRLF", "a\r\nb\r\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"empty lines", "a\n\nb\r\n\r\nc\r\rd", {"a", "", "b", "", "c", "", "d"}},
      {"only a line end", "\n", {""}},
      {"LF then CR", "a\n\r", {"a", ""}},
      {"CRLF after a long line", longA + "\r\nb", {longA, "b"}},
      {"byte-order mark", "\xEF\xBB\xBF#x y\n", {"#x y"}},
      {"UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x9C\x93\n",
       {"Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x9C\x93"}},
      // A line that is not UTF-8 is Windows-1252, as older editors write;
      // the next line, UTF-8 again, is read as such.
      {"Latin-1 and Windows-1252",
       "Caf\xE9 \x80\x93\x81 \xFF\xFE\nCaf\xC3\xA9\n",
       {"Caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C\xC2\x81 \xC3\xBF\xC3\xBE", "Caf\xC3\xA9"}},
      {"a character cut short is no UTF-8", "a\xE2\x82\n", {"a\xC3\xA2\xE2\x80\x9A"}},
      {"NUL bytes", "nul\0byte\n"s, {"nul\0byte"s}},
  };
  QTemporaryDir dir;
  // Every case rewrites the same t.txt in one folder, so each case reads only the bytes it wrote
  // itself.
  for (const LineCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.filePath("t.txt").toStdString();
    WriteFileBytes(path, c.bytes);
    EXPECT_EQ(ReadAllLines(path), c.lines);
  }
}

TEST(TextLines, HandsOutAnOverlongLineInBoundedPiecesWithoutSplittingCharacters) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("long.txt").toStdString();
  // The leading "a" puts every two-byte character at an odd offset (1, 3, 5, ...), so any cut at
  // an even length would land inside a character unless the reader steps back to a character's
  // start.
  std::string line = "a";
  while (line.size() < 2 * fw::kMaxTextLineBytes) line += "\xC3\xA9"; // é, two bytes each
  WriteFileBytes(path, line + "\nnext\n");
  const auto lines = ReadAllLines(path);
  // At least two pieces of the long line, then "next".
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  // Every line but the last is a piece of the long line: each must be within the limit and hold no
  // replacement bytes, which a cut through a character would leave.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), fw::kMaxTextLineBytes);
    EXPECT_EQ(lines[i].find("\xEF\xBF\xBD"), std::string::npos) << "piece " << i << " split a character";
    joined += lines[i];
  }
  // Joined back together the pieces must give the line exactly, so nothing is lost or doubled
  // where it was cut.
  EXPECT_EQ(joined, line);
  EXPECT_EQ(lines.back(), "next");
}

TEST(TextOutputStream, WritesUtf8LinesEndedByLineFeed) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("out.txt").toStdString();
  auto out = fw::FolderItem(path).CreateTextFile();
  ASSERT_TRUE(out);
  // Each WriteLine adds one LF, the empty line included, so three calls give three LFs.
  out->WriteLine("#Labels Gr\xC3\xBC\xC3\x9F"
                 "e,\xE2\x9C\x93");
  out->WriteLine("");
  out->WriteLine("last");
  EXPECT_TRUE(out->Close());
  EXPECT_EQ(ReadFileBytes(path), "#Labels Gr\xC3\xBC\xC3\x9F"
                                 "e,\xE2\x9C\x93\n\nlast\n");
  // The same bytes read back through TextLines give the three lines written, the empty one
  // included.
  EXPECT_EQ(ReadAllLines(path), (std::vector<std::string>{"#Labels Gr\xC3\xBC\xC3\x9F"
                                                          "e,\xE2\x9C\x93",
                                                          "", "last"}));
}

TEST(TextOutputStream, ReplacesTheOldFileOnlyWhenClosed) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("keep.txt").toStdString();
  WriteFileBytes(path, "old contents\n");
  {
    auto out = fw::FolderItem(path).CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("new contents");
    // The path still holds the old bytes while the stream is open, so the new text is being held
    // elsewhere until Close.
    EXPECT_EQ(ReadFileBytes(path), "old contents\n"); // not touched while writing
  }                                                   // dropped without Close, as when a save is cut short
  // With Close never called, the old file stays as it was.
  EXPECT_EQ(ReadFileBytes(path), "old contents\n");
  // Only keep.txt is listed, so the abandoned stream left no extra file in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"}) << "a temporary file was left behind";

  auto out = fw::FolderItem(path).CreateTextFile();
  ASSERT_TRUE(out);
  out->WriteLine("new contents");
  EXPECT_TRUE(out->Close());
  EXPECT_EQ(ReadFileBytes(path), "new contents\n");
}

// A preferences folder that takes no new file, holding a settings file
// that may be changed: ~/.config after chmod 555, pellowin.txt at 666.
// Every user may reach it.
class ReadOnlyFolder : public ::testing::Test {
protected:
  static constexpr const char *kOld = "#Labels old top,old bottom\n";

  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    // The temporary folder is opened to every user so that the ordinary user of AsUser can reach
    // prefs inside it.
    ASSERT_EQ(chmod(root.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_TRUE(QDir(root.path()).mkdir("prefs"));
    Change([&] {
      WriteFileBytes(file, kOld);
      ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    });
  }
  // Lets the folder be emptied again.
  void TearDown() override { chmod(folder.c_str(), 0755); }

  // Changes what the folder holds, which only its owner may.
  void Change(const std::function<void()> &change) {
    // The folder is opened only for the change and shut again after it, so each test runs against
    // a folder that takes no new file.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    change();
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  }

  // Runs work as an ordinary user, once the folder is seen to refuse that
  // user a new file.
  void AsUser(const std::function<void()> &work) {
    AsOrdinaryUser([&] {
      QFile probe(QString::fromStdString(folder + "/probe"));
      // A folder that accepts the probe would make every later check meaningless, so the test
      // stops here with that message.
      ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the folder takes new files: nothing is shown";
      work();
    });
  }

  QStringList Entries() const {
    return QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  }

  QTemporaryDir root;
  // root is declared first and so is built first; folder and file are computed from it, and moving
  // them above root would read a QTemporaryDir not yet made.
  const std::string folder = root.filePath("prefs").toStdString();
  const std::string file = folder + "/pellowin.txt";
};

TEST_F(ReadOnlyFolder, TheFileIsWrittenInPlace) {
  const struct {
    const char *what;
    std::vector<std::string> lines;
    std::string written;
  } cases[] = {
      {"longer than before",
       {"#Labels Spring Fair,Hall B", "#TopLabelColor Blue"},
       "#Labels Spring Fair,Hall B\n#TopLabelColor Blue\n"},
      {"shorter than before", {"#Labels a,b"}, "#Labels a,b\n"},
      {"empty", {}, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Set back to kOld as the owner before each case, so every case starts from the same 27 bytes.
    WriteFileBytes(file, kOld);
    AsUser([&] {
      auto out = fw::FolderItem(file).CreateTextFile();
      ASSERT_TRUE(out) << "no temporary file can be made beside it, but the file may be written";
      for (const std::string &line : c.lines) out->WriteLine(line);
      // Nothing reaches the file until Close, even when it is written in place.
      EXPECT_EQ(ReadFileBytes(file), kOld) << "not touched while writing";
      EXPECT_TRUE(out->Close());
    });
    // The file ends up holding exactly the new lines: the shorter case leaves none of kOld's tail,
    // and the empty case leaves 0 bytes.
    EXPECT_EQ(ReadFileBytes(file), c.written);
    EXPECT_EQ(Entries(), QStringList{"pellowin.txt"});
  }
}

TEST_F(ReadOnlyFolder, AnAbandonedOrFailedSaveLeavesTheFileWhole) {
  AsUser([&] {
    auto out = fw::FolderItem(file).CreateTextFile();
    ASSERT_TRUE(out);
    // The stream goes out of scope with the lambda without Close, so kOld must still be whole
    // afterwards.
    out->WriteLine("#Labels dropped,without Close");
  });
  EXPECT_EQ(ReadFileBytes(file), kOld);

  AsUser([&] {
    auto out = fw::FolderItem(file).CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("#Labels Spring Fair,Hall B and more than the disk takes");
    // A limit of 27 + 4 = 31 bytes, shorter than the line written. It is set after WriteLine, and
    // since the earlier tests show the file is only written at Close, Close is what runs into it
    // and must report failure.
    FileSizeLimit fullDisk(std::string(kOld).size() + 4);
    EXPECT_FALSE(out->Close());
  });
  EXPECT_EQ(ReadFileBytes(file), kOld);
}

// Writing in place is no way round rights the user lacks.
TEST_F(ReadOnlyFolder, NothingElseIsWritten) {
  // Read-only for everyone: CreateTextFile must refuse, even though writing in place needs no new
  // file.
  Change([&] { ASSERT_EQ(chmod(file.c_str(), 0444), 0); });
  AsUser([&] { EXPECT_FALSE(fw::FolderItem(file).CreateTextFile()) << "a read-only file"; });
  EXPECT_EQ(ReadFileBytes(file), kOld);

  Change([&] {
    ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));
    // A folder now stands where pellowin.txt was, under the same name.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(file)));
  });
  AsUser([&] { EXPECT_FALSE(fw::FolderItem(file).CreateTextFile()) << "a folder"; });
  // A new name in a folder that takes no new file gets no stream.
  AsUser([&] { EXPECT_FALSE(fw::FolderItem(folder + "/missing.txt").CreateTextFile()) << "a new file"; });
  EXPECT_EQ(Entries(), QStringList{"pellowin.txt"});
}

// Both readers of files, the settings' and the pictures', open only a
// regular file: a pipe would wait for a writer, a device may never end.
TEST(FolderItem, OnlyARegularFileIsRead) {
  QTemporaryDir dir;
  const auto path = [&](const char *name) { return dir.filePath(name).toStdString(); };
  ASSERT_TRUE(QDir(dir.path()).mkdir("adir"));
  WriteFileBytes(path("afile"), "x\n");
  ASSERT_EQ(mkfifo(path("afifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("afifo", path("to-fifo").c_str()), 0);
  // A missing path, a folder, a pipe, a link to that pipe, a name below a regular file, and a
  // device. If the pipe were opened for reading, the test would hang instead of failing.
  for (const std::string &refused : {path("missing"), path("adir"), path("afifo"), path("to-fifo"),
                                     path("afile") + "/x", std::string("/dev/zero")}) {
    SCOPED_TRACE(refused);
    // A 16-byte limit is enough here; every refusal must come from the kind of file, not from its
    // size.
    EXPECT_FALSE(fw::FolderItem(refused).ReadBytes(16));
    EXPECT_FALSE(fw::Picture::Open(refused));
  }
}

TEST(FolderItem, OpensAndCreatesOnlyWhatItCan) {
  QTemporaryDir dir;
  const fw::FolderItem folder(dir.path().toStdString());
  ASSERT_TRUE(QDir(dir.path()).mkdir("adir"));
  WriteFileBytes(dir.filePath("afile").toStdString(), "x\n");

  // Empty, dot, dot-dot and a slash are refused, so Child stays one level below the folder.
  for (const char *bad : {"", ".", "..", "a/b"}) EXPECT_FALSE(folder.Child(bad)) << bad;
  // The "s literal keeps the NUL in the string; a plain char pointer would end at it and test only
  // "a".
  EXPECT_FALSE(folder.Child("a\0b"s));
  // A child that does not exist yet is still given, since it may be a file about to be made.
  ASSERT_TRUE(folder.Child("missing"));
  EXPECT_EQ(folder.Child("missing")->NativePath(), dir.filePath("missing").toStdString());

  EXPECT_EQ(folder.Child("afile")->ReadBytes(16), "x\n");

  // A folder, a name below a regular file, and a name below a missing folder are all refused.
  EXPECT_FALSE(folder.Child("adir")->CreateTextFile());
  EXPECT_FALSE(folder.Child("afile")->Child("x")->CreateTextFile());
  EXPECT_FALSE(folder.Child("nofolder")->Child("x")->CreateTextFile());
}

// A save goes to a regular file only. Through a link it goes when the
// link leads to a regular file or to nothing yet, as a dotfile manager's
// links do; a link to a pipe or a folder (or "/dev/null", which a user
// links to keep a program from saving) is left as it is.
TEST(FolderItem, WritesThroughALinkOnlyToARegularFile) {
  QTemporaryDir dir;
  const auto path = [&](const char *name) { return dir.filePath(name).toStdString(); };
  WriteFileBytes(path("target"), "old\n");
  ASSERT_TRUE(QDir(dir.path()).mkdir("afolder"));
  ASSERT_EQ(mkfifo(path("afifo").c_str(), 0600), 0);
  const struct {
    const char *link, *to;
  } links[] = {{"to-file", "target"},    {"to-new", "new"},      {"to-fifo", "afifo"},
               {"to-folder", "afolder"}, {"to-link", "to-fifo"}, {"loop", "loop"}};
  for (const auto &l : links) ASSERT_EQ(symlink(l.to, path(l.link).c_str()), 0) << l.link;

  const auto save = [&](const char *name) {
    auto out = fw::FolderItem(path(name)).CreateTextFile();
    if (!out) return false;
    out->WriteLine(name);
    return out->Close();
  };
  EXPECT_TRUE(save("to-file"));
  EXPECT_EQ(ReadFileBytes(path("target")), "to-file\n");
  // The file the link leads to gets the new bytes, and the link itself is not replaced by a plain
  // file.
  EXPECT_TRUE(QFileInfo(dir.filePath("to-file")).isSymLink()) << "the link stays a link";
  EXPECT_TRUE(save("to-new"));
  EXPECT_EQ(ReadFileBytes(path("new")), "to-new\n");
  EXPECT_TRUE(QFileInfo(dir.filePath("to-new")).isSymLink());

  for (const char *refused : {"to-fifo", "to-folder", "to-link", "loop", "afifo"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(save(refused));
  }
  struct stat st {};
  ASSERT_EQ(stat(path("afifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
  EXPECT_TRUE(QFileInfo(dir.filePath("afolder")).isDir());
  // Ten entries: target, afolder, afifo, the six links, and new, which the to-new save made.
  // QDir::System is needed to list the pipe and the broken links.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 10)
      << "a temporary file was left behind";
}

TEST(FolderItem, ExistsUnlessNothingStandsThere) {
  QTemporaryDir dir;
  WriteFileBytes(dir.filePath("afile").toStdString(), "");
  ASSERT_EQ(symlink("nowhere", dir.filePath("dangling").toLocal8Bit().constData()), 0);
  EXPECT_TRUE(fw::FolderItem(dir.filePath("afile").toStdString()).Exists());
  EXPECT_TRUE(fw::FolderItem(dir.path().toStdString()).Exists());
  EXPECT_FALSE(fw::FolderItem(dir.filePath("missing").toStdString()).Exists());
  // A link whose target is missing counts as nothing standing there.
  EXPECT_FALSE(fw::FolderItem(dir.filePath("dangling").toStdString()).Exists()) << "a link to a file still to be made";
  EXPECT_FALSE(fw::FolderItem(dir.filePath("afile/below").toStdString()).Exists());
}

TEST(SpecialFolder, PreferencesAreTheXdgConfigFolderOrDotConfig) {
  QTemporaryDir dir;
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char *savedXdg = std::getenv("XDG_CONFIG_HOME");
  // The value is copied now, because a later setenv may leave the pointer from getenv no longer
  // valid.
  const std::string xdgBefore = savedXdg ? savedXdg : "";
  const std::string xdg = dir.filePath("xdg").toStdString();
  const std::string home = dir.filePath("home").toStdString();

  const std::string nested = xdg + "/deeper/config";
  setenv("XDG_CONFIG_HOME", nested.c_str(), 1);
  auto prefs = fw::SpecialFolder::Preferences();
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->NativePath(), nested);
  // Every folder made on the way is the user's alone, whatever the umask.
  for (const std::string &made : {xdg, xdg + "/deeper", nested}) {
    struct stat st {};
    ASSERT_EQ(stat(made.c_str(), &st), 0) << made << ": the folder is made when missing";
    // Only the permission bits are compared, and each folder must be 0700 whatever umask the test
    // runs under.
    EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
  }

  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  setenv("HOME", home.c_str(), 1);
  prefs = fw::SpecialFolder::Preferences();
  ASSERT_TRUE(prefs);
  // The relative value is set together with a new HOME, so the result can only come from HOME.
  EXPECT_EQ(prefs->NativePath(), home + "/.config") << "a relative XDG_CONFIG_HOME is ignored";

  // A service or a cron job may run without HOME: the password database
  // names the home folder then, never the top of the file system.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  const passwd *user = getpwuid(getuid());
  ASSERT_TRUE(user && user->pw_dir);
  EXPECT_EQ(fw::RealDesktop().PreferencesFolder(), std::string(user->pw_dir) + "/.config");
  // An empty HOME is treated like a missing one.
  setenv("HOME", "", 1);
  EXPECT_EQ(fw::RealDesktop().PreferencesFolder(), std::string(user->pw_dir) + "/.config");

  setenv("HOME", savedHome.c_str(), 1);
  if (savedXdg) setenv("XDG_CONFIG_HOME", xdgBefore.c_str(), 1);
}

TEST(OpenDialog, GivesTheChosenFileOrNoneWhenCancelled) {
  FakeDesktop desktop;
  // Two answers are queued: the first call gets the path, the second gets nullopt, as a Cancel
  // does.
  desktop.filesToOpen = {std::string("/tmp/picture.png"), std::nullopt};
  fw::OpenDialog dialog;
  // Constructor is called before ShowModal, as with the framework's other objects.
  dialog.Constructor();
  auto chosen = dialog.ShowModal();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->NativePath(), "/tmp/picture.png");
  EXPECT_FALSE(dialog.ShowModal());
  // Each ShowModal asks the desktop once, so two calls give a count of 2.
  EXPECT_EQ(desktop.openDialogs, 2);
}

} // namespace
