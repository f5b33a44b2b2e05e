// Every text with a size of its own fits the box its window lays out for it,
// measured with the font that is really drawn. The boxes and texts come from
// the windows themselves, once built.
#include "local_http_server.h"
#include "program_fixture.h"

#include "cards/window1.h"
#include "help/aboutbox.h"
#include "help/helpwindow.h"
#include "help/selftest.h"
#include "help/updatewindow.h"

#include "framework/controls_native.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

struct WindowCase {
  const char *name;
  std::function<std::shared_ptr<fw::Window>()> open;
};

// Fonts the windows ask for by name, and the installed faces with the same
// metrics that may stand in for them. Any other stand-in would measure
// something else than the boxes were laid out for.
const std::map<QString, std::set<QString>> kSameMetrics = {
    {"Arial", {"Arial", "Liberation Sans"}},
};

class TextFits : public ProgramTest {
protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The version as a release build shows it, long and short alike.
    fw::SetBundleInfo({1, 1, 0, "1.1.0", "1.1.0"});
    // The update window asks a server that never answers, so it keeps its
    // first state for as long as the test looks.
    server.mode = LocalHttpServer::Mode::Silent;
    SetUpdateHost(server.HostPort());
  }

  LocalHttpServer server;
};

// The rectangle inside a control's box where its text goes.
QRect TextArea(QWidget *w) {
  if (auto *b = qobject_cast<QPushButton *>(w)) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
  }
  auto *l = static_cast<QLabel *>(w);
  return l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
}

QString TextOf(QWidget *w) {
  if (auto *b = qobject_cast<QPushButton *>(w)) return b->text();
  return static_cast<QLabel *>(w)->text();
}

TEST_F(TextFits, EverySizedLabelAndButtonOfEveryWindow) {
  const WindowCase windows[] = {
      {"control panel", [] { return Window1::Instance(); }}, {"About box", [] { return AboutBox::Instance(); }},
      {"self-test", [] { return selfTest::Instance(); }},    {"help", [] { return Help::Instance(); }},
      {"update", [] { return updateWindow::Instance(); }},
  };
  std::set<std::string> sized;
  for (const WindowCase &wc : windows) {
    auto window = wc.open();
    ASSERT_TRUE(window) << wc.name;
    for (fw::Control *c : window->Controls()) {
      QWidget *w = fw::WidgetOf(*c);
      if (!qobject_cast<QLabel *>(w) && !qobject_cast<QPushButton *>(w)) continue;
      SCOPED_TRACE(std::string(wc.name) + " " + c->Name());
      const QFont font = w->font();
      if (c->TextSize() <= 0) {
        // The desktop's own font, at the desktop's size.
        EXPECT_EQ(font.pointSizeF(), QApplication::font().pointSizeF());
        EXPECT_EQ(font.pixelSize(), QApplication::font().pixelSize());
        continue;
      }
      sized.insert(window->ClassName() + " " + c->Name());

      const QString family = QFontInfo(font).family();
      const auto same = kSameMetrics.find(font.family());
      if (same != kSameMetrics.end()) EXPECT_TRUE(same->second.count(family)) << family.toStdString();
      else EXPECT_EQ(family, font.family()) << "the font is not installed";

      const QString text = TextOf(w);
      const QRect area = TextArea(w);
      const QFontMetrics fm(font);
      const auto *label = qobject_cast<QLabel *>(w);
      if (label && label->wordWrap()) {
        const QRect needed = fm.boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, text);
        EXPECT_LE(needed.height(), area.height()) << text.toStdString();
      } else {
        EXPECT_FALSE(text.isEmpty());
        EXPECT_LE(fm.horizontalAdvance(text), area.width()) << text.toStdString();
        EXPECT_LE(fm.height(), area.height()) << text.toStdString();
      }
    }
  }
  // The texts that have a size of their own: the title and the version of
  // the About box, and the update window's status line.
  EXPECT_EQ(sized, (std::set<std::string>{"AboutBox.AboutBox StaticText1", "AboutBox.AboutBox StaticText3",
                                          "AboutBox.AboutBox StaticText4", "updateWindow.updateWindow StaticText1"}));
}

} // namespace
