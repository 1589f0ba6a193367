#pragma once
// Loading kordal.ini for a page that changes and saves it. Such a page holds
// the settings lock (SettingsLock.h) from before the load to after the save.
#include <string>

#include "CPelmar.h"

namespace Kordal {

// Loads the file at path into model for a page that changes and saves it.
// True when the file was read, or when nothing stands at the path (the page
// then starts from an empty model and creates the file). False when something
// stands there but cannot be read (wrong kind of file, a link that leads
// nowhere, a read error): such a page must change and save nothing, or its
// save would replace the configuration by an almost empty one.
bool LoadForChange(Pelmar::CPelmar& model, const std::string& path);

// Sets quan_channels in "[General Options]" (created when missing) to the
// number of channel sections of the model, the count every page that adds or
// drops channels writes.
void SetChanelCount(Pelmar::CPelmar& model);

}  // namespace Kordal
