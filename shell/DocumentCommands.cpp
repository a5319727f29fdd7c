// The document's File Close command: the save prompt, the close, and the
// frame painted again without the map.
#include <wx/app.h>
#include <wx/window.h>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"

void CZonewrightDoc::OnFileClose() {
  if (!g_pDoc || !g_pDoc->SaveModified()) return;
  g_pDoc->CloseDocument();
  if (wxWindow* frame = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
    frame->Refresh(true);
    frame->Update();
  }
}
