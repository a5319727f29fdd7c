// The Text, Pushpin and Symbol Style dialogs as real windows driven through
// their controls, the choosers scripted: the note's byte bound, the
// background choice and its sample, a new pushpin's symbol and label bound,
// the symbol list's look, the swatch's double click and the line looks.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <functional>
#include <string>

#include "mapview/LabelStyleControls.h"
#include "mapview/PushpinDlg.h"
#include "mapview/SymbolCharCombo.h"
#include "mapview/SymbolStyleDlg.h"
#include "mapview/TextDlg.h"
#include "platform/gui/ColorSampleButton.h"
#include "platform/gui/LineStyleCombo.h"
#include "platform/gui/ModalDialog.h"
#include "tests/platform/PixelProbe.h"
#include "tests/support/DialogButtons.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::LabelStyleControls;

// SetValue alone sends no event, so the event a user's click would send is built by hand and
// processed at once; the dialog's handlers have run when this returns. The ASSERT ends only this
// helper, and the calling test goes on.
void ChooseRadio(wxDialog& dlg, int id) {
  auto* radio = dynamic_cast<wxRadioButton*>(dlg.FindWindow(id));
  ASSERT_NE(radio, nullptr) << id;
  radio->SetValue(true);
  wxCommandEvent chosen(wxEVT_RADIOBUTTON, id);
  chosen.SetEventObject(radio);
  radio->ProcessWindowEvent(chosen);
}

// Mouse events do not travel up to the parent window as command events do, so only the handlers of
// the given window see this one. The colour chooser test relies on that to tell the dialog from
// its swatch.
void DoubleClick(wxWindow& window) {
  wxMouseEvent twice(wxEVT_LEFT_DCLICK);
  twice.SetEventObject(&window);
  twice.SetPosition(wxPoint(2, 2));
  window.ProcessWindowEvent(twice);
}

class AnnotationDialogs : public zw::test::ProgramTest {
 protected:
  // The hook holds a reference to a dialog on the test's stack, so it is cleared before another
  // test can open a dialog. This also runs after a failed ASSERT in the test body.
  void TearDown() override {
    SetModalDialogHook({});
    ProgramTest::TearDown();
  }
  // Runs the dialog; `act` runs inside its modal loop and must end it.
  template <class Dialog>
  int Run(Dialog& dlg, std::function<void(Dialog&)> act) {
    // CallAfter queues `act` as a pending event, so it waits until the modal loop dispatches
    // events instead of running in the hook itself. `act` is copied into both lambdas, while the
    // dialog is held by reference and must outlive DoModal.
    SetModalDialogHook([&dlg, act](wxDialog&) { dlg.CallAfter([&dlg, act] { act(dlg); }); });
    return dlg.DoModal();
  }
};

TEST_F(AnnotationDialogs, TheNoteTakesAThousandStoredBytesWithALineBreakCountingTwo) {
  CTextDlg dlg(nullptr);
  dlg.Text = "old\r\ntext";
  // The dialog type is spelled out because a lambda cannot be deduced as a std::function
  // parameter.
  const int result = Run<CTextDlg>(dlg, [](CTextDlg& d) {
    EXPECT_EQ(d.Edit()->GetValue(), "old\ntext");
    EXPECT_TRUE(d.Edit()->IsMultiLine());
    // 998 letters and a line break: exactly the bound.
    d.Edit()->SetValue(wxString(998, 'a') + "\n");
    // Pending events are let through first, so the checks see the text after the dialog has
    // reacted to the change.
    wxYield();
    EXPECT_EQ(CTextDlg::StoredBytes(d.Edit()->GetValue()), 1000u);
    // One more letter is refused; so is a paste past the bound.
    d.Edit()->AppendText("b");
    wxYield();
    EXPECT_EQ(d.Edit()->GetValue(), wxString(998, 'a') + "\n");
    // Text past the bound is not cut down to 1,000 letters: the whole change is undone and the
    // last accepted text comes back.
    d.Edit()->SetValue(wxString(1001, 'c'));
    wxYield();
    EXPECT_EQ(d.Edit()->GetValue(), wxString(998, 'a') + "\n");
    zw::test::ClickButton(d, wxID_OK);
  });
  EXPECT_EQ(result, wxID_OK);
  // The control's single line feed is stored as two characters, which makes 998 + 2 = 1,000 bytes.
  EXPECT_EQ(dlg.Text, std::string(998, 'a') + "\r\n");
}

TEST_F(AnnotationDialogs, NoneDisablesTheSampleHaloAndBoxEnableItAndTheFontButtonTakesTheChosenFont) {
  LogFont chosen{};
  chosen.Height = -20;
  chosen.Weight = 700;
  // The answers are queued before the dialog opens. The font's answer carries a colour as well,
  // which must arrive in TextColour.
  ui.QueueFont(chosen, 0x00AA00);
  ui.QueueColour(0x123456);
  CTextDlg dlg(nullptr);
  dlg.TextStyle.Flags = 0;
  Run<CTextDlg>(dlg, [](CTextDlg& d) {
    wxWindow* sample = d.FindWindow(LabelStyleControls::ID_SAMPLE);
    EXPECT_FALSE(sample->IsEnabled()) << "opened with None";
    ChooseRadio(d, LabelStyleControls::ID_HALO);
    EXPECT_TRUE(sample->IsEnabled());
    // The two low bits of Flags hold the background choice: 0 is none, 1 is halo and 3 is box. The
    // mask leaves the other bits out of the comparison.
    EXPECT_EQ(d.TextStyle.Flags & 3u, 1u);
    ChooseRadio(d, LabelStyleControls::ID_BOX);
    EXPECT_EQ(d.TextStyle.Flags & 3u, 3u);
    // The sample is clicked while Box is chosen, since going back to None disables it.
    zw::test::ClickButton(d, LabelStyleControls::ID_SAMPLE);
    zw::test::ClickButton(d, LabelStyleControls::ID_FONT);
    ChooseRadio(d, LabelStyleControls::ID_NONE);
    EXPECT_FALSE(sample->IsEnabled());
    zw::test::ClickButton(d, wxID_OK);
  });
  EXPECT_EQ(dlg.TextStyle.Flags & 3u, 0u);
  // The picked background colour is kept although the dialog closes with None chosen.
  EXPECT_EQ(dlg.TextStyle.BackColour, 0x123456u);
  EXPECT_EQ(dlg.TextStyle.TextColour, 0x00AA00u);
  EXPECT_EQ(dlg.TextStyle.Font.Height, -20);
}

TEST_F(AnnotationDialogs, ANewPushpinHasSymbol120AndItsLabelShownAndTheLabelStopsAt23Characters) {
  CPushpinDlg dlg(nullptr);
  // These defaults come from the constructor, before any control has been touched.
  EXPECT_EQ(dlg.SymbolChar, 120);
  EXPECT_EQ(dlg.DisplayLabel, 1);
  ui.QueueColour(0x0000FF);
  const int result = Run<CPushpinDlg>(dlg, [](CPushpinDlg& d) {
    EXPECT_TRUE(d.DisplayCheck()->GetValue());
    // The list starts at character code 32 and its 96 entries end at 127, so an index is the code
    // less 32: symbol 120 is entry 88.
    EXPECT_EQ(d.Symbols()->GetCount(), 96u);
    EXPECT_EQ(d.Symbols()->GetSelection(), 120 - 32);
    // These are 23 letters, exactly the limit, so the "x" that follows must be dropped.
    d.LabelEdit()->AppendText("abcdefghijklmnopqrstuvw");
    d.LabelEdit()->AppendText("x");
    EXPECT_EQ(d.LabelEdit()->GetValue(), "abcdefghijklmnopqrstuvw");
    d.Symbols()->SetSelection(65 - 32);
    // Selecting in code sends no event, so the one a user's pick would cause is sent by hand.
    wxCommandEvent picked(wxEVT_COMBOBOX, CPushpinDlg::ID_SYMBOL);
    picked.SetEventObject(d.Symbols());
    d.Symbols()->ProcessWindowEvent(picked);
    zw::test::ClickButton(d, CPushpinDlg::ID_COLOR);
    // The new colour reaches the symbol list while the dialog is still open, before OK.
    EXPECT_EQ(d.Symbols()->Color, 0x0000FFu);
    zw::test::ClickButton(d, wxID_OK);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(dlg.Label, "abcdefghijklmnopqrstuvw");
  EXPECT_EQ(dlg.SymbolChar, 65);
  EXPECT_EQ(dlg.SymbolColor, 0x0000FFu);
}

// OK is the dialog's default button: Enter in the label presses it.
TEST_F(AnnotationDialogs, ThePushpinsOkIsItsDefaultButton) {
  CPushpinDlg dlg(nullptr);
  // Without this check a missing button could pass the next line, as two null pointers compare
  // equal.
  ASSERT_NE(dlg.FindWindow(wxID_OK), nullptr);
  EXPECT_EQ(dlg.GetDefaultItem(), dlg.FindWindow(wxID_OK));
}

TEST_F(AnnotationDialogs, TheSymbolListDrawsInTheSymbolColourOnWhiteAndTheSelectionWhiteOnNavy) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "symbols");
  auto* combo = new CSymbolCharCombo(frame, wxID_ANY);
  // Colours are stored with red in the lowest byte, so 0x0000FF is the red searched for below.
  combo->Color = 0x0000FF;
  const wxRect item(0, 0, 60, 22);
  // The grey backdrop is neither white nor navy, so the pixel at (1, 1) proves that DrawSymbol
  // paints the item's background itself.
  const wxImage plain = zw::test::DrawnImage(item.GetSize(), wxColour(90, 90, 90),
                                             [&](wxDC& dc) { combo->DrawSymbol(dc, item, 'x', false); });
  const wxImage chosen = zw::test::DrawnImage(item.GetSize(), wxColour(90, 90, 90),
                                              [&](wxDC& dc) { combo->DrawSymbol(dc, item, 'x', true); });
  EXPECT_TRUE(zw::test::Near(zw::test::PixelOf(plain, 1, 1), *wxWHITE));
  EXPECT_GT(zw::test::FindColour(plain, item, wxColour(255, 0, 0), 80).count, 0);
  EXPECT_TRUE(zw::test::Near(zw::test::PixelOf(chosen, 1, 1), wxColour(0, 0, 128)));
  EXPECT_GT(zw::test::FindColour(chosen, item, *wxWHITE, 80).count, 0);
  // Destroying the frame also destroys the combo, which is its child.
  frame->Destroy();
}

TEST_F(AnnotationDialogs, AHollowShapeHidesTheSwatchWhoseDoubleClickAloneOpensTheColourChooser) {
  CSymbolStyleDlg dlg(nullptr);
  dlg.Filled = 0;
  dlg.FillColor = 0x00FF00;
  dlg.LineStyle = 0;
  dlg.LineWidth = 1;
  ui.QueueColour(0xFF0000);
  const int result = Run<CSymbolStyleDlg>(dlg, [this](CSymbolStyleDlg& d) {
    EXPECT_FALSE(d.Swatch()->IsShown());
    EXPECT_FALSE(d.FillLabel()->IsShown());
    ChooseRadio(d, CSymbolStyleDlg::ID_FILLED);
    EXPECT_TRUE(d.Swatch()->IsShown());
    EXPECT_EQ(d.Swatch()->GetBackgroundColour(), wxColour(0, 255, 0));
    // Handlers run before DoubleClick returns, so an empty request list here means that the dialog
    // ignored the event.
    DoubleClick(d);  // on the dialog, not the swatch
    EXPECT_TRUE(ui.ColourRequests().empty());
    DoubleClick(*d.Swatch());
    EXPECT_EQ(ui.ColourRequests().size(), 1u);
    EXPECT_EQ(d.Swatch()->GetBackgroundColour(), wxColour(0, 0, 255));
    // The last look is TRANSPARENT.
    d.LineStyles()->SetSelection(8);
    zw::test::ClickButton(d, wxID_OK);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(dlg.Filled, 1);
  EXPECT_EQ(dlg.FillColor, 0xFF0000u);
  // The ninth entry, index 8, stands for style 5 with width 0, and OK must replace both opening
  // values, 0 and 1.
  EXPECT_EQ(dlg.LineStyle, 5);
  EXPECT_EQ(dlg.LineWidth, 0);
}

TEST_F(AnnotationDialogs, ALineLookNotOfferedSelectsNothingAndOkKeepsTheShapesStyle) {
  struct Case {
    int style, width, selected;
  };
  // 3 + 10 x 2 = 23 is not one of the nine; 1 + 10 x 1 = 11 is the fifth.
  const Case cases[] = {{3, 2, -1}, {1, 1, 4}, {7, 0, -1}};
  for (const Case& c : cases) {
    // The trace number puts the style first, so the case {3, 2} shows as 32 and not as the 23
    // worked out above.
    SCOPED_TRACE(c.style * 10 + c.width);
    CSymbolStyleDlg dlg(nullptr);
    dlg.LineStyle = c.style;
    dlg.LineWidth = c.width;
    Run<CSymbolStyleDlg>(dlg, [&c](CSymbolStyleDlg& d) {
      EXPECT_EQ(d.LineStyles()->GetSelection(), c.selected);
      zw::test::ClickButton(d, wxID_OK);
    });
    // With nothing selected, OK must leave both members alone: {3, 2} comes back as 3 and 2. The
    // {1, 1} case gets the same values back from its selected entry.
    EXPECT_EQ(dlg.LineStyle, c.style);
    EXPECT_EQ(dlg.LineWidth, c.width);
  }
}

}  // namespace
