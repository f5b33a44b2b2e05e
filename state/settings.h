#pragma once
// The settings store: "pellowin.txt" in the user's preferences folder
// carries the card design, the print choices and the main window's
// position from one run to the next. It is read once, when the application
// opens, and written once, when the main window closes.
//
// One entry per line. "#", the key, one blank and the value is a directive;
// a line that starts with "'" is a comment; any other line, an empty one
// included, ends the reading. Keys ignore letter case and a later line
// wins; a key the file lacks keeps its default. The file is UTF-8; a line
// that is not is read as Windows-1252, and written back as UTF-8. Labels
// are the one value with an inner separator: the top and the bottom label
// joined by ",", with "," and "\" inside a label written as "\," and "\\".

#include "framework/files.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One directive line as read: its key in lower case and its value, which
// is every character after the first blank, untrimmed.
class directiveClass {
public:
  std::string name;
  std::string text;
};

// The directives of the settings file, in file order from index 1; slot 0
// is there from the start and holds nothing.
extern std::vector<std::shared_ptr<directiveClass>> Directives;

// Appends the directives of file to Directives. False when there is no file
// or it cannot be opened for reading; true otherwise, also for an empty
// file and when the reading stops early.
bool ReadDirectives(const std::shared_ptr<fw::FolderItem> &file);
// The reading itself, from the file's bytes in memory: appends the
// directives they hold to Directives, stopping where the reading of the
// file stops. eachLine, when given, runs after every line read.
void ParseDirectives(std::string_view fileBytes, void (*eachLine)() = nullptr);
// Sets the setting variables to their defaults, then copies Directives
// into them, in file order, so a later line wins and a key no line names
// keeps its default. eachRecord, when given, runs after every record.
void ApplyDirectives(void (*eachRecord)() = nullptr);
// Fills the setting variables from the settings file, or with the defaults
// when it cannot be read.
void LoadSettings();
// Writes the settings file anew from the setting variables and the live
// main window's position (with no main window open, Window1Top and
// Window1Left, where it opens). A line break inside a value is written as a
// blank, so every value stays on its line. Whatever goes wrong, the
// previous file is either replaced whole or left as it was. A file that
// the last LoadSettings found but could not read is never replaced: it
// holds settings this run never saw. Nothing when the file was written;
// otherwise a sentence for the user that names the file and says why it
// was not.
std::optional<std::string> SaveSettings();

// Program start and exit: Directives with its one empty slot, and empty.
void InitDirectives();
void ReleaseDirectives();

// The "Labels" value: the two labels joined, and split again.
std::string JoinLabels(const std::string &top, const std::string &bottom);
std::pair<std::string, std::string> SplitLabels(const std::string &value);
