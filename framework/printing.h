#pragma once
// Print jobs made without asking anyone: a job that goes to a PDF file.
// The print dialog (fw::Desktop::OpenPrinterDialog) makes jobs the same way.

#include "graphics.h"

#include <memory>
#include <string>

namespace fw {

enum class PaperSize { Letter, A4 };

// The first page of a print job that writes a PDF file at path, on paper
// of that size, portrait, with the print system's default margins. The
// job ends when the surface is released; when nothing was drawn on it, no
// file is written.
std::unique_ptr<Graphics> NewPdfPrintJob(const std::string &path, PaperSize paper);

} // namespace fw
