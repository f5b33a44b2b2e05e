#pragma once
// A drawing surface that draws nothing and writes down every call, state
// changes included, so a test can read back exactly what a routine drew
// and in which order. Each call carries the drawing state in force, so a
// test can check what an element looks like without replaying the setters
// that led to it. The log outlives the surface: a print run releases its
// page when it ends, and the log says so.

#include "framework/graphics.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Font, size, weight and colour: what a text or an outline is drawn in.
struct DrawState {
  std::string font = "System";
  double size = 12;
  bool bold = false;
  fw::Color color{};
  friend bool operator==(const DrawState &, const DrawState &) = default;
};

struct GraphicsCall {
  enum Op { TextFont, TextSize, Bold, ForeColor, DrawString, DrawRect, DrawPicture, NextPage, Released };
  Op op;
  std::string text{};                // TextFont: the font; DrawString: the text
  double x = 0, y = 0, w = 0, h = 0; // DrawString: x, y, wrap width; TextSize: x; Bold: x 0 or 1
  double sx = 0, sy = 0, sw = 0, sh = 0;
  bool condense = false;
  fw::Color color{};
  const fw::Picture *picture = nullptr;
  DrawState state{}; // in force when the call was made; after it, for a setter

  bool SetsState() const { return op == TextFont || op == TextSize || op == Bold || op == ForeColor; }
};

inline std::ostream &operator<<(std::ostream &os, const GraphicsCall &c);

struct GraphicsLog {
  std::vector<GraphicsCall> calls;
  // Runs after each call is written down, for tests that act mid-drawing.
  std::function<void(const GraphicsCall &)> onCall;

  int Count(GraphicsCall::Op op) const {
    int n = 0;
    for (const auto &c : calls) n += c.op == op;
    return n;
  }
};

class RecordingGraphics : public fw::Graphics {
public:
  explicit RecordingGraphics(std::shared_ptr<GraphicsLog> log) : log_(std::move(log)) {}
  ~RecordingGraphics() override { Add({GraphicsCall::Released}); }

  void SetTextFont(const std::string &font) override {
    state_.font = font;
    Add({GraphicsCall::TextFont, font});
  }
  std::string TextFont() const override { return state_.font; }
  void SetTextSize(double points) override {
    state_.size = points;
    Add({GraphicsCall::TextSize, {}, points});
  }
  double TextSize() const override { return state_.size; }
  void SetBold(bool bold) override {
    state_.bold = bold;
    Add({GraphicsCall::Bold, {}, bold ? 1.0 : 0.0});
  }
  bool Bold() const override { return state_.bold; }
  void SetForeColor(fw::Color color) override {
    state_.color = color;
    GraphicsCall c{GraphicsCall::ForeColor};
    c.color = color;
    Add(c);
  }
  fw::Color ForeColor() const override { return state_.color; }

  void DrawString(const std::string &text, double x, double y, double wrapWidth, bool condense) override {
    GraphicsCall c{GraphicsCall::DrawString, text, x, y, wrapWidth};
    c.condense = condense;
    Add(c);
  }
  // Measures as a font and its stand-ins would, without any font: every
  // character takes Courier's cell of 0.6 em, except East Asian wide and
  // full-width ones, which take a full em, and emoji, which take 1.25 em.
  // Measuring draws nothing and is not written down.
  double TextWidth(const std::string &text) const override {
    double ems = 0;
    for (size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t c = length == 1 ? lead : lead & (0x7F >> length);
      for (int k = 1; k < length && i + size_t(k) < text.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
      i += size_t(length);
      const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                        (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
      ems += c >= 0x1F000 && c <= 0x1FAFF ? 1.25 : wide ? 1.0 : 0.6;
    }
    return ems * state_.size;
  }
  void DrawRect(double x, double y, double width, double height) override {
    Add({GraphicsCall::DrawRect, {}, x, y, width, height});
  }
  void DrawPicture(const fw::Picture *picture, double x, double y, double width, double height, double sourceX,
                   double sourceY, double sourceWidth, double sourceHeight) override {
    GraphicsCall c{GraphicsCall::DrawPicture, {}, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight};
    c.picture = picture;
    Add(c);
  }
  void NextPage() override { Add({GraphicsCall::NextPage}); }

  double Width() const override { return 612; }
  double Height() const override { return 792; }

private:
  void Add(GraphicsCall c) {
    c.state = state_;
    log_->calls.push_back(std::move(c));
    if (log_->onCall) log_->onCall(log_->calls.back());
  }

  std::shared_ptr<GraphicsLog> log_;
  DrawState state_; // a fresh page's: black, not bold
};

inline std::string ColorText(fw::Color c) {
  return std::to_string(c.red) + ',' + std::to_string(c.green) + ',' + std::to_string(c.blue) + ',' +
         std::to_string(c.alpha);
}

inline std::ostream &operator<<(std::ostream &os, const DrawState &s) {
  return os << s.font << ' ' << s.size << (s.bold ? " bold " : " plain ") << ColorText(s.color);
}

inline std::ostream &operator<<(std::ostream &os, const GraphicsCall &c) {
  static const char *kNames[] = {"TextFont", "TextSize",    "Bold",     "ForeColor", "DrawString",
                                 "DrawRect", "DrawPicture", "NextPage", "Released"};
  os << kNames[c.op];
  switch (c.op) {
  case GraphicsCall::TextFont: return os << ' ' << c.text;
  case GraphicsCall::TextSize:
  case GraphicsCall::Bold: return os << ' ' << c.x;
  case GraphicsCall::ForeColor: return os << ' ' << ColorText(c.color);
  case GraphicsCall::DrawString:
    return os << " \"" << c.text << "\" " << c.x << ' ' << c.y << " wrap " << c.w << (c.condense ? " condensed" : "");
  case GraphicsCall::DrawRect: return os << ' ' << c.x << ' ' << c.y << ' ' << c.w << ' ' << c.h;
  case GraphicsCall::DrawPicture:
    return os << (c.picture ? " picture " : " none ") << c.x << ' ' << c.y << ' ' << c.w << ' ' << c.h << " from "
              << c.sx << ' ' << c.sy << ' ' << c.sw << ' ' << c.sh;
  default: return os;
  }
}
