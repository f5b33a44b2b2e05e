#pragma once
// The setting variables as one value, for the settings tests: what a file
// loaded, or what the controls left to be saved.

#include "fake_desktop.h"

#include "state/globals.h"

#include <cstdint>
#include <ostream>
#include <string>

// Every value not named is the default: the values a missing file gives,
// and a file keeps for each key it lacks.
struct Values {
  int32_t top = 70, left = 50, batch = 1;
  std::string topLabel = "Fun BINGO 1", bottomLabel = "Fun BINGO 2", topColor = "Black", bottomColor = "Black",
              format = "US Letter";
  friend bool operator==(const Values &, const Values &) = default;
  friend void PrintTo(const Values &v, std::ostream *os) {
    *os << "{" << v.top << "," << v.left << " batch " << v.batch << " labels '" << v.topLabel << "' '" << v.bottomLabel
        << "' colours '" << v.topColor << "' '" << v.bottomColor << "' format '" << v.format << "'}";
  }
};

inline Values Loaded() {
  return {Window1Top,        Window1Left,     PrintBatchSize,     MyTopLabelText,
          MyBottomLabelText, MyTopLabelColor, MyBottomLabelColor, MyPrintFormat};
}

inline const Values kDefaults{};

// A preferences "folder" that is a plain file: nothing in it can be opened
// or created.
struct FileAsPreferencesFolder : FakeDesktop {
  std::string PreferencesFolder() override { return prefs.filePath("plain-file").toStdString(); }
};

struct NoPreferencesFolder : FakeDesktop {
  std::string PreferencesFolder() override { return {}; }
};
