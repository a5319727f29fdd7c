// The program's font and file pickers, opened for real over a map view and
// answered through the display as a user answers them.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstring>
#include <fstream>

#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/ChangeFont.h"
#include "platform/gui/FontConversion.h"
#include "platform/gui/ImageObject.h"
#include "platform/gui/SmartFileDlg.h"
#include "tests/support/MapOnScreenFixture.h"
#include "tests/support/ScreenInput.h"

namespace {

constexpr const char* kPictureFilter = "Windows Bitmap (*.bmp)|*.bmp|PC Paintbrush (*.pcx)|*.pcx||";

using zw::test::OpenDialog;

class PickerDialogs : public zw::test::MapOnScreenTest {
 protected:
  zw::WxUiServices toolkit;
};

TEST_F(PickerDialogs, AnotherFileTypeSwapsTheExtensionOfTheNameTyped) {
  const zw::test::TempDir folder;
  CSmartFileDlg dialog(false, "", "map.bmp", 0, kPictureFilter, frame);
  dialog.SetDirectory(folder.Path());
  wxRect shown;
  std::string swapped;
  input.WhenWindowOpens([&](const wxRect& window) {
    shown = window;
    Picture(window, "picker-file-save");
    // The user picks the second file type.
    dialog.SetFilterIndex(1);
    zw::test::WaitFor([&] { return dialog.GetFilename() != "map.bmp"; }, 3000);
    swapped = zw::ToCp1252(dialog.GetFilename());
    input.Key(WXK_RETURN);
  });
  ASSERT_EQ(dialog.ShowModal(), wxID_OK);
  ExpectOverTheMap(shown);
  EXPECT_EQ(swapped, "map.pcx") << "the name field follows the file type";
  EXPECT_EQ(dialog.ChosenPath(), folder.File("map.pcx"));
  EXPECT_EQ(dialog.ChosenFilterIndex(), 2);
}

TEST_F(PickerDialogs, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  const zw::test::TempDir folder;
  std::ofstream(folder.File("map.pcx")) << "kept";
  zw::ScopedScriptedUi ui;
  zw::FileRequest request;
  request.save = true;
  request.folder = folder.Path();
  request.fileName = "map.bmp";
  request.filter = kPictureFilter;
  request.filterIndex = 2;  // the name typed still says bmp: OK gives pcx
  zw::FileChoice choice;
  // No: the dialog opens again; Escape there cancels.
  ui.QueueAnswer(zw::ID_MSG_NO);
  input.WhenWindowOpens([&](const wxRect&) {
    input.Key(WXK_RETURN);
    input.WhenWindowOpens([&](const wxRect&) { input.Key(WXK_ESCAPE); });
  });
  EXPECT_FALSE(toolkit.ChooseFile(request, &choice));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find("map.pcx already exists"), std::string::npos) << ui.Messages()[0].text;
  // Yes: that name is the choice.
  ui.Clear();
  ui.QueueAnswer(zw::ID_MSG_YES);
  input.WhenWindowOpens([&](const wxRect&) { input.Key(WXK_RETURN); });
  ASSERT_TRUE(toolkit.ChooseFile(request, &choice));
  EXPECT_EQ(choice.path, folder.File("map.pcx"));
  EXPECT_EQ(choice.filterIndex, 2);
  EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(PickerDialogs, TheFontPickerFillsTheRecordAndColourOnlyOnOk) {
  const LogFont start = zw::MakeLogFont("Arial", -11);
  LogFont font = start;
  COLORREF colour = 0x000080;
  // A picker left open would hold the test until its time runs out.
  wxTimer watchdog;
  watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    if (CChangeFont* open = OpenDialog<CChangeFont>()) {
      ADD_FAILURE() << "the font picker was not answered";
      open->EndModal(wxID_CANCEL);
    }
  });
  watchdog.Start(15000);
  // Cancel: nothing changes.
  wxRect shown;
  input.WhenWindowOpens([&](const wxRect& window) {
    shown = window;
    Picture(window, "picker-font");
    ClickButtonOf(OpenDialog<CChangeFont>(), wxID_CANCEL);
  });
  EXPECT_FALSE(toolkit.ChooseFont(font, colour));
  ExpectOverTheMap(shown);
  EXPECT_EQ(std::memcmp(&font, &start, sizeof font), 0);
  EXPECT_EQ(colour, 0x000080u);
  // OK without a change keeps the record byte for byte.
  input.WhenWindowOpens([&](const wxRect&) { ClickButtonOf(OpenDialog<CChangeFont>(), wxID_OK); });
  EXPECT_TRUE(toolkit.ChooseFont(font, colour));
  EXPECT_EQ(std::memcmp(&font, &start, sizeof font), 0);
  EXPECT_EQ(colour, 0x000080u);
  // Another face, size and colour.
  input.WhenWindowOpens([&](const wxRect&) {
    CChangeFont* dialog = OpenDialog<CChangeFont>();
    dialog->FontPicker()->SetSelectedFont(wxFontInfo(12).FaceName("Liberation Serif").Bold());
    dialog->ColourPicker()->SetColour(wxColour(200, 0, 0));
    ClickButtonOf(OpenDialog<CChangeFont>(), wxID_OK);
  });
  EXPECT_TRUE(toolkit.ChooseFont(font, colour));
  EXPECT_STREQ(font.FaceName, "Times New Roman");
  EXPECT_EQ(font.Height, -16);
  EXPECT_EQ(font.Weight, 700);
  EXPECT_EQ(colour, 0x0000C8u);
}

}  // namespace
