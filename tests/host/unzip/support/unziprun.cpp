/*
 * Passes string streams to unzipArchive and returns its answer with the text of both, so tests can
 * compare them.
 */
#include "tests/host/unzip/support/unziprun.h"

#include "host/unzip/unziparchive.h"

#include <sstream>

namespace zr::host::unziptest {

UnzipRun runUnzip(const std::string& zipPath, const std::string& distPath)
{
    std::ostringstream out;
    std::ostringstream err;
    auto answer = unzipArchive(zipPath, distPath, out, err);
    return {std::move(answer), out.str(), err.str()};
}

} // namespace zr::host::unziptest
