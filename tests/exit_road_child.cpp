// The whole program, run from its process entry to the process exit, that
// leaves by one road: the exit-road test starts it in a child process, so
// what happens after the run (the static destructors once Qt has gone) is
// part of what the test sees. The first argument names the road, the
// others the windows to open before taking it:
//   exit_road_child ROAD [help] [about] [check] [MODAL]
// ROAD: close-box, file-quit, ctrl-q, help-quit, or a signal the program
// gets from outside: sigterm, sighup, sigint, or sigterm-twice (a second
// one straight after the first). MODAL, at most one, is what the signal
// finds waiting for an answer: file-dialog ("Get Image"), print-dialog
// ("Test"), update (a check whose server never answers), update-error
// (the check's message box over the update window), update-question (the
// upgrade question over it); or print-run, a batch
// of 100 sheets under way (the print dialog answered with a PDF file
// beside the settings).
// The settings go where the real desktop puts them (XDG_CONFIG_HOME).
#include "app/startup.h"
#include "state/menubars.h"

#include "cards/window1.h"
#include "help/helpwindow.h"
#include "help/selftest.h"
#include "help/updatewindow.h"

#include "framework/application.h"
#include "framework/printing.h"
#include "framework/seams.h"
#include "framework/window_native.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "version.h"

namespace {

std::string g_road;
std::vector<std::string> g_windows;

[[noreturn]] void Fail(const std::string &why) {
  std::fprintf(stderr, "exit_road_child: %s\n", why.c_str());
  std::_Exit(3);
}

void Choose(const char *item) {
  auto found = MenuBar1::Instance()->_Lookup(item);
  if (!found) Fail(std::string("no menu item ") + item);
  found->Trigger();
}

QWidget *MainWidget() {
  auto main = fw::RuntimeGetImplicitWindow(Window1::kClassName);
  if (!main) Fail("the main window is not open");
  return main->native().widget;
}

const std::map<std::string, int> kSignals = {
    {"sigterm", SIGTERM}, {"sighup", SIGHUP}, {"sigint", SIGINT}, {"sigterm-twice", SIGTERM}};

void SendSignal() {
  const int sig = kSignals.at(g_road);
  kill(getpid(), sig);
  if (g_road == "sigterm-twice") kill(getpid(), sig);
}

// The real desktop, but for a print dialog that answers at once with a
// PDF job.
class PrintToPdfDesktop : public fw::Desktop {
public:
  void MessageBox(const std::string &text) override { fw::RealDesktop().MessageBox(text); }
  int ShowMessageDialog(const fw::MessageDialogSpec &r) override { return fw::RealDesktop().ShowMessageDialog(r); }
  std::optional<std::string> ChooseFileToOpen() override { return fw::RealDesktop().ChooseFileToOpen(); }
  std::unique_ptr<fw::Graphics> OpenPrinterDialog() override {
    return fw::NewPdfPrintJob(PreferencesFolder() + "/batch.pdf", fw::PaperSize::Letter);
  }
  void ShowURL(const std::string &url) override { fw::RealDesktop().ShowURL(url); }
  void Beep() override { fw::RealDesktop().Beep(); }
  std::string PreferencesFolder() override { return fw::RealDesktop().PreferencesFolder(); }
};

// Whether what the modal option opens is up and waiting for an answer.
bool ModalIsUp(const std::string &modal) {
  if (modal == "print-run") return fw::BusyScope::Active();
  QWidget *dialog = QApplication::activeModalWidget();
  if (modal == "file-dialog") return qobject_cast<QFileDialog *>(dialog);
  if (modal == "print-dialog") return qobject_cast<QPrintDialog *>(dialog);
  if (modal == "update-error") return qobject_cast<QMessageBox *>(dialog);
  if (modal == "update-question") return dialog && dialog->windowTitle() == "New version available!";
  auto update = fw::RuntimeGetImplicitWindow(updateWindow::kClassName);
  QWidget *widget = update ? update->native().widget.data() : nullptr;
  return widget && widget->isVisible() && widget->isModal();
}

// Starts what the modal option names; it returns only once answered.
void OpenModal(const std::string &modal) {
  if (modal == "file-dialog") {
    Window1::Instance()->MyGetJPG()->Push();
  } else if (modal == "print-dialog") {
    Window1::Instance()->TakeTestDrive()->Push();
  } else if (modal == "print-run") {
    static PrintToPdfDesktop pdf;
    fw::SetDesktop(&pdf);
    Choose("UntitledItem4"); // 100 Sheets
    Choose("FilePrintBatch");
  } else {
    // A server that takes the connection and never answers keeps the check
    // under way; one that names a newer version gives the upgrade question;
    // a port no longer listened on refuses the connection, which gives the
    // check's error message.
    auto *server = new QTcpServer(QCoreApplication::instance());
    if (!server->listen(QHostAddress::LocalHost)) Fail("no local server");
    QObject::connect(server, &QTcpServer::newConnection, [server, modal] {
      QTcpSocket *peer = server->nextPendingConnection();
      if (modal == "update-question") {
        QObject::connect(peer, &QTcpSocket::readyRead, [peer] {
          const QByteArray body = "<CurrentVersion>99.0.0</CurrentVersion>";
          peer->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
          peer->disconnectFromHost();
        });
      }
    });
    const quint16 port = server->serverPort();
    if (modal == "update-error") server->close();
    SetUpdateHost("127.0.0.1:" + std::to_string(port));
    Choose("CheckforUpdateCheckNow");
    fw::NotNil(selfTest::Instance())->PushButton1()->Push();
  }
}

void TakeRoad() {
  std::string modal;
  size_t windows = 0;
  for (const std::string &w : g_windows) {
    if (w == "help") Choose("HelpShow");
    else if (w == "about") Choose("HelpAbout");
    else if (w == "check") Choose("CheckforUpdateCheckNow");
    else if (w == "file-dialog" || w == "print-dialog" || w == "print-run" || w == "update" || w == "update-error" ||
             w == "update-question")
      modal = w;
    else Fail("unknown window " + w);
    if (modal.empty()) ++windows;
  }
  if (fw::LiveWindows().size() != 1 + windows) Fail("a window did not open");
  // Every road ends the event loop; should one not, the run would hang.
  QTimer::singleShot(20000, [] { Fail("the program did not quit"); });

  if (kSignals.count(g_road)) {
    if (modal.empty()) {
      SendSignal();
      return;
    }
    // The signal comes once the modal part waits in its own loop.
    auto *poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [poll, modal] {
      if (!ModalIsUp(modal)) return;
      poll->stop();
      SendSignal();
    });
    poll->start(10);
    OpenModal(modal);
    return;
  }
  if (!modal.empty()) Fail("a modal part is for the signal roads");

  if (g_road == "close-box") {
    // The window system's close request: QWindow::close hands the platform
    // window a close event, as a click on the frame's close box does.
    QWindow *frame = MainWidget()->windowHandle();
    if (!frame) Fail("the main window has no native window");
    frame->close();
  } else if (g_road == "file-quit") {
    Choose("FileQuit");
  } else if (g_road == "ctrl-q") {
    QWidget *widget = MainWidget();
    widget->activateWindow();
    if (!QTest::qWaitForWindowActive(widget)) Fail("the main window did not become active");
    QTest::keyClick(widget->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  } else if (g_road == "help-quit") {
    auto help = std::dynamic_pointer_cast<Help>(fw::RuntimeGetImplicitWindow(Help::kClassName));
    if (!help) Fail("the help window is not open");
    help->FileQuit()->Trigger();
  } else {
    Fail("unknown road " + g_road);
  }
}

void OnStartupStep(const char *step) {
  if (std::string(step) == "RuntimeRun") QTimer::singleShot(0, &TakeRoad);
}

} // namespace

int main(int argc, char **argv, char **envp) {
  if (argc < 2) Fail("usage: exit_road_child ROAD [WINDOW...]");
  g_road = argv[1];
  g_windows.assign(argv + 2, argv + argc);
  fw::SetBundleInfo(PELLOWIN_BUNDLE_INFO);
  SetStartupObserver(&OnStartupStep);
  ProcessEntry(argc, argv, envp);
}
