// wx assertions fail the running test instead of stopping in a dialog or
// on the terminal.
#pragma once

#include <gtest/gtest.h>
#include <wx/debug.h>

namespace zw::test {

inline void FailTestsOnWxAssertions() {
  wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion " << cond.utf8_str() << " in " << func.utf8_str() << ": "
                                          << msg.utf8_str();
  });
}

}  // namespace zw::test
