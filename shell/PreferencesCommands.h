// Edit > Preferences and View > Document Statistics, bound on the view and
// the document that own them.
#pragma once

class CZonewrightDoc;
class CZonewrightView;

void BindPreferencesCommands(CZonewrightView& view, CZonewrightDoc& doc);
