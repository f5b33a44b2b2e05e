#pragma once
// Printing sheets of four cards. Both routines take no arguments: they read
// the shared card design and print choices when they run.

// Shows the print dialog and prints PrintBatchSize sheets, or one sheet
// while TestDrive is set; a cancelled dialog prints nothing.
void PrintCardsUSLetter();
void PrintCardsA4();

// Prints a batch, or one sheet while TestDrive is set, in the layout the
// format stands for (A4Chosen): "Print Batch" and "Test" both print here.
void PrintCardsInChosenLayout();
