// Entry point of the HTML-to-PDF plug-in library.
