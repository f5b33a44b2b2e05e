#include "window1.h"

#include "printcards.h"

#include "state/batchsizes.h"
#include "state/globals.h"
#include "state/printchoices.h"
#include "state/settings.h"

#include "framework/dialogs.h"
#include "framework/graphics.h"
#include "framework/opendialog.h"
#include "framework/runtime.h"

#include <string_view>

// The settings store finds the control panel in the window registry by
// this name.
static_assert(std::string_view(Window1::kClassName) == kWindow1ClassName);

// What the control panel does. The window keeps nothing of its own: every
// edit goes straight into the shared card design, and what it shows at
// open comes from there.

void Window1::MyTopLabel_TextChange(fw::TextField &) {
  MyTopLabelText = fw::NotNil(MyTopLabel(), "MyTopLabel missing")->Text();
}

void Window1::MyBottomLabel_TextChange(fw::TextField &) {
  MyBottomLabelText = fw::NotNil(MyBottomLabel(), "MyBottomLabel missing")->Text();
}

void Window1::TakeTestDrive_Action(fw::PushButton &) {
  // The print run clears it after the first sheet: a test is one sheet.
  TestDrive = true;
  PrintCardsInChosenLayout();
}

void Window1::TopLabelColor_Open(fw::ComboBox &) {
  fw::NotNil(TopLabelColor(), "TopLabelColor missing")->SetText(MyTopLabelColor);
}

void Window1::TopLabelColor_TextChanged(fw::ComboBox &) {
  MyTopLabelColor = fw::NotNil(TopLabelColor(), "TopLabelColor missing")->Text();
}

void Window1::BottomLabelColor_TextChanged(fw::ComboBox &) {
  MyBottomLabelColor = fw::NotNil(BottomLabelColor(), "BottomLabelColor missing")->Text();
}

void Window1::BottomLabelColor_Open(fw::ComboBox &) {
  fw::NotNil(BottomLabelColor(), "BottomLabelColor missing")->SetText(MyBottomLabelColor);
}

void Window1::MyGetJPG_Action(fw::PushButton &) {
  fw::OpenDialog dialog;
  dialog.Constructor();
  auto file = dialog.ShowModal();
  if (!file) return;
  // A file that is no picture leaves the source empty but keeps the copy
  // the cards and the preview already show. The old source goes first,
  // since it is replaced either way: a large photograph is then never held
  // twice.
  FSImageSource.reset();
  // Only the copy is ever drawn, so a photograph need not be decoded at
  // its full size.
  FSImageSource = fw::Picture::Open(file->NativePath(), kFreeSquare, kFreeSquare);
  if (!FSImageSource) return;
  FSImage = fw::NotNil(fw::Picture::New(kFreeSquare, kFreeSquare, 32), "no picture for the free square");
  {
    auto g = FSImage->GetGraphics();
    g->DrawPicture(FSImageSource.get(), 0, 0, kFreeSquare, kFreeSquare, 0, 0, FSImageSource->Width(),
                   FSImageSource->Height());
  }
  fw::NotNil(LogoCanvas(), "LogoCanvas missing")->SetBackdrop(FSImage);
}

void Window1::Event_Open() {
  Window1::Instance()->SetTop(Window1Top);
  Window1::Instance()->SetLeft(Window1Left);

  // The marks show what a print run will do with the loaded values.
  const BatchSizeItem &chosen = BatchSizeItemFor(PrintBatchSize);
  for (const BatchSizeItem &item : kBatchSizeItems)
    if (&item != &chosen) fw::NotNil(BarItem(item.name), "batch-size item missing")->SetChecked(false);
  fw::NotNil(BarItem(chosen.name), "batch-size item missing")->SetChecked(true);

  if (A4Chosen()) {
    fw::NotNil(PrintFormatA4(), "print-format item missing")->SetChecked(true);
    fw::NotNil(PrintFormatUSLetter(), "print-format item missing")->SetChecked(false);
  } else {
    fw::NotNil(PrintFormatUSLetter(), "print-format item missing")->SetChecked(true);
    fw::NotNil(PrintFormatA4(), "print-format item missing")->SetChecked(false);
  }

  fw::NotNil(MyTopLabel(), "MyTopLabel missing")->SetText(MyTopLabelText);
  fw::NotNil(MyBottomLabel(), "MyBottomLabel missing")->SetText(MyBottomLabelText);
}

void Window1::Event_Close() {
  // The day's changes are lost when the save fails: the user hears of it
  // once, and the program ends all the same.
  if (const auto failure = SaveSettings()) fw::RuntimeMsgBox(*failure);
  fw::RuntimeApplicationQuit(0);
}
