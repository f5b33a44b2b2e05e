#pragma once
// Graphics drawn with QPainter on any Qt paint device: a picture or the
// pages of a print job. Only framework sources see this.

#include "graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

class QPaintDevice;
class QPrinter;

namespace fw {

class PainterGraphics : public Graphics {
public:
  // Draws on device; nextPage, when given, ends the page and starts the
  // next one (a printer's newPage). `owner` keeps the device alive.
  // Painting begins with the first drawing: a print job on which nothing
  // is ever drawn sends no page to the printer.
  PainterGraphics(QPaintDevice *device, std::function<bool()> nextPage = {}, std::shared_ptr<void> owner = nullptr);
  ~PainterGraphics() override;

  void SetTextFont(const std::string &font) override;
  std::string TextFont() const override { return font_; }
  void SetTextSize(double points) override;
  double TextSize() const override { return size_; }
  void SetBold(bool bold) override;
  bool Bold() const override { return bold_; }
  void SetForeColor(Color color) override;
  Color ForeColor() const override { return color_; }

  void DrawString(const std::string &text, double x, double y, double wrapWidth, bool condense) override;
  double TextWidth(const std::string &text) const override;
  void DrawRect(double x, double y, double width, double height) override;
  void DrawPicture(const Picture *picture, double x, double y, double width, double height, double sourceX,
                   double sourceY, double sourceWidth, double sourceHeight) override;
  void NextPage() override;

  double Width() const override;
  double Height() const override;

  // Ends the painting now; the device can be used after this. For a print
  // job this is the end of the job.
  void End();
  // Whether drawing has begun on the device, so that a print job knows
  // whether it has pages to hand over.
  bool Began() const { return begun_; }

  // The QFont that stands for a font name of the program at a size in
  // points; "Helvetica", "Courier" and "Arial" go to the installed fonts
  // that share their metrics.
  static QFont ResolveFont(const std::string &name, double points, bool bold);

private:
  // Begins painting unless it has begun; false when the device refuses.
  bool Begin();
  void ApplyState();
  bool DrawShrunk(const QImage &image, const QRectF &target, const QRectF &source);
  void ApplyFont();
  void ApplyPen();
  QColor PenColor() const;
  QRectF Device(double x, double y, double w, double h) const;

  std::shared_ptr<void> owner_;
  QPaintDevice *device_;
  QPainter painter_;
  bool begun_ = false;
  std::function<bool()> nextPage_;
  double scale_ = 1; // device units per point
  std::string font_ = "System";
  double size_ = 12;
  bool bold_ = false;
  Color color_{};
};

// The first page of a print job with the settings the print dialog left
// in chosen: its printer or PDF file, paper, margins, colour, duplex and
// print-system options. The pages go to a spool file of the job's own and
// reach the printer or the file when the surface is released; a job that
// is not taken is reported to the user then. Null, after a message, when
// the job cannot even be spooled.
std::unique_ptr<Graphics> NewPrintJob(const QPrinter &chosen);

} // namespace fw
