// Which catalogue rows the Data Source Select dialog offers, and the
// single-table case that needs no dialog.
#include <gtest/gtest.h>

#include "datasources/DataSourceSelectDlg.h"
#include "platform/gui/ModalDialog.h"

namespace {

// IsListed is called directly, so these cases need no dialog. The filter is a list of quoted types
// and the row's type must be in it: SYNONYM fails for Excel even with the good sheet name Sheet1$.
TEST(TableList, RowsAreOfferedByTypeAndWorksheetName) {
  const std::string access = "'TABLE'";
  const std::string excel = "'TABLE', 'VIEW', 'SYSTEM TABLE'";
  const struct {
    DataSourceType source;
    const char* filter;
    const char* name;
    const char* type;
    bool listed;
  } cases[] = {
      {SOURCE_ACCESS, access.c_str(), "Fruit", "TABLE", true},
      {SOURCE_ACCESS, access.c_str(), "MSysObjects", "SYSTEM TABLE", false},
      {SOURCE_ACCESS, access.c_str(), "Sweet Fruit", "VIEW", false},
      {SOURCE_ACCESS, access.c_str(), "", "TABLE", false},
      {SOURCE_ACCESS, access.c_str(), "Totals$", "TABLE", true},
      {SOURCE_EXCEL, excel.c_str(), "Sheet1$", "SYSTEM TABLE", true},
      {SOURCE_EXCEL, excel.c_str(), "'My Sheet$'", "TABLE", true},
      {SOURCE_EXCEL, excel.c_str(), "'My Sheet$''", "TABLE", true},
      {SOURCE_EXCEL, excel.c_str(), "Sales_Range", "TABLE", false},
      {SOURCE_EXCEL, excel.c_str(), "'Range$x'", "TABLE", false},
      {SOURCE_EXCEL, excel.c_str(), "R", "TABLE", true},
      {SOURCE_EXCEL, excel.c_str(), "Sheet1$", "SYNONYM", false},
  };
  // Excel rows must also pass on their name: Sheet1$ and 'My Sheet$' end in a dollar sign once
  // quotes are set aside, Sales_Range and 'Range$x' do not. The single letter R passes without
  // one.
  for (const auto& c : cases)
    EXPECT_EQ(CDataSourceSelectDlg::IsListed(c.source, c.name, c.type, c.filter), c.listed)
        << c.name << " of type " << c.type;
}

TEST(TableList, OneTableIsTakenWithoutTheDialog) {
  bool shown = false;
  // The hook answers Cancel, so a dialog shown by mistake would also break the wxID_OK expected
  // below.
  SetModalDialogHook([&](wxDialog& dialog) {
    shown = true;
    dialog.CallAfter([&dialog] { dialog.EndModal(wxID_CANCEL); });
  });
  CDataSourceSelectDlg dialog(SOURCE_EXCEL, nullptr, "'TABLE'");
  dialog.Names = {"Sheet1$"};
  EXPECT_EQ(dialog.Run(), wxID_OK);
  EXPECT_EQ(dialog.Selection, "Sheet1$");
  EXPECT_FALSE(shown);
  // The hook refers to the local variable shown and must not outlive this test.
  SetModalDialogHook({});
}

TEST(TableList, EmptyListIsShownAndOkChoosesNothing) {
  // CallAfter queues the answer for the event loop instead of ending the dialog from inside the
  // hook.
  SetModalDialogHook([](wxDialog& dialog) { dialog.CallAfter([&dialog] { dialog.EndModal(wxID_OK); }); });
  CDataSourceSelectDlg dialog(SOURCE_ACCESS, nullptr, "'TABLE'");
  EXPECT_EQ(dialog.Run(), wxID_OK);
  EXPECT_EQ(dialog.Selection, "");
  SetModalDialogHook({});
}

}  // namespace
