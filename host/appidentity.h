#pragma once
// The program's fixed identity and the per-user folders it names.
#include <QCoreApplication>
#include <QString>

namespace zr::host {

inline constexpr char kAppIdentifier[] = "com.zr540.codegen";
// Shown translated in the interface language (the English text is in ui/translations/).
inline constexpr char kWindowTitle[] = QT_TRANSLATE_NOOP("MainWindow", "ZR540代码生成工具V1.0.1");
inline constexpr int kInitialWidth = 1200;
inline constexpr int kInitialHeight = 680;

// Each folder is the system's per-user folder joined with the identifier.
//
// The application-data folder ("$APPDATA" of the file scope): on Windows the roaming one
// (%APPDATA%), elsewhere the data folder (~/.local/share).
QString appDataFolder();
// Where the views' store lives, with the settings, the recent files and the stored header:
// what follows the user from machine to machine. On Windows the roaming folder (%APPDATA%),
// elsewhere the configuration folder (~/.config).
QString profileFolder();
// Where the autosaves are kept: they belong to the copies of the tool running on this
// machine. On Windows the local folder (%LOCALAPPDATA%), elsewhere the profile folder.
QString autosaveFolder();

} // namespace zr::host
