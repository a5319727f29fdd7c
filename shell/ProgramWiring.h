// The one place that connects the program's parts: a document, its view,
// the main frame and its side pane. The program's CreateDocument and every
// test that runs the program's windows call it.
#pragma once

class CMainFrame;
class CZonewrightDoc;
class CZonewrightView;
class IViewHost;

// Gives the view its document and its host, binds the file commands of both,
// shows the view in the frame (when there is one) and makes the side pane
// and its hierarchy tree listen to the document.
void WireDocument(CMainFrame* frame, CZonewrightDoc* doc, CZonewrightView* view);

// The view's host in the program: the side pane and the main frame that
// exist at the time of asking (g_pSidePane, g_pMainFrame).
IViewHost& ProgramViewHost();
