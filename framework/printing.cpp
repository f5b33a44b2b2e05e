#include "printing.h"

#include "dialogs.h"
#include "painter_graphics_native.h"
#include "qt_convert_native.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <utility>
#include <vector>

namespace fw {
namespace {

// The print-system options that Qt's print dialog leaves on its printer
// (Qt's private key for them).
constexpr auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Where a finished job goes: a CUPS queue, or else a PDF file.
struct Destination {
  QString queue;
  std::vector<std::pair<QByteArray, QByteArray>> options; // CUPS only
  QString file;
  QString title;
};

// Tells the user that the job went nowhere, naming where it was to go and
// the reason the print system or the file system gave.
void ReportNotPrinted(const Destination &to, const std::string &reason) {
  if (to.queue.isEmpty()) {
    RuntimeMsgBox("The print job could not be written to \"" + to.file.toStdString() + "\": " + reason);
  } else {
    RuntimeMsgBox("The printer \"" + to.queue.toStdString() + "\" did not take the print job: " + reason);
  }
}

// The same for a job that failed before it could be handed over.
void ReportNotSpooled(const Destination &to, const std::string &reason) {
  const std::string where =
      to.queue.isEmpty() ? "\"" + to.file.toStdString() + "\"" : "the printer \"" + to.queue.toStdString() + "\"";
  RuntimeMsgBox("The print job for " + where + " could not be spooled: " + reason);
}

// The options Qt's own CUPS print engine passes, except the copies: the
// program draws every copy itself, so the queue gets one. No page range
// either: the program prints every page it draws.
std::vector<std::pair<QByteArray, QByteArray>> CupsOptions(const QPrinter &chosen) {
  const QPageLayout layout = chosen.pageLayout();
  std::vector<std::pair<QByteArray, QByteArray>> options{{"media", layout.pageSize().key().toUtf8()}, {"copies", "1"}};
  const bool portrait = layout.orientation() == QPageLayout::Portrait;
  switch (chosen.duplex()) {
  case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
  case QPrinter::DuplexAuto:
    options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
    break;
  case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
  case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
  }
  if (!portrait) options.emplace_back("landscape", "");
  const QStringList fromDialog = chosen.printEngine()->property(kCupsOptionsKey).toStringList();
  for (qsizetype i = 0; i + 1 < fromDialog.size(); i += 2) {
    const QString &name = fromDialog[i];
    if (name == QLatin1String("copies") || name == QLatin1String("Collate") || name == QLatin1String("page-ranges"))
      continue;
    options.emplace_back(name.toUtf8(), fromDialog[i + 1].toUtf8());
  }
  return options;
}

// Hands the spooled PDF file to its destination; false, with the reason,
// when the destination does not take it.
bool Deliver(const QString &spool, const Destination &to, std::string *reason) {
  if (!to.queue.isEmpty()) {
    std::vector<cups_option_t> options;
    for (const auto &[name, value] : to.options)
      options.push_back({const_cast<char *>(name.constData()), const_cast<char *>(value.constData())});
    // A queue name may carry an instance ("queue/instance"); CUPS takes the
    // queue alone.
    const QByteArray queue = to.queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(spool).constData(),
                                   to.title.toUtf8().constData(), int(options.size()), options.data());
    if (job > 0) return true;
    *reason = cupsLastErrorString();
    return false;
  }
  QFile in(spool);
  QSaveFile out(to.file);
  // A file the user may write in a folder they may not still takes the job.
  out.setDirectWriteFallback(true);
  if (!in.open(QIODevice::ReadOnly)) {
    *reason = in.errorString().toStdString();
    return false;
  }
  if (!out.open(QIODevice::WriteOnly)) {
    *reason = out.errorString().toStdString();
    return false;
  }
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty() || out.write(chunk) != chunk.size()) break;
  }
  if (in.error() != QFileDevice::NoError) {
    *reason = in.errorString().toStdString();
    out.cancelWriting();
    return false;
  }
  if (!out.commit()) {
    *reason = out.errorString().toStdString();
    return false;
  }
  return true;
}

// A print job drawn into a PDF spool file of its own, handed to its
// destination when it ends. Qt's CUPS engine hands its file over without
// looking at the answer, so a refused job would vanish without a word.
class SpooledJob final : public PainterGraphics {
public:
  SpooledJob(std::shared_ptr<QPrinter> pdf, std::unique_ptr<QTemporaryFile> spool, Destination to, int copies)
      : PainterGraphics(
            pdf.get(), [device = pdf.get()] { return device->newPage(); }, pdf),
        spool_(std::move(spool)), to_(std::move(to)), copies_(copies < 1 ? 1 : copies) {}

  // The spool file goes with the job (QTemporaryFile removes it), whatever
  // became of the job.
  ~SpooledJob() override {
    End();
    if (!Began()) return; // no page: no job
    std::string reason;
    if (QFile(spool_->fileName()).size() == 0) {
      ReportNotSpooled(to_, "its pages could not be written to " + spool_->fileName().toStdString());
    } else if (!Deliver(spool_->fileName(), to_, &reason)) {
      ReportNotPrinted(to_, reason);
    }
  }

  int Copies() const override { return copies_; }

private:
  std::unique_ptr<QTemporaryFile> spool_;
  Destination to_;
  int copies_;
};

std::unique_ptr<Graphics> Spool(std::shared_ptr<QPrinter> pdf, Destination to, int copies) {
  auto spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/pellowin-print-XXXXXX.pdf"));
  if (!spool->open()) {
    ReportNotSpooled(to, spool->errorString().toStdString() + " (" + spool->fileTemplate().toStdString() + ")");
    return nullptr;
  }
  spool->close(); // the file stays until the object goes
  pdf->setOutputFileName(spool->fileName());
  return std::make_unique<SpooledJob>(std::move(pdf), std::move(spool), std::move(to), copies);
}

} // namespace

std::unique_ptr<Graphics> NewPrintJob(const QPrinter &chosen) {
  Destination to;
  to.title = chosen.docName();
  if (chosen.outputFormat() == QPrinter::PdfFormat) {
    to.file = chosen.outputFileName();
  } else {
    to.queue = chosen.printerName();
    to.options = CupsOptions(chosen);
  }
  // The pages are drawn as the dialog's printer would have drawn them.
  auto pdf = std::make_shared<QPrinter>(QPrinter::HighResolution);
  pdf->setOutputFormat(QPrinter::PdfFormat);
  pdf->setResolution(chosen.resolution());
  pdf->setFullPage(chosen.fullPage());
  pdf->setPageLayout(chosen.pageLayout());
  pdf->setColorMode(chosen.colorMode());
  pdf->setPageOrder(chosen.pageOrder());
  pdf->setDocName(chosen.docName());
  pdf->setCreator(chosen.creator());
  return Spool(std::move(pdf), std::move(to), chosen.copyCount());
}

std::unique_ptr<Graphics> NewPdfPrintJob(const std::string &path, PaperSize paper, int copies) {
  auto pdf = std::make_shared<QPrinter>(QPrinter::HighResolution);
  pdf->setOutputFormat(QPrinter::PdfFormat);
  pdf->setPageSize(QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4));
  pdf->setPageOrientation(QPageLayout::Portrait);
  Destination to;
  to.file = ToQt(path);
  return Spool(std::move(pdf), std::move(to), copies);
}

} // namespace fw
