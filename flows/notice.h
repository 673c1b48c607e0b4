#pragma once
// What a flow has to tell, as a value: what happened and its detail (the system's or the
// generation service's reason, a path). The views word it, log it and show it; no flow
// writes a sentence of its own.
#include <QString>

namespace zr::flows {

struct Notice {
    enum class What {
        NothingToExport,         // an export before any row was applied
        HeaderExportFailed,      // the header request, or storing its answer, failed
        HeaderReadFailed,        // the preview could not read the stored header
        HeaderSaveFailed,        // "easy_reg.h" could not be saved
        HeaderSaved,             // "easy_reg.h" is saved (detail: its path)
        ProjectRequestFailed,    // the project request, its answer's check or the folder choice failed
        ProjectExportCancelled,  // the user closed the folder chooser
        ProjectWriteFailed,      // the archive could not be written into the folder
        ProjectArchiveWritten,   // the archive is in the folder (detail: its path); only logged
        ProjectUnpackFailed,     // unpacking failed; entries already unpacked stay in the folder
        ProjectExported,         // the project is unpacked (detail: the folder)
    };

    What what;
    QString detail;
    // The generation service's address when it gave no answer at all (refused, timed out, cut
    // off); empty otherwise.
    QString unansweredService;
};

} // namespace zr::flows
