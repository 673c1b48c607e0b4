#include "cli/interruptcleanup.h"

#include "cli/temporaryremoval.h"

#include <array>
#include <atomic>
#include <cstring>
#include <utility>

namespace zr::cli {

namespace {

// A write has one temporary at a time (a file, or the project's folder with the archive
// in it); a few slots leave room.
constexpr int kSlotCount = 8;
// Longer than any path the system takes (PATH_MAX), in UTF-8 bytes on Windows too.
constexpr std::size_t kMaxPathBytes = 4096;

enum SlotState : int { kFree, kTaken, kFile, kFolder };

struct Slot {
    std::atomic<int> state {kFree};
    char path[kMaxPathBytes] {};
};

std::array<Slot, kSlotCount> slots;

int registerPath(const std::string& path, Temporary::Kind kind)
{
    if (path.empty() || path.size() >= kMaxPathBytes)
        return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kTaken))
            continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(kind == Temporary::Kind::File ? kFile : kFolder, std::memory_order_release);
        return i;
    }
    return -1;
}

} // namespace

void removeRegisteredTemporaries()
{
    for (const Slot& slot : slots) {
        const int state = slot.state.load(std::memory_order_acquire);
        if (state == kFile || state == kFolder)
            removeTemporaryPath(slot.path, state == kFile ? Temporary::Kind::File : Temporary::Kind::Folder);
    }
}

Temporary::Temporary(std::string path, Kind kind)
    : m_path(std::move(path)), m_kind(kind), m_slot(registerPath(m_path, kind))
{
}

Temporary::~Temporary()
{
    if (m_path.empty())
        return;
    removeTemporaryPath(m_path.c_str(), m_kind);
    forget();
}

Temporary::Temporary(Temporary&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_kind(other.m_kind), m_slot(std::exchange(other.m_slot, -1))
{
}

Temporary& Temporary::operator=(Temporary&& other) noexcept
{
    Temporary old(std::move(*this));
    m_path = std::exchange(other.m_path, {});
    m_kind = other.m_kind;
    m_slot = std::exchange(other.m_slot, -1);
    return *this;
}

void Temporary::keep()
{
    forget();
    m_path.clear();
}

void Temporary::forget()
{
    if (m_slot >= 0)
        slots[m_slot].state.store(kFree, std::memory_order_release);
    m_slot = -1;
}

} // namespace zr::cli
