/*
 * Runs poppler's command-line tools on a PDF and turns what they print into values with regular
 * expressions, or loads the picture they write.
 */
#include "tests/support/PdfPage.h"

#include <cstdio>
#include <regex>
#include <sstream>

#include "platform/gui/ImageObject.h"
#include "tests/support/TestEnvironment.h"

namespace zw::test {

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string Output(const std::string& command) { return CommandOutput(command); }

}  // namespace

PdfInfo ReadPdfInfo(const std::string& pdf) {
  PdfInfo info;
  const std::string text = Output("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
  std::smatch m;
  // When pdfinfo fails it prints nothing that matches, and pages stays 0; the size below stays 0
  // in the same way.
  if (std::regex_search(text, m, std::regex("Pages:\\s+(\\d+)"))) info.pages = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Page size:\\s+([0-9.]+) x ([0-9.]+)"))) {
    info.width = std::stod(m[1]);
    info.height = std::stod(m[2]);
  }
  return info;
}

std::vector<PdfWord> ReadPdfWords(const std::string& pdf) {
  std::vector<PdfWord> words;
  const std::string html = Output("pdftotext -f 1 -l 1 -bbox " + Quoted(pdf) + " - 2>/dev/null");
  const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    // The text is the fifth capture but the first member, so the box follows from captures 1 to 4.
    words.push_back({m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  }
  return words;
}

std::string PdfText(const std::string& pdf) { return Output("pdftotext -f 1 -l 1 " + Quoted(pdf) + " - 2>/dev/null"); }

wxImage RenderPdfPage(const std::string& pdf, int dpi) {
  EnsureImageHandlers();
  const std::string stem = pdf + ".page";
  // With -singlefile pdftoppm adds no page number to the stem: a.pdf gives a.pdf.page.png, the
  // name loaded below.
  Output("pdftoppm -f 1 -l 1 -singlefile -r " + std::to_string(dpi) + " -png " + Quoted(pdf) + " " + Quoted(stem));
  wxImage image;
  image.LoadFile(stem + ".png", wxBITMAP_TYPE_PNG);
  return image;
}

}  // namespace zw::test
