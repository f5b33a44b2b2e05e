#pragma once
// A Graphics that draws nothing and writes down every text it is asked to
// draw, with the drawing state in force, and every page break. The log is
// shared, so it can be read after the surface is gone.

#include "framework/graphics.h"

#include <memory>
#include <string>
#include <vector>

struct DrawnItem {
  enum Kind { Text, PageBreak } kind = Text;
  std::string text;
  double x = 0, y = 0;
  std::string font;
  double size = 0;
  bool bold = false;
  fw::Color color{};
};

using DrawLog = std::vector<DrawnItem>;

class GraphicsRecorder : public fw::Graphics {
public:
  explicit GraphicsRecorder(std::shared_ptr<DrawLog> log) : log_(std::move(log)) {}

  void SetTextFont(const std::string &font) override { font_ = font; }
  std::string TextFont() const override { return font_; }
  void SetTextSize(double points) override { size_ = points; }
  double TextSize() const override { return size_; }
  void SetBold(bool bold) override { bold_ = bold; }
  bool Bold() const override { return bold_; }
  void SetForeColor(fw::Color color) override { color_ = color; }
  fw::Color ForeColor() const override { return color_; }

  void DrawString(const std::string &text, double x, double y, double, bool) override {
    log_->push_back({DrawnItem::Text, text, x, y, font_, size_, bold_, color_});
  }
  void DrawRect(double, double, double, double) override {}
  void DrawPicture(const fw::Picture *, double, double, double, double, double, double, double, double) override {}
  void NextPage() override {
    DrawnItem item;
    item.kind = DrawnItem::PageBreak;
    log_->push_back(item);
  }

  double Width() const override { return 540; }
  double Height() const override { return 720; }

private:
  std::shared_ptr<DrawLog> log_;
  std::string font_ = "System";
  double size_ = 12;
  bool bold_ = false;
  fw::Color color_{};
};
