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

// The per-user application-data folder joined with the identifier ("$APPDATA" of the file scope).
QString appDataFolder();
// The per-user local data folder joined with the identifier: where the views' store lives.
QString profileFolder();

} // namespace zr::host
