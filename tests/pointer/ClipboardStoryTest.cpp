// A picture copied in another program pasted onto the map of the started
// program, and the map copied back out: the other program is xclip, which
// owns the display's CLIPBOARD as any program does.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "document/ZonewrightDoc.h"
#include "mapview/PastedImageStore.h"
#include "mapview/ZonewrightView.h"
#include "platform/Dib.h"
#include "platform/gui/ImageObject.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::WaitFor;

// Every pixel of the picture differs from its neighbours'; blue 200 marks it
// among the map's colours.
wxImage Pattern(int w, int h) {
  wxImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y * 2), 200);
  return image;
}

wxRect PatternBox(const wxImage& image) {
  int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetBlue(x, y) == 200 && image.GetRed(x, y) < 200 && image.GetGreen(x, y) < 200) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs a command while the program goes on answering the display: xclip
// asks the program for the clipboard's data and waits for it.
int RunPumping(const std::string& command) {
  std::atomic<bool> done{false};
  int status = -1;
  std::thread runner([&] {
    status = std::system(command.c_str());
    done = true;
  });
  while (!done) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  runner.join();
  return status;
}

class ClipboardStory : public zw::test::RunningProgramTest {
 protected:
  void KeyOverMap(int key, int modifiers) {
    input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(300, 300));
    View()->SetFocus();
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    zw::test::Settle();
  }
  zw::test::TempDir scratch;
};

TEST_F(ClipboardStory, APictureFromAnotherProgramPastesAtTheTopLeftAndTheMapCopiesBackOut) {
  if (!Started()) GTEST_SKIP() << "no default cartography";
  if (std::system("command -v xclip >/dev/null 2>&1") != 0) GTEST_SKIP() << "xclip is not installed";
  zw::EnsureImageHandlers();
  const wxImage picture = Pattern(200, 100);
  const std::string png = scratch.File("picture.png");
  ASSERT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));
  // xclip stays in the background, serving the picture until another
  // program takes the clipboard.
  ASSERT_EQ(std::system(("xclip -selection clipboard -t image/png -i '" + png + "' >/dev/null 2>&1").c_str()), 0);
  MapSettled();

  KeyOverMap('v', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([this] { return Doc()->Symbols[0].PenStyle == 11030; })) << "Ctrl+V pasted the picture";
  MapSettled();
  const wxRect view = ViewOnScreen();
  const wxImage shown = input.Capture(wxRect(view.GetPosition(), wxSize(201, 101)));
  EXPECT_EQ(std::memcmp(shown.GetSubImage(wxRect(0, 0, 200, 100)).GetData(), picture.GetData(), 200 * 100 * 3), 0)
      << "the picture's own pixels at the map's top-left corner";
  EXPECT_EQ(PatternBox(shown), wxRect(0, 0, 200, 100)) << "and nothing beyond them";
  Screenshot("story-pasted-picture");

  // The store beside the untitled document: id 0, the length, a BMP of the
  // same pixels.
  const std::vector<uint8_t> store = ReadBytes(zw::PastedImageStorePath(*Doc()));
  ASSERT_GT(store.size(), 8u);
  uint32_t head[2];
  std::memcpy(head, store.data(), sizeof head);
  EXPECT_EQ(head[0], 0u);
  ASSERT_EQ(head[1], store.size() - 8);
  const auto decoded = zw::DecodeDib(store.data() + 8, head[1]);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::memcmp(decoded->Rgb.data(), picture.GetData(), decoded->Rgb.size()), 0);

  // Zoomed in on it, it covers twice the pixels each way.
  const float zoom = View()->Zoom;
  input.Click(ToolButton(TOOL_ZOOM_IN));
  ASSERT_TRUE(WaitFor([this] { return View()->CurrentTool == TOOL_ZOOM_IN; }));
  input.Click(view.GetPosition() + wxPoint(100, 50));
  ASSERT_TRUE(WaitFor([&] { return View()->Zoom == zoom * 2; }));
  MapSettled();
  const wxRect grown = PatternBox(input.Capture(view));
  EXPECT_NEAR(grown.width, 400, 3);
  EXPECT_NEAR(grown.height, 200, 3);
  Screenshot("story-pasted-picture-zoomed");

  // Copy View, read by another program as PNG: the window's picture.
  KeyOverMap('m', wxMOD_CONTROL);
  const std::string out = scratch.File("view.png");
  ASSERT_EQ(RunPumping("xclip -selection clipboard -o -t image/png > '" + out + "' 2>/dev/null"), 0);
  wxImage copied;
  ASSERT_TRUE(copied.LoadFile(out, wxBITMAP_TYPE_PNG));
  const wxImage front = View()->FrontBuffer.ConvertToImage();
  ASSERT_EQ(copied.GetSize(), front.GetSize());
  EXPECT_EQ(std::memcmp(copied.GetData(), front.GetData(), front.GetWidth() * front.GetHeight() * 3), 0);
}

}  // namespace
