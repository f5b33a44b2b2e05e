#pragma once
// Prints the help window's text page by page, with the page number and the
// time of printing at the foot of every page, and closes the help window.

void PrintHelpText();
