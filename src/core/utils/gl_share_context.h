// The application's global GL share context, through which the web engine of the HTML-to-PDF
// plug-in shares its GL contexts. Asked for before the application exists
// (Qt::AA_ShareOpenGLContexts), the application makes it as it starts, which loads the GL
// drivers: something a first frame does not need. A program that loads the plug-in late makes
// it instead just before the plug-in's library loads (the engine looks for it as its library
// loads and when it starts).
#pragma once

namespace kelu {

// Makes the context the way the application would have, when there is none yet. It stays to the
// process's end, like the plug-in's code.
void makeGlShareContext();

}  // namespace kelu
