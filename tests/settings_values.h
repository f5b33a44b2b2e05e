#pragma once
// What the settings tests share beyond the values themselves: preferences
// folders that cannot hold the file.

#include "fake_desktop.h"

#include "setting_values.h"

#include <string>

using Values = SettingValues;

// A preferences "folder" that is a plain file: nothing in it can be opened
// or created.
struct FileAsPreferencesFolder : FakeDesktop {
  std::string PreferencesFolder() override { return prefs.filePath("plain-file").toStdString(); }
};

struct NoPreferencesFolder : FakeDesktop {
  std::string PreferencesFolder() override { return {}; }
};
