#include "config/observedconfig.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace zr::config {

namespace {

// Observers that keep changing each other's fields would never settle; a rule set
// that settles needs two or three rounds.
constexpr int kMaxObserverRounds = 16;

// The observers run when a batch ends, inside a destructor: an exception must stop there,
// and the other observers still see the change.
template <typename Call>
void notify(const Call& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        std::cerr << "zr540: an observer of the configuration failed: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "zr540: an observer of the configuration failed" << std::endl;
    }
}

} // namespace

ObservedConfig::ObservedConfig(ChipConfig initial) : m_record(std::move(initial)) {}

void ObservedConfig::setNamed(std::string_view key, FieldValue value)
{
    const bool held = m_record.hasNamed(key);
    const FieldValue& current = m_record.valueNamed(key);
    if (held && current == value)
        return;
    ChangeBatch action(*this);
    noteBeforeAction(key);
    m_record.setNamed(key, std::move(value));
}

void ObservedConfig::eraseNamed(std::string_view name)
{
    if (!m_record.hasNamed(name))
        return;
    ChangeBatch action(*this);
    noteBeforeAction(name);
    m_record.eraseNamed(name);
}

void ObservedConfig::noteBeforeAction(std::string_view name)
{
    const bool held = m_record.hasNamed(name);
    if (!m_valuesBeforeAction.contains(name))
        m_valuesBeforeAction.emplace(std::string(name),
                                     held ? m_record.valueNamed(name) : FieldValue(FieldValue::value_t::discarded));
    if (!m_actionBefore.contains(name))
        m_actionBefore.emplace(std::string(name),
                               held ? std::optional<FieldValue>(m_record.valueNamed(name)) : std::nullopt);
}

Subscription ObservedConfig::observe(std::vector<FieldKey> keys, Observer observer)
{
    auto registration = std::make_shared<ObserverRegistration>(ObserverRegistration {std::move(keys), std::move(observer)});
    m_observers->push_back(registration);
    return Subscription(m_observers, registration);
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
    if (m_actionDepth == 0)
        recordAction();
}

void ObservedConfig::recordAction()
{
    FieldChanges changes;
    for (auto& [name, before] : m_actionBefore) {
        std::optional<FieldValue> after;
        if (m_record.hasNamed(name))
            after = m_record.valueNamed(name);
        if (before != after)
            changes.push_back({name, std::move(before), std::move(after)});
    }
    m_actionBefore.clear();
    if (m_recorder)
        notify([&] { m_recorder(changes); });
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
        // An observer may add or cancel observers: those added wait for the next round,
        // those cancelled are not called any more.
        const ObserverList observers = *m_observers;
        for (const auto& registration : observers) {
            const bool concerned = registration->keys.empty()
                || std::any_of(registration->keys.begin(), registration->keys.end(),
                               [&](FieldKey k) { return changed.contains(k.name()); });
            if (concerned && registration->active)
                notify([&] { registration->observer(changed); });
        }
    }
}

} // namespace zr::config
