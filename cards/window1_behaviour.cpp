#include "window1.h"

#include "framework/runtime.h"

// What the control panel does; for now only closing is wired up.

void Window1::MyTopLabel_TextChange(fw::TextField &) {}
void Window1::MyBottomLabel_TextChange(fw::TextField &) {}
void Window1::TakeTestDrive_Action(fw::PushButton &) {}
void Window1::TopLabelColor_Open(fw::ComboBox &) {}
void Window1::TopLabelColor_TextChanged(fw::ComboBox &) {}
void Window1::BottomLabelColor_TextChanged(fw::ComboBox &) {}
void Window1::BottomLabelColor_Open(fw::ComboBox &) {}
void Window1::MyGetJPG_Action(fw::PushButton &) {}

void Window1::Event_Open() {}

void Window1::Event_Close() { fw::RuntimeApplicationQuit(0); }
