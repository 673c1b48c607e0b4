#include "host/fontsahead.h"

#include <QFontDatabase>
#include <QStringList>
#include <utility>

#ifdef ZR_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace zr::host {

FontsAhead::FontsAhead()
    : m_worker([this] {
#ifdef ZR_HAS_FONTCONFIG
        FcInit(); // Qt's own call later finds the configuration loaded
#endif
        m_released.wait();
        if (m_fill)
            QFontDatabase::families(); // fills the database; its functions may run on any thread
    })
{
}

FontsAhead::~FontsAhead()
{
    release(false);
    wait();
}

void FontsAhead::applicationReady()
{
    release(true);
}

void FontsAhead::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

void FontsAhead::release(bool fill)
{
    if (std::exchange(m_releasedOnce, true))
        return;
    m_fill = fill;
    m_released.count_down();
}

} // namespace zr::host
