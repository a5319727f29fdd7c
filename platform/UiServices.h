// Every modal question and message box the program's algorithms raise goes
// through this interface, so tests can script the user's answers. Texts are
// Windows-1252 bytes, as the string table holds them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <wx/string.h>

#include "platform/TextStyle.h"

namespace zw {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Exclamation, Question, Error };

// Results, numbered as the original message boxes numbered them.
enum MsgResult : int {
  ID_MSG_OK = 1,
  ID_MSG_CANCEL = 2,
  ID_MSG_RETRY = 4,
  ID_MSG_YES = 6,
  ID_MSG_NO = 7,
};

// What a save-file chooser shows: one filter, a starting folder and name.
struct SaveFileRequest {
  std::string folder;            // initial folder
  std::string filterDescription; // e.g. "Zonewright Files (*.atr)"
  std::string pattern;           // e.g. "*.atr"
  std::string fileName;          // initial text of the name field
  std::string defaultExtension;  // without the dot
};

// What a file dialog shows: open or save, a filter text as the program
// writes them ("description|pattern|...||"), the file type first selected
// (1 for the first) and the starting name.
struct FileRequest {
  bool save = false;
  std::string title;             // empty: the toolkit's own
  std::string folder;            // initial folder, empty for the current one
  std::string fileName;          // initial text of the name field
  std::string defaultExtension;  // without the dot; added to a name without one
  std::string filter;
  int filterIndex = 1;
  bool mustExist = false;        // open: only an existing file
  bool overwritePrompt = true;   // save: ask before an existing file is replaced
};

// The file chosen and the file type it was chosen with.
struct FileChoice {
  std::string path;
  int filterIndex = 1;
};

class IUiServices {
 public:
  virtual ~IUiServices() = default;
  // The save-file chooser (it asks before an existing file is replaced);
  // the chosen path, empty when the user cancelled.
  virtual std::string ChooseSaveFile(const SaveFileRequest& request) {
    (void)request;
    return std::string();
  }
  virtual int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                         MsgIcon icon) = 0;
  // The colour chooser, solid colours only, starting at `colour` (0x00BBGGRR);
  // true with the chosen colour in `colour`, false when cancelled.
  virtual bool ChooseColour(uint32_t& colour) {
    (void)colour;
    return false;
  }
  // The font chooser on a font record and its text colour, both changed in
  // place on OK; false, with both as they were, when cancelled.
  virtual bool ChooseFont(LogFont& font, COLORREF& colour) {
    (void)font;
    (void)colour;
    return false;
  }
  // The file dialog; false when cancelled.
  virtual bool ChooseFile(const FileRequest& request, FileChoice* choice) {
    (void)request;
    (void)choice;
    return false;
  }
  // The Password dialog: shows `text` (what was typed last time, empty the
  // first time) and leaves the entry as typed in it; false when cancelled.
  // The text stays as typed, so characters without a Windows-1252 byte can
  // be told apart from the ones they would be converted to.
  virtual bool EnterPassword(wxString& text) {
    (void)text;
    return false;
  }
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
};

// The services in force: those installed, else the toolkit's once the
// program has set them up, else first answers without asking anybody.
IUiServices& Ui();
// Installs services (not owned); null restores the toolkit's.
void SetUi(IUiServices* services);
// The toolkit's services the program runs with (not owned).
void SetToolkitUi(IUiServices* services);
// Sets up the toolkit's services (platform/gui): wx message boxes, file and
// colour choosers and the busy cursor.
void UseToolkitUi();

// Shows the wait cursor for its lifetime.
class WaitCursor {
 public:
  WaitCursor() { Ui().BeginWaitCursor(); }
  ~WaitCursor() { Ui().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The toolkit's services: wx message boxes and the busy cursor (platform/gui).
class WxUiServices : public IUiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                 MsgIcon icon) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  std::string ChooseSaveFile(const SaveFileRequest& request) override;
  bool ChooseColour(uint32_t& colour) override;
  bool ChooseFont(LogFont& font, COLORREF& colour) override;
  bool ChooseFile(const FileRequest& request, FileChoice* choice) override;
  bool EnterPassword(wxString& text) override;
};

// Tests: answers queued in advance, every box recorded. A box with no queued
// answer gets the first button's answer (OK or Yes).
class ScriptedUi : public IUiServices {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
    int answer;
  };

  void QueueAnswer(int answer) { answers_.push_back(answer); }
  const std::vector<Shown>& Messages() const { return shown_; }
  void Clear() {
    shown_.clear();
    answers_.clear();
    passwords_.clear();
    passwordPrompts_.clear();
  }
  int WaitDepth() const { return waitDepth_; }

  int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                 MsgIcon icon) override;
  void BeginWaitCursor() override { ++waitDepth_; }
  void EndWaitCursor() override { --waitDepth_; }
  // Save-file chooser: queued paths in order; none queued means Cancel.
  void QueueSaveFile(const std::string& path) { saveFiles_.push_back(path); }
  const std::vector<SaveFileRequest>& SaveFileRequests() const { return saveRequests_; }
  std::string ChooseSaveFile(const SaveFileRequest& request) override {
    saveRequests_.push_back(request);
    if (saveFiles_.empty()) return std::string();
    std::string path = saveFiles_.front();
    saveFiles_.pop_front();
    return path;
  }
  // Colour chooser: queued colours in order; none queued means Cancel. The
  // colours it was started with are recorded.
  void QueueColour(uint32_t colour) { colours_.push_back(colour); }
  const std::vector<uint32_t>& ColourRequests() const { return colourRequests_; }
  bool ChooseColour(uint32_t& colour) override {
    colourRequests_.push_back(colour);
    if (colours_.empty()) return false;
    colour = colours_.front();
    colours_.pop_front();
    return true;
  }
  // Font chooser: queued fonts and colours in order; none queued means
  // Cancel. The records it was started with are recorded.
  struct FontAnswer {
    LogFont font;
    COLORREF colour;
  };
  void QueueFont(const LogFont& font, COLORREF colour) { fonts_.push_back({font, colour}); }
  const std::vector<FontAnswer>& FontRequests() const { return fontRequests_; }
  bool ChooseFont(LogFont& font, COLORREF& colour) override {
    fontRequests_.push_back({font, colour});
    if (fonts_.empty()) return false;
    font = fonts_.front().font;
    colour = fonts_.front().colour;
    fonts_.pop_front();
    return true;
  }
  // File dialog: queued choices in order; none queued (or an empty path)
  // means Cancel.
  void QueueFile(const std::string& path, int filterIndex = 1) { files_.push_back({path, filterIndex}); }
  const std::vector<FileRequest>& FileRequests() const { return fileRequests_; }
  bool ChooseFile(const FileRequest& request, FileChoice* choice) override {
    fileRequests_.push_back(request);
    if (files_.empty()) return false;
    const FileChoice next = files_.front();
    files_.pop_front();
    if (next.path.empty()) return false;
    *choice = next;
    return true;
  }
  // Password dialog: queued entries in order; none queued means Cancel. The
  // text each dialog opened with is recorded.
  void QueuePassword(const wxString& text) { passwords_.push_back(text); }
  const std::vector<wxString>& PasswordPrompts() const { return passwordPrompts_; }
  bool EnterPassword(wxString& text) override {
    passwordPrompts_.push_back(text);
    if (passwords_.empty()) return false;
    text = passwords_.front();
    passwords_.pop_front();
    return true;
  }

 private:
  std::deque<wxString> passwords_;
  std::vector<wxString> passwordPrompts_;
  std::deque<std::string> saveFiles_;
  std::deque<uint32_t> colours_;
  std::deque<FontAnswer> fonts_;
  std::vector<FontAnswer> fontRequests_;
  std::deque<FileChoice> files_;
  std::vector<FileRequest> fileRequests_;
  std::vector<uint32_t> colourRequests_;
  std::vector<SaveFileRequest> saveRequests_;
  std::deque<int> answers_;
  std::vector<Shown> shown_;
  int waitDepth_ = 0;
};

// Installs scripted services for the lifetime of a test scope.
class ScopedScriptedUi : public ScriptedUi {
 public:
  ScopedScriptedUi() { SetUi(this); }
  ~ScopedScriptedUi() override { SetUi(nullptr); }
};

}  // namespace zw
