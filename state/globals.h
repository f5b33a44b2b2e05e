#pragma once
// The card design and the print choices, shared by the whole program. The
// settings store fills them at start, the control panel and the menus
// change them, the print routines read them, and they are saved on close.

#include "framework/graphics.h"

#include <cstdint>
#include <memory>
#include <string>

extern int32_t PrintBatchSize;
extern std::string MyPrintFormat;
extern std::string MyTopLabelText;
extern std::string MyBottomLabelText;
extern std::string MyTopLabelColor;
extern std::string MyBottomLabelColor;
extern bool TestDrive;
extern std::shared_ptr<fw::Picture> FSImageSource;
extern std::shared_ptr<fw::Picture> FSImage;
// The side of FSImage, the free-square picture every card prints and the
// control panel shows. A chosen file is scaled to it once, when it is loaded.
constexpr int kFreeSquare = 100;
extern int32_t Window1Top;
extern int32_t Window1Left;
// The class name the control panel is registered under in the framework's
// window registry, where the settings store finds its live position.
inline constexpr char kWindow1ClassName[] = "Window1.Window1";

// Puts every shared value back to its start state: zero, false, none, "".
void ResetSharedValues();
