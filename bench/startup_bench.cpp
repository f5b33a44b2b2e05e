// Start-up: from process start to the control panel shown and painted,
// against a bare Qt Widgets program showing an empty window of the same
// size under the same six menus. Each run is a fresh process; the driver
// times it from spawn until the child reports its first paint, then reads
// the child's peak resident memory after a short idle.
//
//   startup_bench [runs]      (default 21; uses $QT_QPA_PLATFORM, else offscreen)

#include "app/startup.h"
#include "cards/window1.h"
#include "framework/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long PeakRssKiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// Reports the first paint of a top-level window titled "Pellowin", idles a
// moment, reports the peak memory and quits.
class FirstPaint : public QObject {
public:
  explicit FirstPaint(std::function<void()> quit) : quit_(std::move(quit)) {}
  bool eventFilter(QObject *o, QEvent *e) override {
    if (!done_ && e->type() == QEvent::Paint) {
      auto *w = qobject_cast<QWidget *>(o);
      if (w && w->window()->windowTitle() == QLatin1String("Pellowin")) {
        done_ = true;
        std::printf("painted\n");
        std::fflush(stdout);
        QTimer::singleShot(500, [this] {
          std::printf("rss %ld\n", PeakRssKiB());
          std::fflush(stdout);
          quit_();
        });
      }
    }
    return false;
  }

private:
  std::function<void()> quit_;
  bool done_ = false;
};

int RunPellowin(int argc, char **argv) {
  QApplication app(argc, argv);
  FirstPaint probe([] { Window1::Instance()->Close(); });
  app.installEventFilter(&probe);
  fw::SetBundleInfo({1, 1, 0, "1.1.0", "1.1.0"});
  return RunProgram(argc, argv, nullptr);
}

int RunBare(int argc, char **argv) {
  QApplication app(argc, argv);
  FirstPaint probe([] { QCoreApplication::quit(); });
  app.installEventFilter(&probe);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Pellowin"));
  const char *menus[][10] = {
      {"&File", "Print Batch", "Print Help...", "-", "&Quit"},
      {"&Edit", "&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"},
      {"Print Batch Size", "1 Sheet", "5 Sheets", "10 Sheets", "20 Sheets", "50 Sheets", "100 Sheets"},
      {"Print Format", "US Letter", "A4"},
      {"Check for Update", "Check Now"},
      {"Help ", "Show", "About..."},
  };
  for (auto &menu : menus) {
    QMenu *m = window.menuBar()->addMenu(QString::fromUtf8(menu[0]));
    for (int i = 1; i < 10 && menu[i]; ++i) {
      if (QByteArray(menu[i]) == "-") m->addSeparator();
      else m->addAction(QString::fromUtf8(menu[i]));
    }
  }
  auto *client = new QWidget;
  client->setFixedSize(434, 195);
  window.setCentralWidget(client);
  window.setFixedSize(window.sizeHint());
  window.show();
  return app.exec();
}

struct Sample {
  double ms;
  long rssKiB;
};

Sample Spawn(const QString &self, const QString &mode) {
  QProcess child;
  QElapsedTimer clock;
  clock.start();
  child.start(self, {mode});
  double painted = -1;
  long rss = -1;
  while (child.waitForReadyRead(30000) || child.canReadLine()) {
    while (child.canReadLine()) {
      const QByteArray line = child.readLine().trimmed();
      if (line == "painted") painted = clock.nsecsElapsed() / 1e6;
      if (line.startsWith("rss ")) rss = line.mid(4).toLong();
    }
    if (rss >= 0) break;
  }
  child.waitForFinished(30000);
  return {painted, rss};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 1 && QByteArray(argv[1]) == "--pellowin") return RunPellowin(1, argv);
  if (argc > 1 && QByteArray(argv[1]) == "--bare") return RunBare(1, argv);

  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const QString self = QString::fromLocal8Bit(argv[0]);
  std::vector<double> pellowin, bare, ratios;
  std::vector<double> rssPellowin, rssBare;
  for (int i = 0; i < runs; ++i) {
    // Alternate, so drift in the machine's load hits both alike.
    const Sample p = Spawn(self, QStringLiteral("--pellowin"));
    const Sample b = Spawn(self, QStringLiteral("--bare"));
    if (p.ms < 0 || b.ms < 0) {
      std::fprintf(stderr, "a child never painted\n");
      return 1;
    }
    pellowin.push_back(p.ms);
    bare.push_back(b.ms);
    ratios.push_back(p.ms / b.ms);
    rssPellowin.push_back(double(p.rssKiB));
    rssBare.push_back(double(b.rssKiB));
  }
  std::printf("platform: %s, runs: %d\n", std::getenv("QT_QPA_PLATFORM"), runs);
  std::printf("start to first paint, median: pellowin %.1f ms, bare Qt %.1f ms\n", Median(pellowin), Median(bare));
  std::printf("median ratio pellowin/bare: %.3f (goal <= 1.3)\n", Median(ratios));
  std::printf("peak resident memory when idle, median: pellowin %.1f MiB, bare Qt %.1f MiB\n",
              Median(rssPellowin) / 1024, Median(rssBare) / 1024);
  return 0;
}
