#include "seams.h"

#include "dialogs.h"
#include "graphics.h"
#include "painter_graphics_native.h"
#include "qt_convert_native.h"
#include "questiondialog_native.h"
#include "runtime.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fw {
namespace {

// The window a dialog stands over. A window that has just closed can still
// be reported active, and its widget may be deleted while the dialog is up,
// taking the dialog with it: a dialog stands over visible windows only.
QWidget *DialogParent() {
  QWidget *active = QApplication::activeWindow();
  return active && active->isVisible() ? active : nullptr;
}

// The user's home folder: $HOME, or when that is unset or empty (a service,
// a cron job) the one the password database names. Empty when the database
// names none either: the settings must not land at the top of the file
// system instead.
std::string HomeFolder() {
  const char *home = std::getenv("HOME");
  if (home && *home) return home;
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd *found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
  const std::string dir = found->pw_dir;
  return !dir.empty() && dir.front() == '/' ? dir : std::string();
}

// The program prints every page it draws, so the dialog offers no page
// range. Told so, Qt's dialog still shows its range for CUPS printers and
// hands it to CUPS alone, while a PDF file gets every page; the range's
// controls are hidden instead. The page set (odd or even pages) stays: the
// dialog offers it only where the print system applies it.
void OfferNoPageRange(QPrintDialog &dialog) {
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  for (const char *name : {"printRange", "from", "to", "pagesRadioButton", "pagesLineEdit"}) {
    if (auto *control = dialog.findChild<QWidget *>(QLatin1String(name))) control->hide();
  }
  // The "to" between the two page numbers.
  if (auto *range = dialog.findChild<QWidget *>(QStringLiteral("gbPrintRange")))
    if (auto *to = range->findChild<QLabel *>(QStringLiteral("label_3"))) to->hide();
}

// Nobody is there to answer (the run ends by a signal, or the display has
// gone): every dialog answers at once, as if cancelled.
class QtDesktop : public Desktop {
public:
  void MessageBox(const std::string &text) override {
    if (!RuntimeCanAskUser()) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName().toLower()), text.c_str());
      return;
    }
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString(), QMessageBox::Ok,
                    DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(text));
    box.exec();
  }

  int ShowMessageDialog(const MessageDialogSpec &request) override {
    if (!RuntimeCanAskUser())
      return request.CancelButton.Visible ? MessageDialogSpec::kCancel : MessageDialogSpec::kAction;
    return ExecQuestionDialog(request, DialogParent());
  }

  std::optional<std::string> ChooseFileToOpen() override {
    if (!RuntimeCanAskUser()) return std::nullopt;
    const QString path = QFileDialog::getOpenFileName(DialogParent());
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
  }

  std::unique_ptr<Graphics> OpenPrinterDialog() override {
    // The dialog chooses the printer (or a PDF file), the paper and the
    // copies; the job then draws into a spool file of its own and hands it
    // over itself, so that a job the print system refuses is reported.
    if (!RuntimeCanAskUser()) return nullptr;
    QPrinter chosen(QPrinter::HighResolution);
    QPrintDialog dialog(&chosen, DialogParent());
    OfferNoPageRange(dialog);
    // Copies are drawn as sheets of their own, so their order is the
    // program's: nothing to collate.
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return NewPrintJob(chosen);
  }

  void ShowURL(const std::string &url) override {
    if (url.empty()) return;
    QDesktopServices::openUrl(QUrl(ToQt(url)));
  }

  void Beep() override { QApplication::beep(); }

  std::string PreferencesFolder() override {
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg))) return xdg;
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return home + (home.back() == '/' ? ".config" : "/.config");
  }
};

Desktop *g_override = nullptr;

} // namespace

Desktop &RealDesktop() {
  static QtDesktop real;
  return real;
}

Desktop &CurrentDesktop() { return g_override ? *g_override : RealDesktop(); }

void SetDesktop(Desktop *desktop) { g_override = desktop; }

} // namespace fw
