/*
 * Holds two unowned service pointers and chooses between them on every call, so a change takes
 * effect at the next Ui(). With neither set, a static fallback answers at once and shows nothing.
 * The scripted services share its rule for default answers.
 */
#include "platform/UiServices.h"

#include "platform/Text.h"

namespace zw {
namespace {
IUiServices* g_services = nullptr;

int FirstButtonAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return ID_MSG_YES;
    case MsgButtons::RetryCancel:
      return ID_MSG_RETRY;
    // Ok and OkCancel both end here.
    default:
      return ID_MSG_OK;
  }
}

// Without the toolkit's services every question takes its first answer.
class FirstAnswerUi : public IUiServices {
 public:
  int MessageBox(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override {
    return FirstButtonAnswer(buttons);
  }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
};

IUiServices* g_toolkit = nullptr;
}  // namespace

IUiServices& Ui() {
  static FirstAnswerUi fallback;
  if (g_services) return *g_services;
  return g_toolkit ? *g_toolkit : fallback;
}

// Only the pointer is kept, so the object must stay alive until another one or null is set.
void SetUi(IUiServices* services) { g_services = services; }

void SetToolkitUi(IUiServices* services) { g_toolkit = services; }

int ScriptedUi::MessageBox(const std::string& text, const std::string& caption,
                           MsgButtons buttons, MsgIcon icon) {
  int answer = FirstButtonAnswer(buttons);
  if (!answers_.empty()) {
    // A queued answer is returned as it is, without checking that the box has such a button.
    answer = answers_.front();
    answers_.pop_front();
  }
  shown_.push_back({text, caption, buttons, icon, answer});
  return answer;
}

}  // namespace zw
