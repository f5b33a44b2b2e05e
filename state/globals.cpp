/*
 * Defines the shared card-design and print values with their start states. ResetSharedValues puts
 * every one of them back to those states; the test fixtures call it on set-up and tear-down.
 */
#include "globals.h"

int32_t PrintBatchSize = 0;
std::string MyPrintFormat;
std::string MyTopLabelText;
std::string MyBottomLabelText;
std::string MyTopLabelColor;
std::string MyBottomLabelColor;
bool TestDrive = false;
std::shared_ptr<fw::Picture> FSImageSource;
std::shared_ptr<fw::Picture> FSImage;
int32_t Window1Top = 0;
int32_t Window1Left = 0;

void ResetSharedValues() {
  PrintBatchSize = 0;
  MyPrintFormat.clear();
  MyTopLabelText.clear();
  MyBottomLabelText.clear();
  MyTopLabelColor.clear();
  MyBottomLabelColor.clear();
  TestDrive = false;
  FSImageSource.reset();
  FSImage.reset();
  Window1Top = 0;
  Window1Left = 0;
}
