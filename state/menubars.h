#pragma once
// The two menu bars: MenuBar1 for the application and the control panel,
// MenuBar2 for the help window. Each is built once, on first request.

#include "framework/menu.h"

#include <memory>

class MenuBar1 : public fw::MenuBar {
public:
  void Constructor() override;
  void Untitled0(); // File
  void Untitled1(); // Edit
  void Untitled2(); // Print Batch Size
  void Untitled3(); // Print Format
  void Untitled4(); // Check for Update
  void Untitled5(); // Help

  static std::shared_ptr<MenuBar1> Instance();
  static void Release();
};

class MenuBar2 : public fw::MenuBar {
public:
  void Constructor() override;
  void Untitled0(); // File
  void Untitled1(); // Edit

  static std::shared_ptr<MenuBar2> Instance();
  static void Release();
};
