#pragma once
// The setting variables read together, and the values they hold when no
// settings file says otherwise: what a first run shows and prints, and
// what a file keeps for each key it lacks.

#include "state/globals.h"

#include <cstdint>
#include <ostream>
#include <string>

// Every value not named is the default.
struct SettingValues {
  int32_t top = 70, left = 50, batch = 1;
  std::string topLabel = "Fun BINGO 1", bottomLabel = "Fun BINGO 2", topColor = "Black", bottomColor = "Black",
              format = "US Letter";
  friend bool operator==(const SettingValues &, const SettingValues &) = default;
  friend void PrintTo(const SettingValues &v, std::ostream *os) {
    *os << "{" << v.top << "," << v.left << " batch " << v.batch << " labels '" << v.topLabel << "' '" << v.bottomLabel
        << "' colours '" << v.topColor << "' '" << v.bottomColor << "' format '" << v.format << "'}";
  }
};

inline const SettingValues kDefaults{};

// What the setting variables hold now.
inline SettingValues Loaded() {
  return {Window1Top,        Window1Left,     PrintBatchSize,     MyTopLabelText,
          MyBottomLabelText, MyTopLabelColor, MyBottomLabelColor, MyPrintFormat};
}
