#pragma once
// The texts a routine drew, each with the drawing state in force, and its
// page breaks: a reading of RecordingGraphics for tests that care about
// text only. The log is shared, so it can be read after the surface is gone.

#include "recording_graphics.h"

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

class GraphicsRecorder : public RecordingGraphics {
public:
  explicit GraphicsRecorder(std::shared_ptr<DrawLog> texts)
      : GraphicsRecorder(std::make_shared<GraphicsLog>(), std::move(texts)) {}
  ~GraphicsRecorder() override { calls_->onCall = nullptr; }

  // The page box the help text is laid out for.
  double Width() const override { return 540; }
  double Height() const override { return 720; }

private:
  GraphicsRecorder(std::shared_ptr<GraphicsLog> calls, std::shared_ptr<DrawLog> texts)
      : RecordingGraphics(calls), calls_(std::move(calls)) {
    calls_->onCall = [this, texts](const GraphicsCall &c) {
      if (c.op == GraphicsCall::DrawString)
        texts->push_back({DrawnItem::Text, c.text, c.x, c.y, TextFont(), TextSize(), Bold(), ForeColor()});
      else if (c.op == GraphicsCall::NextPage)
        texts->push_back(DrawnItem{DrawnItem::PageBreak, {}, 0, 0, {}, 0, false, {}});
    };
  }

  std::shared_ptr<GraphicsLog> calls_;
};
