// Runs the GoogleTest suites inside a QApplication, headless unless told
// otherwise, so GUI tests drive real Qt widgets.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // ctest asks a newly built program for the list of its cases; listing
  // them needs no Qt.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Without a runtime folder Qt makes /tmp/runtime-$USER, one folder for every
  // process of the user; the tests keep theirs in their own build tree.
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", PELLOWIN_TEST_RUNTIME_DIR, 1);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
