#pragma once
// The pieces every card-sheet layout is made of: a card's grid, heading
// letters and columns of numbers, the two labels and the maker line. A
// layout says where each piece goes and in which order it is drawn.

#include "framework/color.h"
#include "framework/graphics.h"
#include "framework/intlist.h"

#include <array>
#include <string>

namespace cardsheet {

// Where the pieces of one card stand on the sheet, in points; text
// positions are baselines. Columns count from 0 (B) to 4 (O).
struct CardPlace {
  double left, top; // top-left corner of the grid
  std::array<double, 5> headingX;
  double headingY;
  std::array<double, 5> numberX; // column B: its numbers of 10 and more
  double smallNumberX;           // column B: its numbers below 10
  std::array<double, 5> rowY;
};

// A card's grid is this wide and this high, from its corner.
inline constexpr double kGridSize = 258;

// A label's x for each length from 1 to 16 characters.
using LabelTable = std::array<double, 16>;

// Where a layout puts its labels: the table made for Courier labels, and
// the span across the sheet (the cards') that every glyph must keep within.
struct LabelPlace {
  LabelTable x;
  double left, right;
};

// The 24 squares of the card's grid, row by row, the centre cell left open.
void DrawGrid(fw::Graphics &g, const CardPlace &card);
void DrawHeading(fw::Graphics &g, const CardPlace &card, int column);
// Fills the list with the column's 15 values in order and shuffles it.
void ShuffleColumn(fw::IntegerList &list, int column);
// Draws the first five entries of the shuffled list down the card's column;
// in column N the third gives way to the picture of the free square.
void DrawColumn(fw::Graphics &g, const fw::IntegerList &list, const CardPlace &card, int column);

fw::Color LabelColor(const std::string &name);
// Sets the label style and colour, then draws the label on baseline y. A
// label as wide as n Courier characters starts where the table puts a
// Courier label of n characters; one too wide for the span is drawn
// smaller until it fits.
void DrawLabel(fw::Graphics &g, const std::string &text, const std::string &colorName, const LabelPlace &place,
               double y);
std::string MakerLine();
// Sets the size of the maker line and draws it in the font and colour in force.
void DrawMakerLine(fw::Graphics &g, double x, double y);

// The two sheets, one per page.
void DrawUSLetterSheet(fw::Graphics &g, fw::IntegerList &list);
void DrawA4Sheet(fw::Graphics &g, fw::IntegerList &list);

} // namespace cardsheet
