// The application object: settings read at start-up, the program folder,
// product texts, the document path and the start-up state, the commands that
// need no document, the dialog picture loader and the side-file finder. One
// global instance, `theApp`, lives for the whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/ProgramContext.h"

class wxEvtHandler;
class wxFileHistory;
class wxMenu;
class wxMenuItem;
class wxUpdateUIEvent;
class CMainFrame;
class CSplashWnd;
class CZonewrightDoc;

namespace zw {
class File;
}

// Command ids the application object handles.
namespace appcmd {
inline constexpr int Wizard = 32794;
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int RecentFirst = 57616;
inline constexpr int RecentLast = 57631;
inline constexpr int About = 57664;
inline constexpr int Exit = 57665;
inline constexpr int HelpIndex = 57667;
inline constexpr int ContextHelp = 57669;  // Shift+F1
inline constexpr int Help = 57670;         // F1
inline constexpr int DefaultHelp = 57671;
inline constexpr int License = 32803;
inline constexpr int Website = 32804;
inline constexpr int Email = 32806;
inline constexpr int Tutorial = 32884;
}  // namespace appcmd

class CZonewrightApp : public CProgramContext {
 public:
  CZonewrightApp();
  ~CZonewrightApp();
  CZonewrightApp(CZonewrightApp&&) noexcept;
  CZonewrightApp& operator=(CZonewrightApp&&) noexcept;

  // --- start-up and exit ----------------------------------------------------
  // The start-up sequence over the command line (without the program name);
  // false ends the program.
  bool InitInstance(const std::vector<std::string>& args);
  int ExitInstance();
  // True once an /Embedding or /Automation start has finished: there is no
  // automation server here, so the program ends instead of waiting unseen.
  bool ExitAfterStartup() const { return Hidden; }


  // Re-reads the program folder and product texts (tests change them).
  void InitFolders();

  // --- services -------------------------------------------------------------
  // Loads the named picture of "dlgimage.bin" into g_imageObject and points
  // g_pDialogImage at it; false when there is no such picture.
  bool LoadDialogImage(const std::string& name);
  // Opens a side file, looking for it beside the document, then in the
  // program folder, and finally asking the user.
  bool OpenLocatingFile(zw::File& file, const std::string& path, unsigned flags) override;
  // Adds a path to the recent-file list and stores the list at once.
  void AddToRecentFiles(const std::string& path) override;
  // The start-up wizard.
  void RunStartupWizard();
  // File > Wizard: the open document saved or kept first, then the wizard.
  void OnFileWizard();
  // The document destroyer: deletes a closed document that CreateDocument
  // made, together with its view.
  void DestroyDocument(CZonewrightDoc* doc);
  // "mapcart.tbl" in the program folder starts with the u32 1; otherwise
  // message 10023 has been shown and false is returned.
  bool CheckCartographyTable();

  // --- commands ---------------------------------------------------------------
  // The handler the main frame's routing passes commands to last.
  wxEvtHandler& Commands();
  void OnFileNew();
  void OnFileOpen();
  void OnOpenRecentFile(int index);  // 0 = the newest entry
  void OnUpdateRecentFileMenu(wxUpdateUIEvent& event);
  void OnFilePrintSetup();
  // The About box and the licence viewer (with their dialogs).
  void OnAppAbout();
  void OnLicenseAgreement();
  void OnHelpWebsite();
  void OnHelpEmail();
  void OnHelpTutorial();
  void WinHelp();
  // The open-file dialog: OK stores the path in OpenPath.
  bool PromptOpenPath();

  // The recent-file list (null when MRUFiles is 0) and the menu it fills.
  wxFileHistory* RecentFiles() const { return recentFiles_.get(); }
  void AttachRecentFileMenu(wxMenu* menu);
  // Puts the list's entries into the menu, above Exit.
  void RefreshRecentFileMenu();
  // Recreates the list at `size` entries from the settings.
  void ResizeRecentFiles(int size);

  // --- state (the shared part is the program context's) -----------------------
  std::string AppDir;          // program folder, ends with '/'
  std::string UserDir;         // writable user folder, ends with '/'
  std::string HelpFilePath;    // the help book
  std::string VersionText;     // string 102
  std::string ProductWord;     // string 103
  std::string OpenPath;        // the path the next File Open opens without asking
  bool Hidden = false;         // started with /Embedding or /Automation
  // Seconds the splash window stays before the main window shows; below 0
  // the splash is not shown at all (tests).
  int SplashSeconds = 5;
  CMainFrame* MainFrame = nullptr;

 private:
  // Closes the open document after the save prompt; false when the user
  // cancelled and the document stays.
  bool CloseCurrentDocument();
  // Creates the one document and its view; the view then loads DocPath or
  // sets up a new hierarchy.
  bool CreateDocument();
  void ShowSplash();
  void HideSplash();
  void ShowHelpBook(const std::string& path);

  std::unique_ptr<wxFileHistory> recentFiles_;
  wxMenu* recentMenu_ = nullptr;
  wxMenuItem* recentSeparator_ = nullptr;  // below the entries, above Exit
  std::unique_ptr<wxEvtHandler> commands_;
  CZonewrightDoc* document_ = nullptr;  // the document CreateDocument made
};

extern CZonewrightApp theApp;

namespace zw {

// What the command line asks for.
struct CommandLineInfo {
  std::string FileName;  // Windows-1252
  bool Embedding = false;
  bool Automation = false;
};
// Arguments without the program name. "/Embedding" and "/Automation" (any
// letter case; '-' in place of the slash too) are the switches; other
// arguments starting with '-' are ignored; the first other one is the file.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// MRUFiles bounded to the list's command ids: 0 to 16.
int ClampRecentFileCount(int value);

// The links the Help commands open: only http, https and mailto. Empty when
// the setting does not give such a link.
std::string WebsiteLink(const std::string& address);
std::string SupportMailLink(const std::string& address, const std::string& product);
// Percent-encodes Windows-1252 text as UTF-8 for a URL component.
std::string EncodeUrlComponent(const std::string& text);

// Seam for tests: the link launcher.
using LinkLauncher = std::function<bool(const std::string& url)>;
// Null restores the desktop's browser.
void SetLinkLauncher(LinkLauncher launcher);
bool LaunchLink(const std::string& url);

// Default values of the settings that have one of their own.
inline constexpr const char* kDefaultWebAddress = "https://www.halvorn.example/zonewright/";
inline constexpr const char* kDefaultSupportAddress = "support@halvorn.example";

}  // namespace zw
