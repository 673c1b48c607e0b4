#pragma once
// A command line the tool cannot follow (a second file, an unknown option) is told in a
// message box as well as on standard error, for the user who started the tool from the
// desktop and sees no terminal.
#include <QString>

namespace zr::ui {

// Shows the refusal with `reason` and `usage` and returns when the user has read it.
void tellCommandLineRefused(const QString& reason, const QString& usage);

} // namespace zr::ui
