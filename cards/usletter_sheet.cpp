// The US Letter sheet: every position is fixed, and the sheet is drawn
// piece by piece across its four cards.
#include "sheetlayout.h"

#include "state/globals.h"

#include <initializer_list>

namespace cardsheet {
namespace {

constexpr std::array<double, 5> kUpperRows = {135, 187, 239, 291, 343};
// The lower cards' numbers sit two points lower within their squares.
constexpr std::array<double, 5> kLowerRows = {485, 537, 589, 641, 693};

// Cards 1 and 2 side by side above cards 3 and 4.
constexpr CardPlace kCards[4] = {
    {10, 100, {28, 85, 130, 180, 233}, 90, {18, 70, 123, 174, 226}, 28, kUpperRows},
    {308, 100, {323, 380, 426, 476, 529}, 90, {315, 368, 420, 472, 524}, 325, kUpperRows},
    {10, 448, {28, 85, 130, 180, 233}, 438, {18, 70, 123, 174, 226}, 28, kLowerRows},
    {308, 448, {323, 380, 426, 476, 529}, 438, {315, 368, 420, 472, 524}, 325, kLowerRows},
};

// Centred over the cards, and kept within their span.
constexpr LabelPlace kLabels = {{275, 263, 251, 239, 227, 214, 202, 190, 179, 167, 155, 142, 131, 119, 107, 95},
                                kCards[0].left,
                                kCards[1].left + kGridSize};
constexpr double kTopLabelY = 56;
constexpr double kBottomLabelY = 405;
constexpr double kMakerX = 169, kMakerY = 730;

void Column(fw::Graphics &g, fw::IntegerList &list, int column, std::initializer_list<int> cardOrder) {
  for (int card : cardOrder) {
    ShuffleColumn(list, column);
    DrawColumn(g, list, kCards[card], column);
  }
}

} // namespace

void DrawUSLetterSheet(fw::Graphics &g, fw::IntegerList &list) {
  for (const CardPlace &card : kCards) DrawGrid(g, card);

  g.SetTextFont("Helvetica");
  g.SetTextSize(30);
  for (int column = 0; column < 5; ++column)
    for (const CardPlace &card : kCards) DrawHeading(g, card, column);

  DrawMakerLine(g, kMakerX, kMakerY);
  DrawLabel(g, MyTopLabelText, MyTopLabelColor, kLabels, kTopLabelY);
  DrawLabel(g, MyBottomLabelText, MyBottomLabelColor, kLabels, kBottomLabelY);

  g.SetTextFont("Helvetica");
  g.SetBold(false);
  g.SetForeColor(fw::kBlack);

  // Column B sets the number size once, before the first number it draws.
  ShuffleColumn(list, 0);
  g.SetTextSize(30);
  DrawColumn(g, list, kCards[0], 0);
  Column(g, list, 0, {1, 2, 3});
  Column(g, list, 1, {0, 2, 1, 3});
  Column(g, list, 2, {0, 1, 2, 3});
  Column(g, list, 3, {0, 1, 2, 3});
  Column(g, list, 4, {0, 1, 2, 3});
}

} // namespace cardsheet
