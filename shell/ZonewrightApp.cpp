/*
 * Starts the program, owns the current document and serves the application's commands and
 * recent-file list. InitInstance must come first: it sets the folders, the main window and the
 * first document, and turns Started on, without which New, Open and the recent entries do nothing.
 * A path to open travels through OpenPath, filled by the command line, a recent entry or the file
 * dialog; OnFileOpen moves it to DocPath once the old document is closed, and CreateDocument hands
 * it to the new view. ExitInstance drops what is left.
 */
#include "shell/ZonewrightApp.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/utils.h>

#include <unistd.h>
#include <wx/filename.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/SymbolDrawOrder.h"
#include "document/ZonewrightDoc.h"
#include "mapview/PrintJob.h"
#include "mapview/CommandBinding.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "shell/DialogImageArchive.h"
#include "platform/gui/ImageObject.h"
#include "platform/gui/SymbolText.h"
#include "shell/MainFrame.h"
#include "shell/ProgramWiring.h"
#include "shell/SplashWnd.h"

CZonewrightApp theApp;
// The application object is the program's context from the start.
static const bool g_contextSet = (SetProgramContext(&theApp), true);

namespace {

constexpr const char* kRecentSection = "Recent File List";
// The limit follows from the reserved command ids, one id per entry, so widening the list means
// widening that range.
constexpr int kMaxRecentFiles = appcmd::RecentLast - appcmd::RecentFirst + 1;

// The application's commands, bound once on their own handler so that the
// main frame can pass them on last. About and the licence text have no
// handler yet and so show disabled.
class AppCommandHandler : public wxEvtHandler {
 public:
  AppCommandHandler() {
    zw::BindCommand(*this, appcmd::Wizard, [] { theApp.OnFileWizard(); });
    zw::BindCommand(*this, appcmd::FileNew, [] { theApp.OnFileNew(); });
    zw::BindCommand(*this, appcmd::FileOpen, [] { theApp.OnFileOpen(); });
    zw::BindCommand(*this, appcmd::FilePrintSetup, [] { theApp.OnFilePrintSetup(); });
    zw::BindCommand(*this, appcmd::Website, [] { theApp.OnHelpWebsite(); });
    zw::BindCommand(*this, appcmd::Email, [] { theApp.OnHelpEmail(); });
    zw::BindCommand(*this, appcmd::Tutorial, [] { theApp.OnHelpTutorial(); });
    zw::BindCommand(*this, appcmd::About, [] { theApp.OnAppAbout(); });
    zw::BindCommand(*this, appcmd::License, [] { theApp.OnLicenseAgreement(); });
    for (int id : {appcmd::HelpIndex, appcmd::Help, appcmd::ContextHelp, appcmd::DefaultHelp})
      zw::BindCommand(*this, id, [] { theApp.WinHelp(); });
    zw::BindCommand(*this, appcmd::Exit, [] {
      if (theApp.MainFrame) theApp.MainFrame->Close();
    });
    // One binding covers the whole id range; subtracting the first id turns the command into a
    // zero-based index into the history.
    Bind(wxEVT_MENU,
         [](wxCommandEvent& e) { theApp.OnOpenRecentFile(e.GetId() - zw::WxId(appcmd::RecentFirst)); },
         zw::WxId(appcmd::RecentFirst), zw::WxId(appcmd::RecentLast));
    // The first entry's id alone is enough here, since its handler resizes and rebuilds the whole
    // list.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { theApp.OnUpdateRecentFileMenu(e); },
         zw::WxId(appcmd::RecentFirst));
  }
};

// The prefix must be given in lower case, because only the text is lowered before the comparison.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The executable's file name without its extension.
std::string ExecutableBaseName() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length. If the
  // link can't be read, a fixed name is used.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string name = n > 0 ? zw::FileNameOf(std::string(buf, static_cast<size_t>(n))) : "zonewright";
  // The part before the last dot is kept: "tool.bin" gives "tool". A name without a dot, or with
  // its only dot in front, stays whole.
  return name.substr(0, name.rfind('.') == 0 ? name.size() : name.rfind('.'));
}

// One controller per book, each holding its own book once; the help frame
// lives as long as its controller.
std::map<std::string, std::unique_ptr<wxHtmlHelpController>> g_helpBooks;

// ExitInstance calls this so that the help windows go while the toolkit is still running, not when
// static objects are destroyed.
void CloseHelpBooks() { g_helpBooks.clear(); }

constexpr unsigned kNotFoundText = 61858;  // "%1 was not found."

zw::LinkLauncher g_linkLauncher;

}  // namespace

// --- pure helpers -------------------------------------------------------------

namespace zw {

// Sorts the arguments into the two start-up switches, compared without regard to case, and one
// file name. "/Embedding" sets a flag, while "/maps/east.atr" matches no switch and is taken as
// the path.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineInfo info;
  for (const std::string& arg : args) {
    if (arg.size() > 1 && (arg[0] == '/' || arg[0] == '-')) {
      std::string word = arg.substr(1);
      if (EqualNoCase(word, "Embedding")) {
        info.Embedding = true;
        continue;
      }
      if (EqualNoCase(word, "Automation")) {
        info.Automation = true;
        continue;
      }
      // Other switches (print and the like) are not served; a path that
      // starts with '/' is a path.
      if (arg[0] == '-') continue;
    }
    // The first path wins; further ones are ignored.
    if (info.FileName.empty() && !arg.empty()) info.FileName = arg;
  }
  return info;
}

int ClampRecentFileCount(int value) { return value < 0 ? 0 : value > kMaxRecentFiles ? kMaxRecentFiles : value; }

// Works on the UTF-8 bytes of the text, so one character can become several escapes: a space gives
// "%20" and an e with acute accent gives "%C3%A9".
std::string EncodeUrlComponent(const std::string& text) {
  std::string utf8(FromCp1252(text).utf8_str());
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits and then the low four pick the digits: 0xC3 gives 12 and 3, hence "C3".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Returns the address unchanged when it is an acceptable web link, otherwise an empty string,
// which the caller takes as nothing to open.
std::string WebsiteLink(const std::string& address) {
  if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://")) return {};
  size_t hostStart = address.find("//") + 2;
  if (hostStart >= address.size() || address[hostStart] == '/') return {};
  // Spaces, control characters, bytes beyond ASCII and quoting characters make the whole address
  // invalid; they are not escaped.
  for (unsigned char c : address)
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`')
      return {};
  return address;
}

std::string SupportMailLink(const std::string& address, const std::string& product) {
  // One address: a local part and a domain, nothing that could add fields.
  size_t at = address.find('@');
  // There must be text on both sides of the "@" and no second one after it.
  if (address.empty() || at == 0 || at == std::string::npos || at + 1 >= address.size() ||
      address.find('@', at + 1) != std::string::npos)
    return {};
  // The range test comes first for a reason: strchr would also match a zero byte, at the end of
  // its list.
  for (unsigned char c : address)
    if (c <= 0x20 || c >= 0x7F || std::strchr("?&#%,;:<>\"\\/()[]", c)) return {};
  // The two halves are encoded separately so that the "@" between them stays literal. A product
  // called "My App" gives the subject "My%20App%20Support".
  return "mailto:" + EncodeUrlComponent(address.substr(0, at)) + "@" +
         EncodeUrlComponent(address.substr(at + 1)) + "?subject=" +
         EncodeUrlComponent(product + " Support");
}

void SetLinkLauncher(LinkLauncher launcher) { g_linkLauncher = std::move(launcher); }

bool LaunchLink(const std::string& url) {
  // An installed launcher takes over completely and its answer is returned; without one the link
  // goes to the default browser.
  if (g_linkLauncher) return g_linkLauncher(url);
  return wxLaunchDefaultBrowser(wxString::FromUTF8(url.c_str()));
}

}  // namespace zw

// --- the object ----------------------------------------------------------------

CZonewrightApp::CZonewrightApp() = default;
CZonewrightApp::~CZonewrightApp() = default;
CZonewrightApp::CZonewrightApp(CZonewrightApp&&) noexcept = default;
CZonewrightApp& CZonewrightApp::operator=(CZonewrightApp&&) noexcept = default;

void CZonewrightApp::InitFolders() {
  AppDir = zw::ProgramFolder();
  UserDir = zw::UserFolder();
  ProductName = zw::LoadString(101);
}

// The handler is made at the first call and the same one is returned afterwards, so the commands
// are bound once.
wxEvtHandler& CZonewrightApp::Commands() {
  if (!commands_) commands_ = std::make_unique<AppCommandHandler>();
  return *commands_;
}

// Returns false when the table check or the first document fails, and true otherwise, also for a
// hidden start. The order matters: the settings section and folders are set before anything reads
// them, and the window exists before a document is wired to it.
bool CZonewrightApp::InitInstance(const std::vector<std::string>& args) {
  // Questions and messages appear in the toolkit's dialogs.
  zw::UseToolkitUi();
  // Started stays false until the end of start-up, so New, Open and recent-file commands that
  // arrive early are refused.
  Started = false;
  NoDocument = true;
  OpenPath.clear();
  Section = zw::LoadString(247);

  AppDir = zw::ProgramFolder();
  UserDir = zw::UserFolder();
  HelpFilePath = AppDir + "Help/" + ExecutableBaseName() + ".htb";
  // The map's symbols are characters of the program's own font; the
  // toolkit takes it before it makes a window.
  zw::LoadSymbolFont(AppDir);

  // The settings live in wxConfig under Halvorn/Zonewright already; the
  // recent-file list takes its size from MRUFiles at once.
  ResizeRecentFiles(zw::ClampRecentFileCount(zw::GetSetting("MRUFiles", 4)));
  // A closed document goes with its view; its destructor ends the session.
  SetDocumentDestroyer([](CZonewrightDoc* doc) { theApp.DestroyDocument(doc); });

  ShowSplash();

  // The main window, still hidden.
  if (!MainFrame) {
    // A main window that already exists is kept, and only its file menu is attached again.
    MainFrame = new CMainFrame();
    MainFrame->SetAppHandler(&Commands());
    if (wxTheApp) wxTheApp->SetTopWindow(MainFrame);
  }
  if (MainFrame->FileMenu()) AttachRecentFileMenu(MainFrame->FileMenu());

  zw::CommandLineInfo cmd = zw::ParseCommandLine(args);
  // When started for embedding or automation the program stops here: the window stays hidden, no
  // document is made and Started remains false.
  if (cmd.Embedding || cmd.Automation) {
    Hidden = true;
    HideSplash();
    return true;
  }

  HideSplash();
  ProductName = zw::LoadString(101);
  VersionText = zw::LoadString(102);
  ProductWord = zw::LoadString(103);

  MainFrame->Show();
  MainFrame->PaintNow();

  g_LevelNames.Reset();

  if (!CheckCartographyTable()) return false;

  if (!cmd.FileName.empty()) OpenPath = cmd.FileName;
  // OpenPath was cleared above, so it is set here only by the command line. In that case no empty
  // document is made first; OnFileOpen below creates the real one.
  if (OpenPath.empty()) {
    NewDocument = false;
    DocPath.clear();
    if (!CreateDocument()) return false;
  }

  SymbolDrawOrder = zw::ValidSymbolDrawOrder(zw::GetSetting("SymbolDrawOrder", zw::kDefaultSymbolDrawOrder));
  AutoPointGeoAlign = zw::GetSetting("AutoPointGeoAlign", 1);
  AutoAccountAlign = zw::GetSetting("AutoAccountAlign", 1);

  // This must precede OnFileOpen, which returns at once while Started is false.
  Started = true;
  MainFrame->SetStarted(true);
  WizardRunning = false;
  AskHierarchySetup = true;
  AlignmentLayer = -1;
  // The counts are set back to -1 before the wizard and again after it, so values from its run
  // don't linger; OnFileWizard does the same.
  LevelCount[3] = LevelCount[4] = LevelCount[5] = -1;

  if (!OpenPath.empty()) {
    OnFileOpen();
  } else if (zw::GetSetting("WizardStart", 1) != 0) {
    RunStartupWizard();
    LevelCount[3] = LevelCount[4] = LevelCount[5] = -1;
  }
  return true;
}

int CZonewrightApp::ExitInstance() {
  // With the destroyer removed, a document closed later no longer calls back into this object.
  SetDocumentDestroyer(nullptr);
  document_ = nullptr;
  zw::FlushSettings();
  CloseHelpBooks();
  // The menu belongs to the main window, so these pointers are only forgotten, not deleted.
  recentMenu_ = nullptr;
  recentSeparator_ = nullptr;
  recentFiles_.reset();
  MainFrame = nullptr;
  return 0;
}

bool CZonewrightApp::CheckCartographyTable() {
  zw::File file;
  uint8_t bytes[4];
  // The file must begin with the 32-bit number 1, low byte first, that is 01 00 00 00. The &&
  // chain makes sure the bytes are examined only after all four were read.
  bool ok = file.Open(AppDir + "mapcart.tbl", zw::File::kRead) && file.Read(bytes, 4) == 4 &&
            (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
             uint32_t(bytes[3]) << 24) == 1;
  if (!ok) ShowError(10023);
  return ok;
}

// --- documents -----------------------------------------------------------------

bool CZonewrightApp::CloseCurrentDocument() {
  // True means the way is clear for another document, which includes having none open. A refused
  // save returns false and leaves the document open.
  if (!g_pDoc) return true;
  if (!g_pDoc->SaveModified()) return false;
  g_pDoc->CloseDocument();
  // Closing has worked only if it also cleared the global pointer, so that is what gets reported.
  return g_pDoc == nullptr;
}

bool CZonewrightApp::CreateDocument() {
  auto* doc = new CZonewrightDoc();
  auto* view = new CZonewrightView();
  // The document is recorded before its view opens, because DestroyDocument acts on no other.
  document_ = doc;
  WireDocument(MainFrame, doc, view);
  ViewOpenRequest request;
  // The view gets its orders from these members, so callers must set NewDocument, DocPath and,
  // where it matters, Started before the call.
  request.started = Started;
  request.newDocument = NewDocument;
  request.openPath = DocPath;
  request.wizardRunning = WizardRunning;
  view->OnInitialUpdate(request);
  return true;
}

void CZonewrightApp::DestroyDocument(CZonewrightDoc* doc) {
  // A document someone else made is left to its owner.
  if (!doc || doc != document_) return;
  // The pointer is cleared before anything is destroyed, so a second call for the same document
  // returns at the check above.
  document_ = nullptr;
  // A view showing this document is destroyed first, while the document it refers to still exists.
  if (MainFrame && MainFrame->AttachedView() && MainFrame->AttachedView()->GetDocument() == doc)
    MainFrame->DestroyView();
  delete doc;
}

void CZonewrightApp::OnFileNew() {
  if (!Started) return;
  NewDocument = true;
  if (CloseCurrentDocument()) {
    // An empty path keeps the new view from being given the previous document's file.
    DocPath.clear();
    CreateDocument();
  }
  AskHierarchySetup = true;
}

void CZonewrightApp::OnFileOpen() {
  if (!Started) return;
  NewDocument = false;
  // A path already in OpenPath skips the dialog; that is how the command line and the recent
  // entries come in.
  if (!OpenPath.empty() || PromptOpenPath()) {
    if (CloseCurrentDocument()) {
      // DocPath changes only after the old document has closed, so a cancelled save leaves it
      // naming the document still open.
      DocPath = OpenPath;
      CreateDocument();
    }
  }
  // The path is cleared on failure and cancel too; otherwise the next Open would reuse it and show
  // no dialog.
  OpenPath.clear();
}

bool CZonewrightApp::PromptOpenPath() {
  zw::FileRequest request;
  char filter[512];
  // The filter holds pairs of description and pattern separated by bars and ends with two.
  std::snprintf(filter, sizeof filter, "%s Files (*.atr)|*.atr|Zonewright v1.1 Files (*.zws)|*.zws||",
                Product().c_str());
  request.title = "Open";
  request.fileName = "*.atr";
  request.defaultExtension = "atr";
  request.filter = filter;
  request.mustExist = true;
  zw::FileChoice chosen;
  // A cancelled dialog or an empty path leaves OpenPath untouched.
  if (!zw::Ui().ChooseFile(request, &chosen) || chosen.path.empty()) return false;
  OpenPath = chosen.path;
  return true;
}

// --- recent files -----------------------------------------------------------------

void CZonewrightApp::ResizeRecentFiles(int size) {
  size = zw::ClampRecentFileCount(size);
  // The old history is dropped and rebuilt from the settings, so entries survive a change of size
  // as far as they fit. A size of 0 leaves no history object, which the other methods check for.
  recentFiles_.reset();
  if (size > 0) {
    recentFiles_ = std::make_unique<wxFileHistory>(size, zw::WxId(appcmd::RecentFirst));
    // Stored newest first as File1, File2, ...; AddFileToHistory puts each in front.
    std::vector<wxString> paths;
    wxConfigBase& config = zw::SettingsStore();
    for (int k = 1; k <= size; ++k) {
      wxString value;
      // Reading stops at the first gap: with File1, File2 and File4 stored, two paths are loaded.
      if (!config.Read(wxString::Format("/%s/File%d", kRecentSection, k), &value) || value.empty())
        break;
      paths.push_back(value);
    }
    // Adding in reverse restores the order: for File1 = a and File2 = b, b goes in first and a is
    // then put before it.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) recentFiles_->AddFileToHistory(*it);
  }
  RefreshRecentFileMenu();
}

void CZonewrightApp::AttachRecentFileMenu(wxMenu* menu) {
  recentMenu_ = menu;
  // A separator remembered from an earlier menu must not be looked for in this one.
  recentSeparator_ = nullptr;
  RefreshRecentFileMenu();
}

void CZonewrightApp::RefreshRecentFileMenu() {
  if (!recentMenu_) return;
  // The whole id range is cleared, not just the current count, because the list may have been
  // longer when the menu was last filled.
  for (int k = 0; k < kMaxRecentFiles; ++k)
    if (recentMenu_->FindItem(zw::WxId(appcmd::RecentFirst + k))) recentMenu_->Destroy(zw::WxId(appcmd::RecentFirst + k));
  if (recentSeparator_) recentMenu_->Destroy(recentSeparator_);
  recentSeparator_ = nullptr;
  if (!recentFiles_ || recentFiles_->GetCount() == 0) return;
  // The entries stand between the separator above Exit and a separator of
  // their own, Exit staying last.
  size_t at = recentMenu_->GetMenuItemCount();
  const wxMenuItemList& items = recentMenu_->GetMenuItems();
  size_t index = 0;
  for (auto node = items.GetFirst(); node; node = node->GetNext(), ++index) {
    if (node->GetData()->GetId() == zw::WxId(appcmd::Exit)) {
      at = index;
      break;
    }
  }
  // With Exit at index 3 and two files, the entries take 3 and 4 and Exit moves to 5. By then at
  // is 5 too, so the separator goes in there and Exit ends at 6.
  for (size_t k = 0; k < recentFiles_->GetCount(); ++k, ++at)
    recentMenu_->Insert(at, zw::WxId(appcmd::RecentFirst + static_cast<int>(k)),
                        wxString::Format("&%d %s", static_cast<int>(k + 1), recentFiles_->GetHistoryFile(k)),
                        zw::FromCp1252(zw::LoadString(static_cast<unsigned>(appcmd::RecentFirst))));
  // When nothing follows the entries, a closing separator would dangle at the end, so none is
  // added.
  if (at < recentMenu_->GetMenuItemCount()) recentSeparator_ = recentMenu_->InsertSeparator(at);
}

void CZonewrightApp::AddToRecentFiles(const std::string& path) {
  if (!recentFiles_ || path.empty()) return;
  // The history moves a path it already holds to the front, so reopening a file makes no
  // duplicate.
  recentFiles_->AddFileToHistory(zw::FromCp1252(path));
  wxConfigBase& config = zw::SettingsStore();
  // The stored group is removed before it is written anew, so no higher-numbered entry from a
  // longer list remains.
  config.DeleteGroup(wxString("/") + kRecentSection);
  for (size_t k = 0; k < recentFiles_->GetCount(); ++k)
    config.Write(wxString::Format("/%s/File%d", kRecentSection, static_cast<int>(k + 1)),
                 recentFiles_->GetHistoryFile(k));
  config.Flush();
  RefreshRecentFileMenu();
}

void CZonewrightApp::OnOpenRecentFile(int index) {
  if (!Started || !recentFiles_ || index < 0 || index >= static_cast<int>(recentFiles_->GetCount()))
    return;
  // OnFileOpen finds the path already set and opens it without asking.
  OpenPath = zw::ToCp1252(recentFiles_->GetHistoryFile(index));
  OnFileOpen();
}

void CZonewrightApp::OnUpdateRecentFileMenu(wxUpdateUIEvent& event) {
  // The setting is read again at each menu update, so a changed MRUFiles takes effect without a
  // restart.
  int wanted = zw::ClampRecentFileCount(zw::GetSetting("MRUFiles", 4));
  int current = recentFiles_ ? static_cast<int>(recentFiles_->GetMaxFiles()) : 0;
  if (wanted != current) ResizeRecentFiles(wanted);
  bool any = recentFiles_ && recentFiles_->GetCount() > 0;
  event.Enable(Started && any);
}

// --- other commands ------------------------------------------------------------------

void CZonewrightApp::OnFilePrintSetup() {
  if (!Started) return;
  zw::print::RunPageSetup(MainFrame);
}

void CZonewrightApp::OnFileWizard() {
  OpenPath.clear();
  if (!g_pDoc) {
    // The wizard works over a document: an empty one, made as at start-up.
    const bool started = Started;
    // Started is turned off just for this call, because CreateDocument passes it on in the view's
    // request; it is put back afterwards.
    Started = false;
    NewDocument = false;
    DocPath.clear();
    CreateDocument();
    Started = started;
  } else if (!g_pDoc->SaveModified()) {
    // The user cancelled the save question, so the wizard doesn't run and the document stays as it
    // is.
    return;
  } else {
    // Saved or given up: the wizard's new document must not ask again.
    g_pDoc->SetModifiedFlag(false);
  }
  AlignmentLayer = -1;
  LevelCount[LEVEL_TERRITORY] = LevelCount[LEVEL_DISTRICT] = LevelCount[LEVEL_REGION] = -1;
  RunStartupWizard();
  LevelCount[LEVEL_TERRITORY] = LevelCount[LEVEL_DISTRICT] = LevelCount[LEVEL_REGION] = -1;
}

void CZonewrightApp::OnHelpWebsite() {
  zw::WaitCursor wait;
  std::string link = zw::WebsiteLink(zw::GetProfileString(Section, "WebAddress", zw::kDefaultWebAddress));
  // An address from the settings that fails the checks gives an empty link, and then nothing is
  // launched.
  if (!link.empty()) zw::LaunchLink(link);
}

void CZonewrightApp::OnHelpEmail() {
  zw::WaitCursor wait;
  std::string link = zw::SupportMailLink(
      zw::GetProfileString(Section, "SupportAddress", zw::kDefaultSupportAddress),
      Product());
  if (!link.empty()) zw::LaunchLink(link);
}

void CZonewrightApp::OnHelpTutorial() { ShowHelpBook(AppDir + "Tutorial/Tutorial.htb"); }

void CZonewrightApp::WinHelp() { ShowHelpBook(HelpFilePath); }

void CZonewrightApp::ShowHelpBook(const std::string& path) {
  if (!zw::File::Exists(path)) {
    std::string text = zw::LoadString(kNotFoundText);
    text.replace(text.find("%1"), 2, path);
    zw::Ui().MessageBox(text, Product(), zw::MsgButtons::Ok, zw::MsgIcon::Exclamation);
    return;
  }
  // This lookup adds an empty slot for a new path; it is filled below, or erased if the book can't
  // be added, so that a later call tries again.
  auto& book = g_helpBooks[path];
  if (!book) {
    // The books are zip archives: the file system must read inside them.
    static const bool archivesReadable = (wxFileSystem::AddHandler(new wxArchiveFSHandler), true);
    (void)archivesReadable;
    auto controller = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, MainFrame);
    if (!controller->AddBook(wxFileName(zw::FromCp1252(path)))) {
      g_helpBooks.erase(path);
      return;
    }
    book = std::move(controller);
  }
  book->DisplayContents();
}

void CZonewrightApp::ShowSplash() {
  // A negative SplashSeconds turns the splash off, and one already showing is not doubled.
  if (SplashSeconds < 0 || g_pSplashWnd) return;
  auto* splash = new CSplashWnd();
  splash->ShowAndWait(SplashSeconds * 1000);
}

void CZonewrightApp::HideSplash() {
  if (!g_pSplashWnd) return;
  g_pSplashWnd->Hide();
  g_pSplashWnd->Destroy();
  g_pSplashWnd = nullptr;
}

// --- services -------------------------------------------------------------------------

bool CZonewrightApp::LoadDialogImage(const std::string& name) {
  // The span found below points into this mapping, so the image is loaded before the archive goes
  // out of scope.
  zw::MappedFile archive;
  if (!archive.Open(AppDir + zw::kDialogImageFile) || !archive.Data()) return false;
  zw::DialogImageSpan span;
  if (!zw::FindDialogImage(archive.Data(), static_cast<size_t>(archive.Size()), name, &span))
    return false;
  if (!g_imageObject.LoadFromMemory(span.data, span.size)) return false;
  // The result is published through one shared pointer that the next successful load sets again,
  // so callers should take what they need right after the call.
  g_pDialogImage = g_imageObject.GetObjectDataPtr();
  return true;
}

bool CZonewrightApp::OpenLocatingFile(zw::File& file, const std::string& path, unsigned flags) {
  // Tries the path as given, then the same file name in the document's folder, then in the program
  // folder, and only then asks the user. For "/old/roads.tbl" with the document "/maps/east.atr",
  // the second attempt is roads.tbl in /maps.
  if (file.Open(path, flags)) return true;
  std::string name = zw::FileNameOf(path);
  std::string docFolder = DocPath.rfind('/') == std::string::npos ? std::string()
                                                                   : zw::FolderOf(DocPath);
  if (!docFolder.empty() && file.Open(docFolder + name, flags)) return true;
  if (file.Open(AppDir + name, flags)) return true;

  char text[1200];
  std::snprintf(text, sizeof text, zw::LoadString(333).c_str(), name.c_str());
  zw::Ui().MessageBox(text, Product(), zw::MsgButtons::Ok,
                      zw::MsgIcon::Exclamation);
  zw::FileRequest request;
  request.title = zw::LoadString(332);
  request.fileName = name;
  request.mustExist = true;
  zw::FileChoice chosen;
  if (!zw::Ui().ChooseFile(request, &chosen)) return false;
  // The user may point to another folder but not to another file: the chosen name must match the
  // wanted one, apart from case.
  if (!EqualNoCase(zw::FileNameOf(chosen.path), name)) {
    ShowError(10065);
    return false;
  }
  return file.Open(chosen.path, flags);
}
