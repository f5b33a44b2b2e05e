#pragma once
// Drawing: a surface that pages of a print job and pictures both offer.
// Units are points, the origin is the top-left corner, y grows downwards
// and text positions are baselines.

#include "color.h"

#include <memory>
#include <string>

namespace fw {

class Picture;

class Graphics {
public:
  virtual ~Graphics() = default;

  // Drawing state; it holds for later drawing and survives NextPage.
  virtual void SetTextFont(const std::string &font) = 0;
  virtual std::string TextFont() const = 0;
  virtual void SetTextSize(double points) = 0;
  virtual double TextSize() const = 0;
  virtual void SetBold(bool bold) = 0;
  virtual bool Bold() const = 0;
  virtual void SetForeColor(Color color) = 0;
  virtual Color ForeColor() const = 0;

  // Draws text with its baseline at y. A wrap width above 0 breaks lines
  // between words (never inside one) to fit that width.
  virtual void DrawString(const std::string &text, double x, double y, double wrapWidth = 0, bool condense = false) = 0;
  // How far text reaches along its line when drawn now, in points, with
  // whatever fonts stand in for characters the font in force lacks; the
  // widest line when the text holds line breaks.
  virtual double TextWidth(const std::string &text) const = 0;
  // Outlines a rectangle in the fore colour.
  virtual void DrawRect(double x, double y, double width, double height) = 0;
  // Draws the source rectangle of a picture scaled into the destination
  // rectangle; a null picture draws nothing.
  virtual void DrawPicture(const Picture *picture, double x, double y, double width, double height, double sourceX,
                           double sourceY, double sourceWidth, double sourceHeight) = 0;
  // Ends the page and starts the next one of the same job.
  virtual void NextPage() = 0;

  virtual double Width() const = 0;
  virtual double Height() const = 0;

  // How many copies the print dialog asked for; 1 for any other surface.
  // The print system receives every page once, so a caller that wants
  // copies draws them, and may make each copy different.
  virtual int Copies() const { return 1; }
};

class Picture {
public:
  ~Picture();
  Picture(const Picture &) = delete;
  Picture &operator=(const Picture &) = delete;

  // A new picture, cleared to transparent; null when the size is not sane.
  static std::shared_ptr<Picture> New(int width, int height, int depth);
  // The picture in an image file, or null when the file holds none that
  // can be read or is no regular file (a folder, a pipe, a device). A
  // caller that never draws it larger than drawnWidth x
  // drawnHeight may get it decoded smaller than the file's size, where the
  // format allows that, but never under twice that size; Width and Height
  // are those of what was decoded.
  static std::shared_ptr<Picture> Open(const std::string &path, int drawnWidth = 0, int drawnHeight = 0);

  int Width() const;
  int Height() const;
  int Depth() const;
  // A surface that draws into this picture.
  std::unique_ptr<Graphics> GetGraphics();

  struct Native;
  Native &native() const { return *native_; }

private:
  Picture();
  std::unique_ptr<Native> native_;
};

} // namespace fw
