// The toolkit's application object: it runs the start-up of `theApp` and
// passes the application commands on to it.
#pragma once

#include <wx/app.h>

class CZonewrightWxApp : public wxApp {
 public:
  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;
};
