/*
 * Builds the expected drawing of a bingo sheet from the two layout tables and checks a recorded
 * print run against it. Builder appends one Expected per drawn element (grid squares, heading
 * letters, numbers, the centre picture, labels, maker line), and ExpectedSheet calls it in each
 * layout's own drawing order. MatchRun drops the state-setting calls from the recording, then
 * walks the expected sheet once per sheet, with a NextPage between sheets and a Released at the
 * end, and reports the first mismatch. A number element matches any plain decimal in its column's
 * fifteen-value range, and the values drawn are returned.
 */
#include "layout_tables.h"

#include "cards/printcards.h"

#include "version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

// Rows are 52 points apart, the square pitch Grid uses; the upper rows are the same on both
// formats and only the lower cards' rows differ.
constexpr std::array<double, 5> kLetterUpperRows = {135, 187, 239, 291, 343};
constexpr std::array<double, 5> kLetterLowerRows = {485, 537, 589, 641, 693};
constexpr std::array<double, 5> kA4UpperRows = {135, 187, 239, 291, 343};
constexpr std::array<double, 5> kA4LowerRows = {510, 562, 614, 666, 718};

// Column c holds numbers kBase[c] to kBase[c] + 14, e.g. column G 46 to 60; MatchRun checks each
// drawn number against this range.
const char *const kLetters[5] = {"B", "I", "N", "G", "O"};
const int kBase[5] = {1, 16, 31, 46, 61};

// Casting through unsigned char keeps tolower defined for bytes above 127, as in UTF-8 text.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

constexpr fw::Color kBlack{0, 0, 0, 0};
// Heading letters and numbers; the maker line; a label, in its colour.
const DrawState kCardText{"Helvetica", 30, false, kBlack};
const DrawState kMakerText{"Helvetica", 10, false, kBlack};
// Labels are bold 40-point Courier in the colour ExpectedColor gives for the name.
DrawState LabelText(const std::string &color) { return {"Courier", 40, true, ExpectedColor(color)}; }

// Appends the elements of a sheet, each in the state it must be drawn in.
class Builder {
public:
  // Keeps a reference to the layout, which must outlive the builder; the two spec functions return
  // function-local statics.
  Builder(const LayoutSpec &layout, const fw::Picture *picture) : spec_(layout), picture_(picture) {}
  std::vector<Expected> out;

  // 24 squares of 50 points on a 52-point pitch, the centre cell skipped; only the colour is set,
  // as SameElement compares nothing else for an outline.
  void Grid(int card) {
    const CardSpec &c = spec_.cards[size_t(card)];
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 5; ++col)
        if (row != 2 || col != 2) {
          GraphicsCall square{GraphicsCall::DrawRect, {}, c.left + 52 * col, c.top + 52 * row, 50, 50};
          square.state.color = kBlack;
          Add(square);
        }
  }
  void Heading(int card, int column) {
    const CardSpec &c = spec_.cards[size_t(card)];
    Text(kLetters[column], c.headingX[size_t(column)], c.headingY, 10, kCardText);
  }
  // The centre cell of column N gets the picture, 50 by 50 from a 100 by 100 source, instead of a
  // number. Numbers are placeholders with no text: MatchRun accepts any value of the column there.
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
      e.call.state = kCardText;
      e.card = card;
      e.column = column;
      e.row = row;
      // Only column B can hold a value below 10, so the other columns' smallX is just their usual
      // x.
      e.smallX = column == 0 ? c.smallBX : e.call.x;
      out.push_back(e);
    }
  }
  void Label(const std::string &text, const std::string &color, double y) {
    // The label's x depends on its character count, not its byte count.
    Text(text, LabelX(spec_, LengthOf(text)), y, 700, LabelText(color));
  }
  // The maker line is built by literal concatenation with the host macro from version.h, two
  // blanks between.
  void Maker() { Text("Orvane  " PELLOWIN_WEB_HOST, spec_.makerX, spec_.makerY, 300, kMakerText); }

private:
  void Add(const GraphicsCall &c) { out.push_back({c}); }
  void Text(const std::string &s, double x, double y, double wrap, const DrawState &state) {
    GraphicsCall c{GraphicsCall::DrawString, s, x, y, wrap};
    c.state = state;
    Add(c);
  }
  // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): a two-byte letter or a
  // four-byte emoji counts as one.
  static int LengthOf(const std::string &utf8) {
    int n = 0;
    for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
    return n;
  }

  const LayoutSpec &spec_;
  const fw::Picture *picture_;
};

// The same element in the same place, and what it is drawn in where that
// shows on the page: a text's font, size, weight and colour, an outline's
// colour; a picture looks the same in any state.
bool SameElement(const GraphicsCall &a, const GraphicsCall &e) {
  // Ops with no case below, such as NextPage, match on the op alone.
  if (a.op != e.op) return false;
  switch (e.op) {
  case GraphicsCall::DrawString:
    return a.text == e.text && a.x == e.x && a.y == e.y && a.w == e.w && a.condense == e.condense && a.state == e.state;
  case GraphicsCall::DrawRect:
    return a.x == e.x && a.y == e.y && a.w == e.w && a.h == e.h && a.state.color == e.state.color;
  case GraphicsCall::DrawPicture:
    return a.picture == e.picture && a.x == e.x && a.y == e.y && a.w == e.w && a.h == e.h && a.sx == e.sx &&
           a.sy == e.sy && a.sw == e.sw && a.sh == e.sh;
  default: return true;
  }
}

// Failure text; it adds the same state parts SameElement compares: the whole state for text, the
// colour for an outline.
std::string Described(const GraphicsCall &c) {
  std::ostringstream os;
  os << c;
  if (c.op == GraphicsCall::DrawString) os << " in " << c.state;
  else if (c.op == GraphicsCall::DrawRect) os << " in " << ColorText(c.state.color);
  return os.str();
}

// A number's text is its plain decimal form: no sign, blank or leading zero.
bool PlainDecimal(const std::string &s, int &value) {
  // Rejects empty text, more than two characters and a leading zero, so "0" and "07" fail; at most
  // two digits keeps stoi from overflowing. value is set only on success.
  if (s.empty() || s.size() > 2 || s[0] == '0') return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  value = std::stoi(s);
  return true;
}

} // namespace

// A length of 0 or less gives 0; 1 to 16 reads the table.
double LabelX(const LayoutSpec &layout, int length) {
  if (length <= 0) return 0;
  if (length <= 16) return layout.labelX[size_t(length - 1)];
  // Longer ones go on moving left half a character a character.
  return layout.labelX[15] - 12.0 * (length - 16);
}

// Built once on first call. Cards run upper left, upper right, lower left, lower right, each as
// left, top, headingX, headingY, smallBX, numberX, rowY, pictureX, pictureY; the picture sits two
// squares in, e.g. card 1 at 10 + 104 = 114 and 100 + 104 = 204.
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

// Same layout of fields; the lower cards start at 475, so their picture y is 475 + 104 = 579, and
// this format draws card by card.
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

// The name is compared without regard to case; any other name expects the same colour as kBlack.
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
  Builder b(layout, picture);
  if (!layout.cardByCard) {
    // Piece by piece across the four cards: grids, heading letters letter
    // by letter, the maker line, the labels, then the numbers column by
    // column, card 3 before card 2 in column I.
    for (int card = 0; card < 4; ++card) b.Grid(card);
    for (int column = 0; column < 5; ++column)
      for (int card = 0; card < 4; ++card) b.Heading(card, column);
    b.Maker();
    b.Label(top, topColor, layout.topLabelY);
    b.Label(bottom, bottomColor, layout.bottomLabelY);
    // Rows are columns, entries card indices.
    const int order[5][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    for (int column = 0; column < 5; ++column)
      for (int card : order[column]) b.Numbers(card, column);
    return b.out;
  }
  // Card by card, the labels after the first card's grid, the maker line last.
  for (int card = 0; card < 4; ++card) {
    b.Grid(card);
    // Labels are drawn once per sheet, after the first card's grid.
    if (card == 0) {
      b.Label(top, topColor, layout.topLabelY);
      b.Label(bottom, bottomColor, layout.bottomLabelY);
    }
    for (int column = 0; column < 5; ++column) b.Heading(card, column);
    for (int column = 0; column < 5; ++column) b.Numbers(card, column);
  }
  b.Maker();
  return b.out;
}

std::vector<DrawnNumber> MatchRun(const std::vector<GraphicsCall> &actual, const std::vector<Expected> &sheet,
                                  int sheets) {
  // What reached the page, in order; the setters show in each element's state.
  std::vector<GraphicsCall> drawn;
  for (const GraphicsCall &c : actual)
    if (!c.SetsState()) drawn.push_back(c);

  std::vector<DrawnNumber> numbers;
  size_t i = 0;
  // Records the failure with the index into the filtered list and what was drawn there, and
  // returns the numbers matched so far.
  auto fail = [&](const std::string &what) {
    std::ostringstream os;
    os << "element " << i << ": " << what;
    if (i < drawn.size()) os << "; drawn: " << Described(drawn[i]);
    ADD_FAILURE() << os.str();
    return numbers;
  };
  for (int s = 0; s < sheets; ++s) {
    if (s > 0) {
      // Every sheet after the first must begin with a page break.
      if (i >= drawn.size() || drawn[i].op != GraphicsCall::NextPage) return fail("expected NextPage");
      ++i;
    }
    for (const Expected &e : sheet) {
      if (i >= drawn.size()) return fail("the run ended early");
      const GraphicsCall &a = drawn[i];
      // A set column marks a number placeholder.
      if (e.column >= 0) {
        int value = 0;
        const int column = e.column;
        std::ostringstream want;
        // Indexing the literal gives the column's letter.
        want << "a number of column "
             << "BINGO"[column] << " of card " << e.card + 1 << " at y " << e.call.y << " wrap 100 in " << e.call.state;
        if (a.op != GraphicsCall::DrawString || !PlainDecimal(a.text, value)) return fail(want.str());
        if (value < kBase[column] || value > kBase[column] + 14) return fail(want.str() + ", in its range");
        // E.g. card 1 on US Letter: 7 is expected at smallBX 28, 12 at numberX[0] 18.
        const double x = value < 10 ? e.smallX : e.call.x;
        // A number must not be condensed.
        if (a.x != x || a.y != e.call.y || a.w != 100 || a.condense || !(a.state == e.call.state))
          return fail(want.str() + " and x " + std::to_string(int(x)));
        numbers.push_back({s, e.card, column, e.row, value});
      } else if (!SameElement(a, e.call)) {
        return fail("expected " + Described(e.call));
      }
      ++i;
    }
  }
  // After the last sheet exactly one release ends the run; anything after it fails.
  if (i >= drawn.size() || drawn[i].op != GraphicsCall::Released) return fail("expected the page to be released");
  ++i;
  if (i != drawn.size()) return fail("calls after the end of the job");
  return numbers;
}
