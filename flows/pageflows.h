#pragma once
// The flows the page works with, made together on one command channel: the client of the
// generation service, the two exports that share it, and the stored header the preview reads
// and saves. The program's entry owns them, so they outlive the page that uses them.
#include "flows/generationclient.h"
#include "flows/headerexport.h"
#include "flows/headerfile.h"
#include "flows/projectexport.h"

#include <QString>

namespace zr::flows {

struct PageFlows final {
    // An empty `serviceBaseUrl` is the generation service the program was built for;
    // `starter` starts it where nothing answers there (null: nothing is started).
    PageFlows(host::CommandChannel& channel, config::EditorModel& model, const QString& serviceBaseUrl = {},
              host::ServiceStarter* starter = nullptr)
        : client(channel, serviceBaseUrl, starter), headerExport(channel, model, client), projectExport(channel, model, client),
          headerFile(channel)
    {
    }
    PageFlows(const PageFlows&) = delete;
    PageFlows& operator=(const PageFlows&) = delete;

    GenerationClient client;
    HeaderExport headerExport;
    ProjectExport projectExport;
    HeaderFile headerFile;
};

} // namespace zr::flows
