#include "layout_tables.h"

#include "cards/printcards.h"

#include "version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

constexpr std::array<double, 5> kLetterUpperRows = {135, 187, 239, 291, 343};
constexpr std::array<double, 5> kLetterLowerRows = {485, 537, 589, 641, 693};
constexpr std::array<double, 5> kA4UpperRows = {135, 187, 239, 291, 343};
constexpr std::array<double, 5> kA4LowerRows = {510, 562, 614, 666, 718};

const char *const kLetters[5] = {"B", "I", "N", "G", "O"};
const int kBase[5] = {1, 16, 31, 46, 61};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

class Builder {
public:
  explicit Builder(const LayoutSpec &layout) : spec_(layout) {}
  std::vector<Expected> out;

  void Add(GraphicsCall c) { out.push_back({c}); }
  void Font(const char *f) { Add({GraphicsCall::TextFont, f}); }
  void Size(double s) { Add({GraphicsCall::TextSize, {}, s}); }
  void Bold(bool b) { Add({GraphicsCall::Bold, {}, b ? 1.0 : 0.0}); }
  void Color(fw::Color color) {
    GraphicsCall c{GraphicsCall::ForeColor};
    c.color = color;
    Add(c);
  }
  void Text(const std::string &s, double x, double y, double wrap) { Add({GraphicsCall::DrawString, s, x, y, wrap}); }

  void Grid(int card) {
    const CardSpec &c = spec_.cards[size_t(card)];
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 5; ++col)
        if (row != 2 || col != 2) Add({GraphicsCall::DrawRect, {}, c.left + 52 * col, c.top + 52 * row, 50, 50});
  }
  void Heading(int card, int column) {
    const CardSpec &c = spec_.cards[size_t(card)];
    Text(kLetters[column], c.headingX[size_t(column)], c.headingY, 10);
  }
  void Numbers(int card, int column) {
    const CardSpec &c = spec_.cards[size_t(card)];
    for (int row = 0; row < 5; ++row) {
      if (column == 2 && row == 2) {
        GraphicsCall p{GraphicsCall::DrawPicture, {}, c.pictureX, c.pictureY, 50, 50, 0, 0, 100, 100};
        p.picture = picture_;
        Add(p);
        continue;
      }
      Expected e{{GraphicsCall::DrawString, {}, c.numberX[size_t(column)], c.rowY[size_t(row)], 100}};
      e.card = card;
      e.column = column;
      e.row = row;
      e.smallX = column == 0 ? c.smallBX : e.call.x;
      out.push_back(e);
    }
  }
  void Label(const std::string &text, const std::string &color, double y) {
    Font("Courier");
    Size(40);
    Bold(true);
    Color(ExpectedColor(color));
    Text(text, LabelX(spec_, LengthOf(text)), y, 700);
  }
  void Maker() {
    Size(10);
    Text("Orvane  " PELLOWIN_WEB_HOST, spec_.makerX, spec_.makerY, 300);
  }

  const fw::Picture *picture_ = nullptr;

private:
  static int LengthOf(const std::string &utf8) {
    int n = 0;
    for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
    return n;
  }
  const LayoutSpec &spec_;
};

bool SameCall(const GraphicsCall &a, const GraphicsCall &e) {
  if (a.op != e.op) return false;
  switch (e.op) {
  case GraphicsCall::TextFont: return a.text == e.text;
  case GraphicsCall::TextSize:
  case GraphicsCall::Bold: return a.x == e.x;
  case GraphicsCall::ForeColor: return a.color == e.color;
  case GraphicsCall::DrawString:
    return a.text == e.text && a.x == e.x && a.y == e.y && a.w == e.w && a.condense == e.condense;
  case GraphicsCall::DrawRect: return a.x == e.x && a.y == e.y && a.w == e.w && a.h == e.h;
  case GraphicsCall::DrawPicture:
    return a.picture == e.picture && a.x == e.x && a.y == e.y && a.w == e.w && a.h == e.h && a.sx == e.sx &&
           a.sy == e.sy && a.sw == e.sw && a.sh == e.sh;
  default: return true;
  }
}

// A number's text is its plain decimal form: no sign, blank or leading zero.
bool PlainDecimal(const std::string &s, int &value) {
  if (s.empty() || s.size() > 2 || s[0] == '0') return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  value = std::stoi(s);
  return true;
}

} // namespace

double LabelX(const LayoutSpec &layout, int length) {
  if (length <= 0) return 0;
  if (length <= 16) return layout.labelX[size_t(length - 1)];
  // Longer ones go on moving left half a character a character.
  return layout.labelX[15] - 12.0 * (length - 16);
}

const LayoutSpec &USLetterSpec() {
  static const LayoutSpec layout{
      "USLetter",
      &PrintCardsUSLetter,
      {{
          {10, 100, {28, 85, 130, 180, 233}, 90, 28, {18, 70, 123, 174, 226}, kLetterUpperRows, 114, 204},
          {308, 100, {323, 380, 426, 476, 529}, 90, 325, {315, 368, 420, 472, 524}, kLetterUpperRows, 412, 204},
          {10, 448, {28, 85, 130, 180, 233}, 438, 28, {18, 70, 123, 174, 226}, kLetterLowerRows, 114, 552},
          {308, 448, {323, 380, 426, 476, 529}, 438, 325, {315, 368, 420, 472, 524}, kLetterLowerRows, 412, 552},
      }},
      {275, 263, 251, 239, 227, 214, 202, 190, 179, 167, 155, 142, 131, 119, 107, 95},
      56,
      405,
      169,
      730,
      false,
  };
  return layout;
}

const LayoutSpec &A4Spec() {
  static const LayoutSpec layout{
      "A4",
      &PrintCardsA4,
      {{
          {10, 100, {26, 83, 128, 178, 231}, 90, 28, {18, 70, 123, 174, 226}, kA4UpperRows, 114, 204},
          {305, 100, {318, 378, 423, 473, 526}, 90, 323, {313, 365, 418, 469, 521}, kA4UpperRows, 409, 204},
          {10, 475, {26, 83, 128, 178, 231}, 465, 28, {18, 70, 123, 174, 226}, kA4LowerRows, 114, 579},
          {305, 475, {321, 378, 423, 473, 526}, 465, 323, {313, 365, 418, 469, 521}, kA4LowerRows, 409, 579},
      }},
      {276, 264, 252, 240, 228, 216, 204, 192, 181, 169, 157, 144, 133, 121, 109, 97},
      56,
      431,
      166,
      755,
      true,
  };
  return layout;
}

fw::Color ExpectedColor(const std::string &name) {
  const std::string n = Lower(name);
  if (n == "blue") return {0, 0, 255, 0};
  if (n == "green") return {0, 255, 0, 0};
  if (n == "red") return {255, 0, 0, 0};
  return {0, 0, 0, 0};
}

std::vector<Expected> ExpectedSheet(const LayoutSpec &layout, const std::string &top, const std::string &topColor,
                                    const std::string &bottom, const std::string &bottomColor,
                                    const fw::Picture *picture) {
  Builder b(layout);
  b.picture_ = picture;
  const fw::Color black{0, 0, 0, 0};
  if (!layout.cardByCard) {
    for (int card = 0; card < 4; ++card) b.Grid(card);
    b.Font("Helvetica");
    b.Size(30);
    for (int column = 0; column < 5; ++column)
      for (int card = 0; card < 4; ++card) b.Heading(card, column);
    b.Maker();
    b.Label(top, topColor, layout.topLabelY);
    b.Label(bottom, bottomColor, layout.bottomLabelY);
    b.Font("Helvetica");
    b.Bold(false);
    b.Color(black);
    const int order[5][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    for (int column = 0; column < 5; ++column)
      for (int card : order[column]) {
        if (column == 0 && card == 0) b.Size(30);
        b.Numbers(card, column);
      }
    return b.out;
  }
  for (int card = 0; card < 4; ++card) {
    b.Grid(card);
    if (card == 0) {
      b.Label(top, topColor, layout.topLabelY);
      b.Label(bottom, bottomColor, layout.bottomLabelY);
      b.Font("Helvetica");
      b.Size(30);
      b.Color(black);
      b.Bold(false);
    } else {
      b.Font("Helvetica");
      b.Size(30);
      b.Bold(false);
    }
    for (int column = 0; column < 5; ++column) b.Heading(card, column);
    for (int column = 0; column < 5; ++column) {
      if (column == 0) b.Size(30);
      b.Numbers(card, column);
    }
  }
  b.Maker();
  return b.out;
}

std::vector<DrawnNumber> MatchRun(const std::vector<GraphicsCall> &actual, const std::vector<Expected> &sheet,
                                  int sheets) {
  std::vector<DrawnNumber> numbers;
  size_t i = 0;
  auto fail = [&](const std::string &what) {
    std::ostringstream os;
    os << "call " << i << ": " << what;
    if (i < actual.size()) os << "; drawn: " << actual[i];
    ADD_FAILURE() << os.str();
    return numbers;
  };
  for (int s = 0; s < sheets; ++s) {
    if (s > 0) {
      if (i >= actual.size() || actual[i].op != GraphicsCall::NextPage) return fail("expected NextPage");
      ++i;
    }
    for (const Expected &e : sheet) {
      if (i >= actual.size()) return fail("the run ended early");
      const GraphicsCall &a = actual[i];
      if (e.column >= 0) {
        int value = 0;
        const int column = e.column;
        std::ostringstream want;
        want << "a number of column "
             << "BINGO"[column] << " of card " << e.card + 1 << " at y " << e.call.y << " wrap 100";
        if (a.op != GraphicsCall::DrawString || !PlainDecimal(a.text, value)) return fail(want.str());
        if (value < kBase[column] || value > kBase[column] + 14) return fail(want.str() + ", in its range");
        const double x = value < 10 ? e.smallX : e.call.x;
        if (a.x != x || a.y != e.call.y || a.w != 100 || a.condense)
          return fail(want.str() + " and x " + std::to_string(int(x)));
        numbers.push_back({s, e.card, column, e.row, value});
      } else if (!SameCall(a, e.call)) {
        std::ostringstream want;
        want << "expected " << e.call;
        return fail(want.str());
      }
      ++i;
    }
  }
  if (i >= actual.size() || actual[i].op != GraphicsCall::Released) return fail("expected the page to be released");
  ++i;
  if (i != actual.size()) return fail("calls after the end of the job");
  return numbers;
}
