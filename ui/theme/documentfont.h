#pragma once
// The document font: "Microsoft YaHei" first, a CJK font where it is missing, 14 px.
// Header-only, so that the start-up benchmark's text window uses the same font without the views.
#include <QFont>
#include <QStringList>

namespace zr::ui {

inline QFont documentFont()
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("sans-serif")});
    font.setPixelSize(14);
    return font;
}

} // namespace zr::ui
