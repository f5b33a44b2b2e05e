#include "sheetlayout.h"

#include "state/globals.h"

#include "framework/runtime.h"
#include "framework/text.h"

#include "version.h"

#include <algorithm>
#include <cmath>

namespace cardsheet {
namespace {

constexpr double kSquare = 50;
constexpr double kPitch = 52;
constexpr double kCentre = 2 * kPitch; // offset of the free square from the card's corner

constexpr const char *kHeadings[5] = {"B", "I", "N", "G", "O"};
constexpr int32_t kFillBase[5] = {1, 16, 31, 46, 61};
constexpr int kColumnN = 2;

constexpr double kLabelSize = 40;

// The table's start for a label `cells` Courier characters wide. Between
// two lengths the start moves in proportion; past either end of the table
// the label keeps that end's centre, moving half a character (12 points at
// 40) for each character.
double TableX(const LabelTable &table, double cells) {
  // A Courier label measures whole characters, give or take rounding, and
  // takes the table's very entry.
  if (const double whole = std::round(cells); std::abs(cells - whole) < 0.01) cells = whole;
  constexpr double kHalfCell = 12;
  if (cells <= 1) return table[0] + (1 - cells) * kHalfCell;
  if (cells >= 16) return table[15] - (cells - 16) * kHalfCell;
  const auto k = size_t(cells);
  return table[k - 1] + (cells - double(k)) * (table[k] - table[k - 1]);
}

} // namespace

void DrawGrid(fw::Graphics &g, const CardPlace &card) {
  for (double y = card.top; y <= card.top + 4 * kPitch; y += kPitch) {
    for (double x = card.left; x <= card.left + 4 * kPitch; x += kPitch) {
      if (!(y == card.top + kCentre && x == card.left + kCentre)) g.DrawRect(x, y, kSquare, kSquare);
      fw::RuntimeBackgroundTask();
    }
    fw::RuntimeBackgroundTask();
  }
}

void DrawHeading(fw::Graphics &g, const CardPlace &card, int column) {
  g.DrawString(kHeadings[column], card.headingX[size_t(column)], card.headingY, 10, false);
}

void ShuffleColumn(fw::IntegerList &list, int column) {
  for (int k = 0; k <= 14; ++k) {
    list.Set(k, kFillBase[column] + k);
    fw::RuntimeBackgroundTask();
  }
  list.Shuffle();
}

void DrawColumn(fw::Graphics &g, const fw::IntegerList &list, const CardPlace &card, int column) {
  for (int row = 0; row < 5; ++row) {
    if (column == kColumnN && row == 2) {
      // Entry 2 of column N is never printed: its cell holds the picture.
      g.DrawPicture(FSImage.get(), card.left + kCentre, card.top + kCentre, kSquare, kSquare, 0, 0, kFreeSquare,
                    kFreeSquare);
      continue;
    }
    const int32_t value = list.Get(row);
    const double x = column == 0 && value < 10 ? card.smallNumberX : card.numberX[size_t(column)];
    g.DrawString(fw::StringStrInt32(value), x, card.rowY[size_t(row)], 100, false);
  }
}

fw::Color LabelColor(const std::string &name) {
  if (fw::StringEquals(name, "Blue")) return fw::RuntimeRGBA(0, 0, 255, 0);
  if (fw::StringEquals(name, "Green")) return fw::RuntimeRGBA(0, 255, 0, 0);
  if (fw::StringEquals(name, "Red")) return fw::RuntimeRGBA(255, 0, 0, 0);
  return fw::kBlack;
}

void DrawLabel(fw::Graphics &g, const std::string &text, const std::string &colorName, const LabelPlace &place,
               double y) {
  g.SetTextFont("Courier");
  g.SetTextSize(kLabelSize);
  g.SetBold(true);
  g.SetForeColor(LabelColor(colorName));
  double x = 0;
  if (!text.empty()) {
    // The table counts Courier characters; other scripts, emoji and the
    // fonts that stand in for them are wider or narrower, so the label is
    // measured as it will be drawn.
    const double room = place.right - place.left;
    const double cell = g.TextWidth("M");
    double width = g.TextWidth(text);
    // Font sizes do not scale widths exactly; a second try makes up for it.
    for (int tries = 0; width > room && tries < 30; ++tries) {
      g.SetTextSize(g.TextSize() * room / width);
      width = g.TextWidth(text);
    }
    const double cells = cell > 0 ? width / cell : fw::StringLen(text);
    x = std::max(place.left, std::min(TableX(place.x, cells), place.right - width));
  }
  g.DrawString(text, x, y, 700, false);
}

std::string MakerLine() { return std::string("Orvane  ") + PELLOWIN_WEB_HOST; }

void DrawMakerLine(fw::Graphics &g, double x, double y) {
  g.SetTextSize(10);
  g.DrawString(MakerLine(), x, y, 300, false);
}

} // namespace cardsheet
