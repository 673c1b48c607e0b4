#include "observedconfig.h"

#include <algorithm>

namespace zr::config {

namespace {

// Observers that keep changing each other's fields would never settle; a rule set
// that settles needs two or three rounds.
constexpr int kMaxObserverRounds = 16;

} // namespace

ObservedConfig::ObservedConfig(ChipConfig initial) : m_record(std::move(initial)) {}

void ObservedConfig::setNamed(std::string_view key, FieldValue value)
{
    const bool held = m_record.hasNamed(key);
    const FieldValue& current = m_record.valueNamed(key);
    if (held && current == value)
        return;
    ChangeBatch action(*this);
    if (!m_valuesBeforeAction.contains(key))
        m_valuesBeforeAction.emplace(std::string(key), held ? current : FieldValue(FieldValue::value_t::discarded));
    m_record.setNamed(key, std::move(value));
}

void ObservedConfig::eraseNamed(std::string_view name)
{
    if (!m_record.hasNamed(name))
        return;
    ChangeBatch action(*this);
    if (!m_valuesBeforeAction.contains(name))
        m_valuesBeforeAction.emplace(std::string(name), m_record.valueNamed(name));
    m_record.eraseNamed(name);
}

int ObservedConfig::observe(std::vector<FieldKey> keys, Observer observer)
{
    const int id = m_nextId++;
    m_observers.push_back({id, std::move(keys), std::move(observer)});
    return id;
}

void ObservedConfig::unobserve(int id)
{
    std::erase_if(m_observers, [id](const Registration& r) { return r.id == id; });
}

void ObservedConfig::beginAction()
{
    ++m_actionDepth;
}

void ObservedConfig::endAction()
{
    if (m_actionDepth == 1)
        runObservers();
    --m_actionDepth;
}

void ObservedConfig::runObservers()
{
    // Writes made by observers count as a further round of the same action.
    for (int round = 0; round < kMaxObserverRounds && !m_valuesBeforeAction.empty(); ++round) {
        ChangedKeys changed;
        for (const auto& [key, before] : m_valuesBeforeAction) {
            if (before.is_discarded() || before != m_record.valueNamed(key))
                changed.insert(key);
        }
        m_valuesBeforeAction.clear();
        if (changed.empty())
            return;
        const auto observers = m_observers; // an observer may add or remove observers
        for (const auto& registration : observers) {
            const bool concerned = registration.keys.empty()
                || std::any_of(registration.keys.begin(), registration.keys.end(),
                               [&](FieldKey k) { return changed.contains(k.name()); });
            if (concerned)
                registration.observer(changed);
        }
    }
}

} // namespace zr::config
