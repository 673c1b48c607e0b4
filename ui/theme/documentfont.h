#pragma once
// The document font, 14 px, in the faces the system has for Chinese interface text: on
// Windows its own UI face, "Microsoft YaHei UI", and last a face that Wine finds on a Linux
// machine (where no listed face exists, Qt's fallback there leaves the line edits blank);
// elsewhere "Microsoft YaHei" where it is installed, then the CJK faces Linux has.
// Header-only, so that the start-up benchmark's text window uses the same font without the views.
#include <QFont>
#include <QStringList>

namespace zr::ui {

inline QStringList documentFamilies()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Segoe UI"),
            QStringLiteral("Noto Sans CJK SC")};
#else
    return {QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("sans-serif")};
#endif
}

// The faces of short Latin labels drawn over the views (the frame diagram's): on Windows
// Segoe UI, with the CJK UI face for any Chinese among them, since Windows has no face named
// "sans-serif" and Wine takes a serif one for it; elsewhere the system's sans-serif face.
inline QStringList labelFamilies()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Noto Sans CJK SC")};
#else
    return {QStringLiteral("sans-serif")};
#endif
}

inline QFont documentFont()
{
    const QStringList families = documentFamilies();
    QFont font(families.front());
    font.setFamilies(families);
    font.setPixelSize(14);
    return font;
}

} // namespace zr::ui
