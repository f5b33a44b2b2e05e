#pragma once
// A multi-line text box with a scroll bar, and the printer that lays its
// text out on pages.

#include "controls.h"

#include <memory>
#include <string>
#include <vector>

namespace fw {

class Graphics;
class StyledTextPrinter;

class TextArea : public RectControl {
public:
  TextArea();

  // The text; a carriage return separates paragraphs.
  std::string Text() const;
  void SetText(const std::string &text);
  bool ReadOnly() const;

  // The selection, in characters from the start of the text; with nothing
  // selected, the start is the caret's position and the length 0.
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);

  // Line height as a multiple of the font's own (1.0 = single spacing).
  double LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(double spacing);

  // A printer that lays this text out `width` points wide in the drawing
  // state g has now, for drawing on g.
  std::unique_ptr<StyledTextPrinter> styledTextPrinter(Graphics &g, double width) const;

protected:
  bool SetOwnProperty(const Property &p) override;

private:
  void ApplyLineSpacing();
  double lineSpacing_ = 1.0;
};

// Draws a laid-out text block by block: each DrawBlock draws the next whole
// lines that fit into the height it is given and moves past them.
class StyledTextPrinter {
public:
  // Lays text out `width` points wide in g's current font, size and weight.
  StyledTextPrinter(Graphics &g, const std::string &text, double width);

  // Draws the next lines with the block's top-left corner at x, y. A line
  // taller than the whole block is drawn on its own, so every call moves on.
  void DrawBlock(double x, double y, double height);
  // True once every line has been drawn (at once for an empty text).
  bool Eof() const { return next_ >= lines_.size(); }

  int LineCount() const { return int(lines_.size()); }
  double LineHeight() const { return lineHeight_; }

private:
  Graphics &g_;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  double lineHeight_ = 0, ascent_ = 0;
};

} // namespace fw
