#pragma once
// Print jobs made without asking anyone: a job that goes to a PDF file.
// The print dialog (fw::Desktop::OpenPrinterDialog) makes jobs the same way.

#include "graphics.h"

#include <memory>
#include <string>

namespace fw {

enum class PaperSize { Letter, A4 };

// The first page of a print job that writes a PDF file at path, on paper
// of that size, portrait, with the print system's default margins, as the
// print dialog's "Print to File" does; copies is what the job's Copies()
// reports. The job ends when the surface is released: the file is written
// then, and a file that cannot be written is reported to the user. When
// nothing was drawn, no file is written.
std::unique_ptr<Graphics> NewPdfPrintJob(const std::string &path, PaperSize paper, int copies = 1);

} // namespace fw
