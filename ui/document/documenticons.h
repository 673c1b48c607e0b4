#pragma once
// Line icons of the document buttons, drawn like the export icon: an open folder, a disk,
// and a disk with a pen for "save as".
#include <QIcon>

namespace zr::ui {

enum class DocumentIcon { Open, Save, SaveAs };

QIcon documentIcon(DocumentIcon which);

} // namespace zr::ui
