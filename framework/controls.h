#pragma once
// The controls a window is built from. Each starts from a property list;
// its events are bound to handlers afterwards and reach them through the
// exception hook.

#include "color.h"
#include "propertylist.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Window;
class Picture;

class Control : public PropertyTarget {
public:
  Control();
  ~Control() override;
  Control(const Control &) = delete;
  Control &operator=(const Control &) = delete;

  // Runs once right after the object is made, before it is registered.
  virtual void Constructor() {}
  // Called when the owning window closes; a control with work under way
  // (a network request) lets go of it here.
  virtual void OwnerClosed() {}

  const std::string &Name() const { return name_; }
  Window *Owner() const { return owner_; }

  using EventHandler = std::function<void(Control &)>;
  // Binds a handler to an event ("Open", "Action", "TextChange", ...).
  void AddEventHandler(const std::string &event, EventHandler handler);
  bool HasEventHandler(const std::string &event) const { return handlers_.count(event) != 0; }
  // Runs the bound handler, if any, under the exception hook.
  void RaiseEvent(const std::string &event);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const;
  int Height() const;
  bool Enabled() const;
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Redraws the control: at once when `immediately`, else with the next
  // paint.
  void Refresh(bool immediately = true);
  int TabIndex() const { return tabIndex_; }
  bool TabStop() const { return tabStop_; }
  const std::string &InitialParent() const { return initialParent_; }

  // Text-showing controls. Every window sets the text unit to 0 before a
  // control's list; 0 is the only unit there is here, so nothing is kept.
  // The text size (0 = the desktop's own font size) counts the pixels the
  // control's Width and Height count, so the text fits the box it was laid
  // out for (see ApplyFont).
  void SetTextUnit(int) {}
  void SetTextSize(float size);
  float TextSize() const { return textSize_; }

  void SetProperty(const Property &p) override;

  struct Native;
  Native &native() const { return *native_; }

protected:
  // Subclasses take what they know and pass the rest down.
  virtual bool SetOwnProperty(const Property &) { return false; }
  void ApplyFont();

private:
  friend class Window;
  void Attach(Window &owner, const std::string &name);

  std::string name_, initialParent_;
  Window *owner_ = nullptr;
  std::map<std::string, EventHandler> handlers_;
  int left_ = 0, top_ = 0, tabIndex_ = 0;
  bool tabStop_ = true, visible_ = true, bold_ = false, italic_ = false, underline_ = false;
  float textSize_ = 0;
  std::string textFont_ = "System";
  std::unique_ptr<Native> native_;
};

// Every control that has a place on the screen.
class RectControl : public Control {};

class Label : public RectControl {
public:
  Label();
  std::string Text() const;
  void SetText(const std::string &text);

protected:
  bool SetOwnProperty(const Property &p) override;
};

// A one-line text input: a line break put into it, typed, pasted or set,
// becomes a blank. So does one in a combo box's text.
class TextField : public RectControl {
public:
  TextField();
  std::string Text() const;
  void SetText(const std::string &text);
  // The most characters the field takes, 0 for no limit. Characters are
  // code points, so an emoji counts once and is never cut in half.
  int LimitText() const;

protected:
  bool SetOwnProperty(const Property &p) override;
};

// An editable text with a drop-down list of choices.
class ComboBox : public RectControl {
public:
  ComboBox();
  std::string Text() const;
  void SetText(const std::string &text);
  int ListIndex() const;
  void SetListIndex(int index);
  int ListCount() const;
  std::string List(int index) const;

protected:
  bool SetOwnProperty(const Property &p) override;
};

class PushButton : public RectControl {
public:
  PushButton();
  std::string Caption() const;
  bool Default() const { return default_; }
  bool Cancel() const { return cancel_; }
  // Presses the button: its Action event runs.
  void Push();

protected:
  bool SetOwnProperty(const Property &p) override;

private:
  bool default_ = false, cancel_ = false;
};

// A plain framed box.
class Rectangle : public RectControl {
public:
  Rectangle();
  int BorderWidth() const { return borderWidth_; }
  Color FillColor() const { return fill_; }
  Color TopLeftColor() const { return topLeft_; }
  Color BottomRightColor() const { return bottomRight_; }

protected:
  bool SetOwnProperty(const Property &p) override;

private:
  friend struct RectangleWidgetAccess;
  int borderWidth_ = 1;
  Color fill_ = kWhite, topLeft_ = kBlack, bottomRight_ = kBlack;
};

// A surface that shows a picture as its backdrop.
class Canvas : public RectControl {
public:
  Canvas();
  std::shared_ptr<Picture> Backdrop() const { return backdrop_; }
  void SetBackdrop(const std::shared_ptr<Picture> &picture);

protected:
  bool SetOwnProperty(const Property &p) override;

private:
  std::shared_ptr<Picture> backdrop_;
};

// Puts a window's controls into keyboard order by their TabIndex.
void ArrangeTabOrder(Window &window);

} // namespace fw
