#pragma once
// The batch sizes the "Print Batch Size" menu offers, smallest first: the
// item's name, its caption and the number of sheets it stands for. The menu
// bar is built from this table, and the application's commands and the
// control panel move the check marks by it.

#include <array>
#include <cstdint>

struct BatchSizeItem {
  const char *name;
  const char *caption;
  int32_t sheets;
};

inline constexpr std::array<BatchSizeItem, 6> kBatchSizeItems = {{
    {"PrintBatchSizeSheet", "1 Sheet", 1},
    {"PrintBatchSizeSheets", "5 Sheets", 5},
    {"UntitledItem1", "10 Sheets", 10},
    {"UntitledItem2", "20 Sheets", 20},
    {"UntitledItem3", "50 Sheets", 50},
    {"UntitledItem4", "100 Sheets", 100},
}};
