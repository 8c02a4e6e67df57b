#pragma once

namespace lintel {

// Adds the web engine's start switches the renderer relies on to QTWEBENGINE_CHROMIUM_FLAGS,
// keeping whatever the environment already asks for. Has effect only before the engine starts
// (its first profile), so the plug-in calls it when it is registered.
//
// Every render page shares one renderer process: the pages are the plug-in's own, with scripts
// off and only data: documents and https images, so nothing gains from a process per page, and
// starting one per job costs most of a receipt's render time.
void applyEngineSwitches();

}  // namespace lintel
