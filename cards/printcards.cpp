#include "printcards.h"

// The sheet layouts are not drawn yet.
void PrintCardsUSLetter() {}
void PrintCardsA4() {}
