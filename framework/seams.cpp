#include "seams.h"

#include "dialogs.h"
#include "graphics.h"
#include "painter_graphics_native.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <cstdlib>

namespace fw {
namespace {

QString ToQt(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QMessageBox::Icon IconFor(int icon) {
  switch (icon) {
  case MessageDialogSpec::kIconNote: return QMessageBox::Information;
  case MessageDialogSpec::kIconCaution: return QMessageBox::Warning;
  case MessageDialogSpec::kIconStop: return QMessageBox::Critical;
  case MessageDialogSpec::kIconQuestion: return QMessageBox::Question;
  default: return QMessageBox::NoIcon;
  }
}

// The explanation may come from a server: it must show as the characters it
// is, never as markup. QMessageBox guesses the format of its informative
// text, so the label is told outright.
void SetPlainInformativeText(QMessageBox &box, const QString &text) {
  box.setInformativeText(text);
  if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
  } else {
    box.setInformativeText(Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
  }
}

// The window a dialog stands over. A window that has just closed can still
// be reported active, and its widget may be deleted while the dialog is up,
// taking the dialog with it: a dialog stands over visible windows only.
QWidget *DialogParent() {
  QWidget *active = QApplication::activeWindow();
  return active && active->isVisible() ? active : nullptr;
}

class QtDesktop : public Desktop {
public:
  void MessageBox(const std::string &text) override {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString(), QMessageBox::Ok,
                    DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(text));
    box.exec();
  }

  int ShowMessageDialog(const MessageDialogSpec &request) override {
    QMessageBox box(DialogParent());
    box.setWindowTitle(request.Title.empty() ? QCoreApplication::applicationName() : ToQt(request.Title));
    box.setIcon(IconFor(request.Icon));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(request.Message));
    if (!request.Explanation.empty()) SetPlainInformativeText(box, ToQt(request.Explanation));
    auto add = [&box](const MessageDialogButton &b, QMessageBox::ButtonRole role) -> QPushButton * {
      return b.Visible ? box.addButton(ToQt(b.Caption), role) : nullptr;
    };
    QPushButton *action = add(request.ActionButton, QMessageBox::AcceptRole);
    QPushButton *alternate = add(request.AlternateActionButton, QMessageBox::ActionRole);
    QPushButton *cancel = add(request.CancelButton, QMessageBox::RejectRole);
    if (action) box.setDefaultButton(action);
    if (cancel) box.setEscapeButton(cancel);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == alternate) return MessageDialogSpec::kAlternate;
    if (clicked && clicked == action) return MessageDialogSpec::kAction;
    // Escape or the close box: the cancel button's answer where there is one.
    return cancel ? MessageDialogSpec::kCancel : MessageDialogSpec::kAction;
  }

  std::optional<std::string> ChooseFileToOpen() override {
    const QString path = QFileDialog::getOpenFileName(DialogParent());
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
  }

  std::unique_ptr<Graphics> OpenPrinterDialog() override {
    // The dialog chooses the printer (or a PDF file), the paper and the
    // copies; the job keeps its printer alive until it ends. The program
    // prints every page it draws, so the dialog offers no page range.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), DialogParent());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return NewPrinterGraphics(std::move(printer));
  }

  void ShowURL(const std::string &url) override {
    if (url.empty()) return;
    QDesktopServices::openUrl(QUrl(ToQt(url)));
  }

  void Beep() override { QApplication::beep(); }

  std::string PreferencesFolder() override {
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg))) return xdg;
    return (QDir::homePath() + QStringLiteral("/.config")).toStdString();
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
