// Reading a printed PDF back with poppler's tools: page count and size,
// the words with their boxes, and the page as a picture.
#pragma once

#include <wx/image.h>

#include <string>
#include <vector>

namespace zw::test {

struct PdfWord {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points
};

struct PdfInfo {
  int pages = 0;
  double width = 0, height = 0;  // points
};

PdfInfo ReadPdfInfo(const std::string& pdf);
std::vector<PdfWord> ReadPdfWords(const std::string& pdf);
// The first page at `dpi`, as pdftoppm renders it.
wxImage RenderPdfPage(const std::string& pdf, int dpi);
// The whole text of the first page.
std::string PdfText(const std::string& pdf);

}  // namespace zw::test
