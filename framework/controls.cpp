/*
 * Wraps Qt widgets as the framework's controls. Each subclass constructor makes its widget and
 * stores it in the Native part, and Attach later puts it in the owning window's client area. A
 * window's property list goes through SetProperty, which offers each entry to the subclass's
 * SetOwnProperty first and otherwise handles the shared geometry, visibility, font and focus
 * entries. Widget signals become named events through RaiseEvent, which runs the handler bound by
 * AddEventHandler under Dispatch. ArrangeTabOrder sets a window's keyboard order from its
 * controls.
 */
#include "controls_native.h"

#include "graphics.h"
#include "lineinput_native.h"
#include "picture_native.h"
#include "qt_convert_native.h"
#include "window_native.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace fw {
namespace {

// Reads the rectangle's colours and border width afresh at each paint, so changing them only needs
// an update.
class RectangleWidget : public QWidget {
public:
  explicit RectangleWidget(const fw::Rectangle &r) : r_(r) {}

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(r_.FillColor()));
    const int b = r_.BorderWidth();
    // A border width of zero or less draws only the fill. With b = 2 on a 100×40 box, the top rows
    // 0–1 and left columns 0–1 take TopLeftColor, then rows 38–39 and columns 98–99 take
    // BottomRightColor. Those strips are drawn last, so the top-right and bottom-left corners end
    // up in BottomRightColor.
    if (b <= 0) return;
    p.fillRect(0, 0, width(), b, ToQColor(r_.TopLeftColor()));
    p.fillRect(0, 0, b, height(), ToQColor(r_.TopLeftColor()));
    p.fillRect(0, height() - b, width(), b, ToQColor(r_.BottomRightColor()));
    p.fillRect(width() - b, 0, b, height(), ToQColor(r_.BottomRightColor()));
  }

private:
  const fw::Rectangle &r_;
};

class CanvasWidget : public QWidget {
public:
  explicit CanvasWidget(const Canvas &c) : c_(c) {}

protected:
  void paintEvent(QPaintEvent *) override {
    // With no backdrop nothing is drawn, and the translucent background lets what lies behind show
    // through. A picture is drawn at its own size from the top left and is not scaled to the
    // widget.
    if (auto pic = c_.Backdrop()) {
      QPainter p(this);
      p.drawImage(QPoint(0, 0), pic->native().image);
    }
  }

private:
  const Canvas &c_;
};

} // namespace

// ---- Control -------------------------------------------------------------

Control::Control() : native_(std::make_unique<Native>()) {}

Control::~Control() {
  // The control may go while one of its widget's own signals is still on
  // the stack (a button whose handler closed the window), so the widget is
  // cut loose and deleted once the event loop is back.
  if (QWidget *w = native_->widget) {
    // Each signal lambda captures this control, so they are cut before the control is gone;
    // otherwise a late signal would reach a destroyed object.
    QObject::disconnect(w, nullptr, nullptr, nullptr);
    w->hide();
    w->deleteLater();
  }
}

// Until Attach the widget has no parent and is not shown. Attach gives it the window's client area
// as parent and the control's name as its object name.
void Control::Attach(Window &owner, const std::string &name) {
  owner_ = &owner;
  name_ = name;
  if (QWidget *w = native_->widget) {
    w->setParent(owner.native().client);
    w->setObjectName(ToQt(name));
    w->show();
  }
}

void Control::AddEventHandler(const std::string &event, EventHandler handler) { handlers_[event] = std::move(handler); }

// An event with no bound handler does nothing. The handler is copied before it runs, so it stays
// alive even if the call rebinds the same event.
void Control::RaiseEvent(const std::string &event) {
  auto it = handlers_.find(event);
  if (it == handlers_.end()) return;
  // The window, and so this control, must outlive the handler even when
  // the handler closes it.
  std::shared_ptr<Window> keep = owner_ ? owner_->shared_from_this() : nullptr;
  EventHandler handler = it->second;
  Dispatch([&] { handler(*this); });
}

// A control without a widget reports a size of 0×0 and counts as enabled.
int Control::Width() const { return native_->widget ? native_->widget->width() : 0; }
int Control::Height() const { return native_->widget ? native_->widget->height() : 0; }
bool Control::Enabled() const { return native_->widget ? native_->widget->isEnabled() : true; }

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (QWidget *w = native_->widget) w->setVisible(visible);
}

void Control::Refresh(bool immediately) {
  QWidget *w = native_->widget;
  if (!w) return;
  // repaint draws at once, while update only schedules a paint for when the event loop runs.
  if (immediately) w->repaint();
  else w->update();
}

void Control::SetTextSize(float size) {
  textSize_ = size;
  ApplyFont();
}

// Starts from the application font on every call, so each call applies all the stored attributes
// together. A font of "System" or empty keeps the default family, and a size of 0 or less keeps
// the default size. A size of 11.6 rounds to 12 pixels, and 0.3 rounds to 0, which is raised to 1.
void Control::ApplyFont() {
  QWidget *w = native_->widget;
  if (!w) return;
  QFont f = QApplication::font();
  if (textFont_ != "System" && !textFont_.empty()) f.setFamily(ToQt(textFont_));
  // Boxes are laid out in pixels, so the size is too: as points, a 12 would
  // be drawn 16 pixels high on a 96-dpi screen and outgrow a box laid out
  // for 12. High-DPI scaling still scales text and boxes alike.
  if (textSize_ > 0) f.setPixelSize(std::max(1, qRound(textSize_)));
  f.setBold(bold_);
  f.setItalic(italic_);
  f.setUnderline(underline_);
  w->setFont(f);
}

void Control::SetProperty(const Property &p) {
  // The subclass sees each entry first, so its meaning of a shared name such as Text or TextColor
  // wins.
  if (SetOwnProperty(p)) return;
  QWidget *w = native_->widget;
  const std::string &n = p.name;
  if (n == "Left") left_ = p.AsInt();
  else if (n == "Top") top_ = p.AsInt();
  else if (n == "Width") {
    // Width and Height each change one dimension and keep the other as the widget has it.
    if (w) w->resize(p.AsInt(), w->height());
  } else if (n == "Height") {
    if (w) w->resize(w->width(), p.AsInt());
  } else if (n == "Visible") visible_ = p.AsBool();
  else if (n == "Enabled") {
    if (w) w->setEnabled(p.AsBool());
  } else if (n == "TabIndex") tabIndex_ = p.AsInt();
  else if (n == "TabStop") tabStop_ = p.AsBool();
  else if (n == "InitialParent") initialParent_ = p.AsString();
  else if (n == "TextFont" || n == "Bold" || n == "Italic" || n == "Underline") {
    if (n == "TextFont") textFont_ = p.AsString();
    if (n == "Bold") bold_ = p.AsBool();
    if (n == "Italic") italic_ = p.AsBool();
    if (n == "Underline") underline_ = p.AsBool();
    ApplyFont();
  } else if (n == "HelpTag") {
    if (w) w->setToolTip(ToQt(p.AsString()));
  } else if (n == "AcceptFocus") native_->focusable = p.AsBool();
  // The rest (Index, TabPanelIndex, the Lock anchors of a window that never
  // resizes, data binding, AutoDeactivate) has nothing to do here.
  if (w && (n == "Left" || n == "Top")) w->move(left_, top_);
  if (w && n == "Visible") w->setVisible(visible_);
}

// ---- Label ---------------------------------------------------------------

Label::Label() {
  auto *l = new QLabel();
  l->setTextFormat(Qt::PlainText);
  native().widget = l;
  native().focusable = false;
}

// Returns the shown text, so carriage returns given to SetText come back as line feeds.
std::string Label::Text() const { return static_cast<QLabel *>(WidgetOf(*this))->text().toStdString(); }

void Label::SetText(const std::string &text) {
  // Line breaks inside a label's text are carriage returns.
  QString t = ToQt(text);
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  static_cast<QLabel *>(WidgetOf(*this))->setText(t);
}

bool Label::SetOwnProperty(const Property &p) {
  auto *l = static_cast<QLabel *>(WidgetOf(*this));
  if (p.name == "Text") SetText(p.AsString());
  else if (p.name == "Multiline") {
    l->setWordWrap(p.AsBool());
    l->setAlignment(l->alignment() | Qt::AlignTop);
  } else if (p.name == "TextAlign") {
    // The vertical alignment follows the word wrap as it stands when TextAlign is applied: top for
    // a wrapping label, centred otherwise.
    l->setAlignment(ToQtAlignment(p.AsInt()) | (l->wordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
  } else if (p.name == "TextColor") {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, ToQColor(p.AsColor()));
    l->setPalette(pal);
  } else if (p.name == "Selectable") {
    l->setTextInteractionFlags(p.AsBool() ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
  } else return false;
  return true;
}

// ---- TextField -----------------------------------------------------------

TextField::TextField() {
  auto *e = new QLineEdit();
  // The validator, not QLineEdit's maxLength, keeps the limit: maxLength
  // counts UTF-16 units and cuts emoji in half.
  e->setValidator(new LineInputValidator(e));
  native().widget = e;
  // textChanged fires for text set in code as well as for typing, so SetText and the Text property
  // also raise TextChange.
  QObject::connect(e, &QLineEdit::textChanged, e, [this] { RaiseEvent("TextChange"); });
}

std::string TextField::Text() const { return static_cast<QLineEdit *>(WidgetOf(*this))->text().toStdString(); }

// Every TextField installs this validator in its constructor, which makes the cast hold.
// const_cast is needed because validator() returns a const pointer.
static LineInputValidator &LineInputOf(const TextField &f) {
  auto *e = static_cast<QLineEdit *>(WidgetOf(f));
  return *static_cast<LineInputValidator *>(const_cast<QValidator *>(e->validator()));
}

void TextField::SetText(const std::string &text) {
  // Text set in code goes through the validator's Fixed, like the limit that governs typing.
  static_cast<QLineEdit *>(WidgetOf(*this))->setText(LineInputOf(*this).Fixed(ToQt(text)));
}

// A negative limit is reported as 0.
int TextField::LimitText() const { return std::max(LineInputOf(*this).Limit(), 0); }

bool TextField::SetOwnProperty(const Property &p) {
  auto *e = static_cast<QLineEdit *>(WidgetOf(*this));
  if (p.name == "Text") SetText(p.AsString());
  else if (p.name == "LimitText") LineInputOf(*this).SetLimit(p.AsInt());
  else if (p.name == "Alignment") {
    e->setAlignment(ToQtAlignment(p.AsInt()));
  } else if (p.name == "Border") e->setFrame(p.AsBool());
  else if (p.name == "ReadOnly") e->setReadOnly(p.AsBool());
  else if (p.name == "Password") e->setEchoMode(p.AsBool() ? QLineEdit::Password : QLineEdit::Normal);
  else if (p.name == "CueText") e->setPlaceholderText(ToQt(p.AsString()));
  else if (p.name == "TextColor") {
    QPalette pal = e->palette();
    pal.setColor(QPalette::Text, ToQColor(p.AsColor()));
    e->setPalette(pal);
  } else if (p.name == "BackColor") {
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, ToQColor(p.AsColor()));
    e->setPalette(pal);
  } else return false;
  return true;
}

// ---- ComboBox ------------------------------------------------------------

ComboBox::ComboBox() {
  auto *c = new QComboBox();
  c->setEditable(true);
  // NoInsert keeps typed text out of the list of choices, and with no completer, typing is never
  // completed from the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCompleter(nullptr);
  c->setValidator(new LineInputValidator(c));
  native().widget = c;
  // currentTextChanged fires for typing, for SetText and for a change of list index, so each of
  // these raises TextChanged.
  QObject::connect(c, &QComboBox::currentTextChanged, c, [this] { RaiseEvent("TextChanged"); });
}

std::string ComboBox::Text() const { return static_cast<QComboBox *>(WidgetOf(*this))->currentText().toStdString(); }

void ComboBox::SetText(const std::string &text) {
  auto *c = static_cast<QComboBox *>(WidgetOf(*this));
  // Sets only the edit text; no list item is selected, so ListIndex is left as it was.
  c->setEditText(ToQt(text));
}

int ComboBox::ListIndex() const { return static_cast<QComboBox *>(WidgetOf(*this))->currentIndex(); }
void ComboBox::SetListIndex(int index) { static_cast<QComboBox *>(WidgetOf(*this))->setCurrentIndex(index); }
int ComboBox::ListCount() const { return static_cast<QComboBox *>(WidgetOf(*this))->count(); }

std::string ComboBox::List(int index) const {
  return static_cast<QComboBox *>(WidgetOf(*this))->itemText(index).toStdString();
}

bool ComboBox::SetOwnProperty(const Property &p) {
  auto *c = static_cast<QComboBox *>(WidgetOf(*this));
  if (p.name == "InitialValue") {
    // InitialValue replaces every earlier choice. Empty lines are dropped, so "Red\r\rBlue\r"
    // gives exactly two choices.
    c->clear();
    // The choices are one text, one choice per carriage-return line.
    for (const QString &item : ToQt(p.AsString()).split(QLatin1Char('\r'), Qt::SkipEmptyParts)) c->addItem(item);
  } else if (p.name == "ListIndex") SetListIndex(p.AsInt());
  else if (p.name != "AutoComplete") return false; // typing never completes from the list
  return true;
}

// ---- PushButton ----------------------------------------------------------

PushButton::PushButton() {
  auto *b = new QPushButton();
  // Without auto-default, focus alone never makes the button take Enter; only the Default property
  // does.
  b->setAutoDefault(false);
  native().widget = b;
  QObject::connect(b, &QPushButton::clicked, b, [this] { RaiseEvent("Action"); });
}

std::string PushButton::Caption() const { return static_cast<QPushButton *>(WidgetOf(*this))->text().toStdString(); }

void PushButton::Push() { static_cast<QPushButton *>(WidgetOf(*this))->click(); }

bool PushButton::SetOwnProperty(const Property &p) {
  auto *b = static_cast<QPushButton *>(WidgetOf(*this));
  if (p.name == "Caption") b->setText(ToQt(p.AsString()));
  else if (p.name == "Default") {
    default_ = p.AsBool();
    b->setDefault(default_);
  } else if (p.name == "Cancel") cancel_ = p.AsBool();
  else return false;
  return true;
}

// ---- Rectangle -----------------------------------------------------------

Rectangle::Rectangle() {
  native().widget = new RectangleWidget(*this);
  native().focusable = false;
}

bool Rectangle::SetOwnProperty(const Property &p) {
  if (p.name == "BorderWidth") borderWidth_ = p.AsInt();
  else if (p.name == "FillColor") fill_ = p.AsColor();
  else if (p.name == "TopLeftColor") topLeft_ = p.AsColor();
  else if (p.name == "BottomRightColor") bottomRight_ = p.AsColor();
  else return false;
  // Each of the four entries schedules a repaint, so the next paint uses the new value.
  if (QWidget *w = WidgetOf(*this)) w->update();
  return true;
}

// ---- Canvas --------------------------------------------------------------

Canvas::Canvas() {
  auto *w = new CanvasWidget(*this);
  w->setAttribute(Qt::WA_TranslucentBackground);
  native().widget = w;
}

void Canvas::SetBackdrop(const std::shared_ptr<Picture> &picture) {
  backdrop_ = picture;
  if (QWidget *w = WidgetOf(*this)) w->update();
}

bool Canvas::SetOwnProperty(const Property &p) {
  if (p.name == "Transparent") {
    // A non-transparent canvas has its widget fill its palette background before the backdrop is
    // drawn.
    WidgetOf(*this)->setAutoFillBackground(!p.AsBool());
    return true;
  }
  return false;
}

// ---- Keyboard order ------------------------------------------------------

void ArrangeTabOrder(Window &window) {
  // Skips controls without a widget. A control with an InitialParent is raised above its container
  // and left out of the chain. A control that cannot take focus, or whose TabStop is off, gets
  // NoFocus. The rest are sorted by TabIndex and chained pair by pair. The sort is stable, so for
  // TabIndex 2, 0, 0 on A, B, C the chain is B, C, A.
  std::vector<Control *> order;
  for (Control *c : window.Controls()) {
    QWidget *w = WidgetOf(*c);
    if (!w) continue;
    // A control inside another one follows its container; it is placed on
    // top of it so it is not hidden behind it.
    if (!c->InitialParent().empty()) {
      w->raise();
    }
    if (!c->native().focusable || !c->TabStop()) {
      w->setFocusPolicy(Qt::NoFocus);
      continue;
    }
    if (c->InitialParent().empty()) order.push_back(c);
  }
  std::stable_sort(order.begin(), order.end(), [](Control *a, Control *b) { return a->TabIndex() < b->TabIndex(); });
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(WidgetOf(*order[i - 1]), WidgetOf(*order[i]));
}

} // namespace fw
