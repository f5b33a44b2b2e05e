#pragma once
// Printing sheets of four cards. Both routines take no arguments: they read
// the shared card design and print choices when they run.

void PrintCardsUSLetter();
void PrintCardsA4();
