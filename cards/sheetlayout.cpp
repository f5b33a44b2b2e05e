#include "sheetlayout.h"

#include "core/globals.h"

#include "framework/runtime.h"
#include "framework/text.h"

#include "version.h"

namespace cardsheet {
namespace {

constexpr double kSquare = 50;
constexpr double kPitch = 52;
constexpr double kCentre = 2 * kPitch; // offset of the free square from the card's corner

constexpr const char *kHeadings[5] = {"B", "I", "N", "G", "O"};
constexpr int32_t kFillBase[5] = {1, 16, 31, 46, 61};
constexpr int kColumnN = 2;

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

double LabelX(const std::string &label, const LabelTable &table) {
  const int length = fw::StringLen(label);
  return length >= 1 && length <= 16 ? table[size_t(length - 1)] : 0;
}

fw::Color LabelColor(const std::string &name) {
  if (fw::StringEquals(name, "Blue")) return fw::RuntimeRGBA(0, 0, 255, 0);
  if (fw::StringEquals(name, "Green")) return fw::RuntimeRGBA(0, 255, 0, 0);
  if (fw::StringEquals(name, "Red")) return fw::RuntimeRGBA(255, 0, 0, 0);
  return fw::kBlack;
}

void DrawLabel(fw::Graphics &g, const std::string &text, const std::string &colorName, double x, double y) {
  g.SetTextFont("Courier");
  g.SetTextSize(40);
  g.SetBold(true);
  g.SetForeColor(LabelColor(colorName));
  g.DrawString(text, x, y, 700, false);
}

std::string MakerLine() { return std::string("Orvane  ") + PELLOWIN_WEB_HOST; }

void DrawMakerLine(fw::Graphics &g, double x, double y) {
  g.SetTextSize(10);
  g.DrawString(MakerLine(), x, y, 300, false);
}

} // namespace cardsheet
