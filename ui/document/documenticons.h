#pragma once
// Line icons of the document buttons, drawn like the export icon: an open folder, a disk,
// a disk with a pen for "save as", and a page with an arrow into it for a header import.
#include <QIcon>

namespace zr::ui {

enum class DocumentIcon { Open, Save, SaveAs, ImportHeader };

QIcon documentIcon(DocumentIcon which);

} // namespace zr::ui
