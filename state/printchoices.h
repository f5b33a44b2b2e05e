#pragma once
// What prints is what the menus tick. The settings file may hold any batch
// size and any layout name; these decide, for the check marks and for every
// print run alike, which menu choice such a value stands for.

#include "state/batchsizes.h"

#include <cstdint>

// The "Print Batch Size" item that a number of sheets stands for: the item
// of that many sheets, or for a number the menu does not offer, the
// default, "1 Sheet". The settings store takes a batch size from the file
// through it, so PrintBatchSize always holds a size the menu ticks: a
// number from the file can neither start a run of another size nor one of
// no sheet at all.
const BatchSizeItem &BatchSizeItemFor(int32_t sheets);

// Whether MyPrintFormat stands for the "A4" layout: "A4" without regard to
// letter case or to blanks around it. Anything else stands for the default,
// "US Letter". The check mark, "Print Batch" and "Test" all ask here; the
// value itself stays as it came, and is saved so.
bool A4Chosen();
