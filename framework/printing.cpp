#include "printing.h"

#include "painter_graphics_native.h"
#include "qt_convert_native.h"

#include <QPageSize>
#include <QPrinter>

namespace fw {

std::unique_ptr<Graphics> NewPrinterGraphics(std::shared_ptr<QPrinter> printer) {
  QPrinter *device = printer.get();
  return std::make_unique<PainterGraphics>(
      device, [device] { return device->newPage(); }, std::move(printer));
}

std::unique_ptr<Graphics> NewPdfPrintJob(const std::string &path, PaperSize paper) {
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(ToQt(path));
  printer->setPageSize(QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  return NewPrinterGraphics(std::move(printer));
}

} // namespace fw
