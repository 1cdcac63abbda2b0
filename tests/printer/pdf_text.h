#pragma once

#include <string>
#include <vector>

namespace quorvel::testing {

// A text line as pdftotext finds it: its top, left and right ends in points from the
// page's top-left corner, and its words joined by single blanks (UTF-8).
struct PdfLine {
  double top = 0;
  double left = 0;
  double right = 0;
  std::string text;
};

struct PdfPage {
  double width = 0;
  double height = 0;
  std::vector<PdfLine> lines;  // top to bottom
};

// The pages of a PDF file with their text lines, read back with `pdftotext -bbox-layout`.
// Fails the current test (and returns no pages) when the file cannot be read.
std::vector<PdfPage> ReadPdfPages(const std::string& path);

// The page's lines with their tops, one to a row, for failure messages.
std::string Describe(const PdfPage& page);

// The text with every blank removed, since pdftotext turns runs of blanks into word breaks.
std::string WithoutBlanks(std::string text);

}  // namespace quorvel::testing
