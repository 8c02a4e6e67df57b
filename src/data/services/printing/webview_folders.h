// The folders handed to the HTML-to-PDF engine: its user data folder and a runtime shipped
// beside the program.
#pragma once

#include <QString>

#include <optional>

namespace kelu {

struct WebViewFolderSetup {
    QString executableDir;               // the running program's folder
    std::optional<QString> localAppData; // "LOCALAPPDATA", when set
    QString userBase;                    // the per-user data folder of this system
    QString tempDir;                     // the system temporary folder
};

// The setup of this run: the program's folder, "LOCALAPPDATA", the per-user data location and
// the temporary folder.
WebViewFolderSetup currentWebViewFolderSetup();

// "data/webview" beside the program when "kelu.portable" lies there; else "kelu/webview" under
// "LOCALAPPDATA", under the per-user data location when that is not set, and only as a last
// resort under a private "kelu-<user id>" folder in the temporary folder. Every folder made is
// the user's own (mode 0700). Throws std::runtime_error when it cannot be made or a folder in
// the shared temporary folder is not the user's own.
QString webViewDataFolder(const WebViewFolderSetup &setup);
QString webViewDataFolder();

// "webview2" beside the program when it holds "msedgewebview2.exe"; else none.
std::optional<QString> webViewBrowserFolder(const QString &executableDir);
std::optional<QString> webViewBrowserFolder();

// Makes `path` and its missing parents, each new one with mode 0700. False when it fails.
bool makePrivateFolder(const QString &path);

}  // namespace kelu
