// The A4 sheet: each card's pieces are placed from the card's corner, and
// the sheet is drawn card by card.
#include "sheetlayout.h"

#include "state/globals.h"

namespace cardsheet {
namespace {

constexpr CardPlace Card(double left, double top, double headingBOffset) {
  return {left,
          top,
          {left + headingBOffset, left + 73, left + 118, left + 168, left + 221},
          top - 10,
          {left + 8, left + 60, left + 113, left + 164, left + 216},
          left + 18,
          {top + 35, top + 87, top + 139, top + 191, top + 243}};
}

// Cards 1 and 2 side by side above cards 3 and 4; card 2's "B" stands
// three points further left than the others'.
constexpr CardPlace kCards[4] = {Card(10, 100, 16), Card(305, 100, 13), Card(10, 475, 16), Card(305, 475, 16)};

// Centred over the cards, and kept within their span.
constexpr LabelPlace kLabels = {{276, 264, 252, 240, 228, 216, 204, 192, 181, 169, 157, 144, 133, 121, 109, 97},
                                kCards[0].left,
                                kCards[1].left + kGridSize};
constexpr double kTopLabelY = 56;
constexpr double kBottomLabelY = 431;
constexpr double kMakerX = 166, kMakerY = 755;

void HeadingsAndNumbers(fw::Graphics &g, fw::IntegerList &list, const CardPlace &card) {
  for (int column = 0; column < 5; ++column) DrawHeading(g, card, column);
  for (int column = 0; column < 5; ++column) {
    ShuffleColumn(list, column);
    if (column == 0) g.SetTextSize(30);
    DrawColumn(g, list, card, column);
  }
}

} // namespace

void DrawA4Sheet(fw::Graphics &g, fw::IntegerList &list) {
  DrawGrid(g, kCards[0]);
  DrawLabel(g, MyTopLabelText, MyTopLabelColor, kLabels, kTopLabelY);
  DrawLabel(g, MyBottomLabelText, MyBottomLabelColor, kLabels, kBottomLabelY);
  g.SetTextFont("Helvetica");
  g.SetTextSize(30);
  g.SetForeColor(fw::kBlack);
  g.SetBold(false);
  HeadingsAndNumbers(g, list, kCards[0]);

  for (int card = 1; card < 4; ++card) {
    DrawGrid(g, kCards[card]);
    g.SetTextFont("Helvetica");
    g.SetTextSize(30);
    g.SetBold(false);
    HeadingsAndNumbers(g, list, kCards[card]);
  }

  DrawMakerLine(g, kMakerX, kMakerY);
}

} // namespace cardsheet
