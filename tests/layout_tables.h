#pragma once
// The two sheet layouts as the printed sheets must show them, every
// position in points, and what a sheet draws, in which order and in which
// font, size, weight and colour, built from these tables. Tests compare a
// recorded print run against them.

#include "recording_graphics.h"

#include "framework/color.h"

#include <array>
#include <string>
#include <vector>

struct CardSpec {
  double left, top;
  std::array<double, 5> headingX; // B, I, N, G, O
  double headingY;
  double smallBX;                // column B, numbers below 10
  std::array<double, 5> numberX; // B (10 and more), I, N, G, O
  std::array<double, 5> rowY;
  double pictureX, pictureY;
};

struct LayoutSpec {
  const char *name;
  void (*print)();
  std::array<CardSpec, 4> cards;
  std::array<double, 16> labelX; // by label length 1 to 16
  double topLabelY, bottomLabelY, makerX, makerY;
  bool cardByCard; // A4 draws card by card, US Letter piece by piece
};

const LayoutSpec &USLetterSpec();
const LayoutSpec &A4Spec();

// Where a label of this many Courier characters starts, for as long as
// it fits over the cards at its full size and where the table centres it
// (up to 22 characters).
double LabelX(const LayoutSpec &layout, int length);

// One element a sheet draws, with call.state the font, size, weight and
// colour it must be drawn in (an outline only its colour; a picture
// none). A number stands for any value of its column, placed at call.x,
// or at smallX when it is a column-B number below 10.
struct Expected {
  GraphicsCall call;
  int card = -1, column = -1, row = -1; // set for a number
  double smallX = 0;
};

struct DrawnNumber {
  int sheet, card, column, row, value;
};

// What one sheet draws with these labels and colours, element by element
// in its drawing order. The labels are expected at their full size where
// the table puts them: a label too wide for that is the label tests' case.
std::vector<Expected> ExpectedSheet(const LayoutSpec &layout, const std::string &top, const std::string &topColor,
                                    const std::string &bottom, const std::string &bottomColor,
                                    const fw::Picture *picture);

// Compares what the recorded run drew with `sheets` expected sheets, page
// breaks between them, the release of the page at the end. The calls that
// set the drawing state are not compared, only the state each element is
// drawn in: a setter that changes nothing on the page passes. Reports the
// first difference as a test failure and returns the numbers drawn.
std::vector<DrawnNumber> MatchRun(const std::vector<GraphicsCall> &actual, const std::vector<Expected> &sheet,
                                  int sheets);

fw::Color ExpectedColor(const std::string &name);
