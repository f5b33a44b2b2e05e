// Files, text streams, the preferences folder and the open-file dialog, on
// real files in a temporary folder.
#include "fake_desktop.h"
#include "test_files.h"

#include "framework/files.h"
#include "framework/graphics.h"
#include "framework/opendialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace std::string_literals;

namespace {

std::vector<std::string> ReadAllLines(const std::string &path) {
  auto stream = fw::FolderItem(path).OpenAsTextFile();
  EXPECT_TRUE(stream);
  std::vector<std::string> lines;
  if (!stream) return lines;
  while (!stream->Eof()) lines.push_back(stream->ReadLine());
  stream->Close();
  return lines;
}

struct LineCase {
  const char *what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TextInputStream, SplitsLinesAtEveryKindOfLineEnd) {
  const std::string longA(65535, 'a'); // puts a "\r\n" across the first read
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
      {"CRLF across reads", longA + "\r\nb", {longA, "b"}},
      {"byte-order mark", "\xEF\xBB\xBF#x y\n", {"#x y"}},
      {"UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x9C\x93\n",
       {"Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x9C\x93"}},
      {"not UTF-8", "bad \xFF\xFE end\n", {"bad \xEF\xBF\xBD\xEF\xBF\xBD end"}},
      {"NUL bytes", "nul\0byte\n"s, {"nul\0byte"s}},
  };
  QTemporaryDir dir;
  for (const LineCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.filePath("t.txt").toStdString();
    WriteFileBytes(path, c.bytes);
    EXPECT_EQ(ReadAllLines(path), c.lines);
  }
}

TEST(TextInputStream, HandsOutAnOverlongLineInBoundedPiecesWithoutSplittingCharacters) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("long.txt").toStdString();
  std::string line = "a";
  for (int i = 0; i < 100000; ++i) line += "\xC3\xA9"; // é, two bytes each
  WriteFileBytes(path, line + "\nnext\n");
  const auto lines = ReadAllLines(path);
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_LE(int64_t(lines[i].size()), fw::TextInputStream::kMaxLineBytes);
    EXPECT_EQ(lines[i].find("\xEF\xBF\xBD"), std::string::npos) << "piece " << i << " split a character";
    joined += lines[i];
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(lines.back(), "next");
}

TEST(TextOutputStream, WritesUtf8LinesEndedByLineFeed) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("out.txt").toStdString();
  auto out = fw::FolderItem(path).CreateTextFile();
  ASSERT_TRUE(out);
  out->WriteLine("#Labels Gr\xC3\xBC\xC3\x9F"
                 "e,\xE2\x9C\x93");
  out->WriteLine("");
  out->WriteLine("last");
  EXPECT_TRUE(out->Close());
  EXPECT_EQ(ReadFileBytes(path), "#Labels Gr\xC3\xBC\xC3\x9F"
                                 "e,\xE2\x9C\x93\n\nlast\n");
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
    EXPECT_EQ(ReadFileBytes(path), "old contents\n"); // not touched while writing
  }                                                   // dropped without Close, as when a save is cut short
  EXPECT_EQ(ReadFileBytes(path), "old contents\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"}) << "a temporary file was left behind";

  auto out = fw::FolderItem(path).CreateTextFile();
  ASSERT_TRUE(out);
  out->WriteLine("new contents");
  EXPECT_TRUE(out->Close());
  EXPECT_EQ(ReadFileBytes(path), "new contents\n");
}

// Permission bits bind an ordinary user only; root passes them all. So as
// root the work runs on a thread of its own that gives up root. On Linux
// each thread has its own credentials when the system calls are made
// directly (the C library's setuid would change every thread), and they
// end with the thread.
void AsOrdinaryUser(const std::function<void()> &work) {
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

// A preferences folder that takes no new file, holding a settings file
// that may be changed: ~/.config after chmod 555, pellowin.txt at 666.
// Every user may reach it.
class ReadOnlyFolder : public ::testing::Test {
protected:
  static constexpr const char *kOld = "#Labels old top,old bottom\n";

  void SetUp() override {
    ASSERT_TRUE(root.isValid());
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
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    change();
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  }

  // Runs work as an ordinary user, once the folder is seen to refuse that
  // user a new file.
  void AsUser(const std::function<void()> &work) {
    AsOrdinaryUser([&] {
      QFile probe(QString::fromStdString(folder + "/probe"));
      ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the folder takes new files: nothing is shown";
      work();
    });
  }

  QStringList Entries() const {
    return QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  }

  QTemporaryDir root;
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
    WriteFileBytes(file, kOld);
    AsUser([&] {
      auto out = fw::FolderItem(file).CreateTextFile();
      ASSERT_TRUE(out) << "no temporary file can be made beside it, but the file may be written";
      for (const std::string &line : c.lines) out->WriteLine(line);
      EXPECT_EQ(ReadFileBytes(file), kOld) << "not touched while writing";
      EXPECT_TRUE(out->Close());
    });
    EXPECT_EQ(ReadFileBytes(file), c.written);
    EXPECT_EQ(Entries(), QStringList{"pellowin.txt"});
  }
}

TEST_F(ReadOnlyFolder, AnAbandonedOrFailedSaveLeavesTheFileWhole) {
  AsUser([&] {
    auto out = fw::FolderItem(file).CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("#Labels dropped,without Close");
  });
  EXPECT_EQ(ReadFileBytes(file), kOld);

  AsUser([&] {
    auto out = fw::FolderItem(file).CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("#Labels Spring Fair,Hall B and more than the disk takes");
    FileSizeLimit fullDisk(std::string(kOld).size() + 4);
    EXPECT_FALSE(out->Close());
  });
  EXPECT_EQ(ReadFileBytes(file), kOld);
}

// Writing in place is no way round rights the user lacks.
TEST_F(ReadOnlyFolder, NothingElseIsWritten) {
  Change([&] { ASSERT_EQ(chmod(file.c_str(), 0444), 0); });
  AsUser([&] { EXPECT_FALSE(fw::FolderItem(file).CreateTextFile()) << "a read-only file"; });
  EXPECT_EQ(ReadFileBytes(file), kOld);

  Change([&] {
    ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(file)));
  });
  AsUser([&] { EXPECT_FALSE(fw::FolderItem(file).CreateTextFile()) << "a folder"; });
  AsUser([&] { EXPECT_FALSE(fw::FolderItem(folder + "/missing.txt").CreateTextFile()) << "a new file"; });
  EXPECT_EQ(Entries(), QStringList{"pellowin.txt"});
}

TEST(FolderItem, OpensAndCreatesOnlyWhatItCan) {
  QTemporaryDir dir;
  const fw::FolderItem folder(dir.path().toStdString());
  ASSERT_TRUE(QDir(dir.path()).mkdir("adir"));
  WriteFileBytes(dir.filePath("afile").toStdString(), "x\n");
  const std::string fifo = dir.filePath("afifo").toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  for (const char *bad : {"", ".", "..", "a/b"}) EXPECT_FALSE(folder.Child(bad)) << bad;
  EXPECT_FALSE(folder.Child("a\0b"s));
  ASSERT_TRUE(folder.Child("missing"));
  EXPECT_EQ(folder.Child("missing")->NativePath(), dir.filePath("missing").toStdString());

  EXPECT_FALSE(folder.Child("missing")->OpenAsTextFile());
  EXPECT_FALSE(folder.Child("adir")->OpenAsTextFile());
  EXPECT_FALSE(folder.Child("afifo")->OpenAsTextFile()); // would wait for a writer
  EXPECT_FALSE(folder.Child("afile")->Child("x")->OpenAsTextFile());
  EXPECT_TRUE(folder.Child("afile")->OpenAsTextFile());

  EXPECT_FALSE(folder.Child("adir")->CreateTextFile());
  EXPECT_FALSE(folder.Child("afile")->Child("x")->CreateTextFile());
  EXPECT_FALSE(folder.Child("nofolder")->Child("x")->CreateTextFile());
}

TEST(SpecialFolder, PreferencesAreTheXdgConfigFolderOrDotConfig) {
  QTemporaryDir dir;
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char *savedXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string xdgBefore = savedXdg ? savedXdg : "";
  const std::string xdg = dir.filePath("xdg").toStdString();
  const std::string home = dir.filePath("home").toStdString();

  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  auto prefs = fw::SpecialFolder::Preferences();
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->NativePath(), xdg);
  EXPECT_TRUE(QDir(QString::fromStdString(xdg)).exists()) << "the folder is made when missing";

  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", home.c_str(), 1);
  prefs = fw::SpecialFolder::Preferences();
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->NativePath(), home + "/.config");

  setenv("HOME", savedHome.c_str(), 1);
  if (savedXdg) setenv("XDG_CONFIG_HOME", xdgBefore.c_str(), 1);
}

TEST(OpenDialog, GivesTheChosenFileOrNoneWhenCancelled) {
  FakeDesktop desktop;
  desktop.filesToOpen = {std::string("/tmp/picture.png"), std::nullopt};
  fw::OpenDialog dialog;
  dialog.Constructor();
  auto chosen = dialog.ShowModal();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->NativePath(), "/tmp/picture.png");
  EXPECT_FALSE(dialog.ShowModal());
  EXPECT_EQ(desktop.openDialogs, 2);
}

} // namespace
