// The question dialog with a long explanation, as the update check shows
// it: how long it takes to come up, and the memory it needs at its peak.
//
//   question_dialog_bench
//
// Each text is shown in a child process of its own, so each peak is its
// own and not the largest so far.

#include "upgrade_question.h"

#include "framework/dialogs.h"
#include "framework/seams.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int ShowOnce(int argc, char **argv, const char *name, size_t bytes, bool lineEnds) {
  QApplication app(argc, argv);
  const fw::MessageDialogSpec request = UpgradeQuestion("Version 2.0.0 is now available.", LongText(bytes, lineEnds));
  const long before = PeakKilobytes();

  QElapsedTimer timer;
  double upMs = -1;
  int height = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Shown and painted once, as a person would first see it.
    dialog->grab();
    upMs = double(timer.nsecsElapsed()) / 1e6;
    height = dialog->frameGeometry().height();
    dialog->reject();
  });
  poll.start(0);
  timer.start();
  fw::RealDesktop().ShowMessageDialog(request);
  std::printf("%-18s %8zu bytes: up and painted in %6.0f ms, frame %4d px tall; peak before %3ld MB, "
              "peak with it %3ld MB\n",
              name, bytes, upMs, height, before / 1024, PeakKilobytes() / 1024);
  std::fflush(stdout);
  return upMs < 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const struct {
    const char *name;
    size_t bytes;
    bool lineEnds;
  } cases[] = {
      {"lines", 30 * 1000, true},
      {"lines", size_t(1) << 20, true},
      {"one paragraph", 30 * 1000, false},
      {"one paragraph", size_t(1) << 20, false},
  };
  int failures = 0;
  for (const auto &c : cases) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) _exit(ShowOnce(argc, argv, c.name, c.bytes, c.lineEnds));
    int status = 0;
    waitpid(child, &status, 0);
    failures += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  return failures == 0 ? 0 : 1;
}
