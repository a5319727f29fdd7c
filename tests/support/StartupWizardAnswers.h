// The start-up wizard answered as a user who wants a new, empty document:
// Create a new document, from scratch, Finish with an empty hierarchy. For
// programs started by tests that are not about the wizard.
#pragma once

#include <wx/dialog.h>

#include "platform/gui/ModalDialog.h"
#include "shell/SetupHierarchyPage.h"
#include "shell/WizardMethodPage.h"
#include "shell/WizardStartPage.h"

namespace zw::test {

inline void AnswerStartupWizardWithEmptyDocument() {
  SetModalDialogHook([](wxDialog& dialog) {
    int result = 0;
    if (dynamic_cast<CWizardStartPage*>(&dialog)) result = CWizardStartPage::ID_CREATE;
    if (dynamic_cast<CWizardMethodPage*>(&dialog)) result = CWizardMethodPage::ID_FROM_SCRATCH;
    if (dynamic_cast<CWizardHierarchyPage*>(&dialog)) result = CWizardHierarchyPage::ID_EMPTY + 4;  // its Finish
    if (result) dialog.CallAfter([&dialog, result] { dialog.EndModal(result); });
  });
}

inline void StopAnsweringStartupWizard() { SetModalDialogHook({}); }

}  // namespace zw::test
