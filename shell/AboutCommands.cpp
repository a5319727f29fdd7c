// Help > About and Help > License Agreement.
#include "shell/AboutDlg.h"
#include "shell/LicenseAgreementDlg.h"
#include "shell/ZonewrightApp.h"

void CZonewrightApp::OnAppAbout() {
  CAboutDlg dialog(nullptr);
  dialog.DoModal();
}

void CZonewrightApp::OnLicenseAgreement() {
  CLicenseAgreementDlg dialog(nullptr);
  dialog.DoModal();
}
