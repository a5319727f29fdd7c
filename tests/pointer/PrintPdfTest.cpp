// The map printed to a PDF page through the real GTK print dialog, on the
// small fixture map: one page of the chosen paper, the title centred over
// the map, the territory's colour inside the framed map rectangle.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "document/ZonewrightDoc.h"
#include "mapview/PrintJob.h"
#include "tests/support/GtkPrintDriver.h"
#include "tests/support/MapOnScreenFixture.h"

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

class PrintPdf : public zw::test::MapOnScreenTest {};

TEST_F(PrintPdf, Explore) {
  const int north = AddItem(LEVEL_TERRITORY, "North", 2, 0x0000FF);
  for (const char* c : {"C1", "C2", "C3", "C4", "C5", "C6"}) MoveUnit(Unit(c), north);
  view->RequestRedraw(nullptr, true);
  zw::test::GtkPrintDriver driver;
  const std::string pdf = WorkDir() + "page.pdf";
  zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), pdf);
  view->TitleTemplate = "Plan %H";
  view->ExpandTitles(0);
  EXPECT_TRUE(view->PrintView(1));
  EXPECT_EQ(driver.Confirmed(), 1);
  std::printf("%s\n", Shell("pdfinfo " + pdf).c_str());
  std::printf("%s\n", Shell("pdftotext -bbox " + pdf + " -").c_str());
  Shell("pdftoppm -r 72 -png " + pdf + " /tmp/print_explore");
}

}  // namespace
