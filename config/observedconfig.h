#pragma once
// The live configuration with change observation. An observer of chosen fields runs
// once after the action that changed at least one of them has finished, and sees the
// final values; writing the value a field already holds is no change.
#include "chipconfig.h"
#include "subscription.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zr::config {

class ObservedConfig final {
public:
    using ChangedKeys = config::ChangedKeys;
    using Observer = config::Observer;

    explicit ObservedConfig(ChipConfig initial = ChipConfig::withDefaults());
    ObservedConfig(const ObservedConfig&) = delete;
    ObservedConfig& operator=(const ObservedConfig&) = delete;

    const ChipConfig& record() const { return m_record; }

    // Writes a field. Outside a ChangeBatch the write is an action of its own and its
    // observers run right away; inside one they run when the outermost batch ends.
    void set(FieldKey key, FieldValue value) { setNamed(key.name(), std::move(value)); }
    // The same by a name taken from another record (`ChipConfig::setNamed`).
    void setNamed(std::string_view name, FieldValue value);
    // Removes a field by name, as an action of its own or of the batch around it.
    void eraseNamed(std::string_view name);

    // Runs `observer` after each action that changed one of `keys`, for as long as the
    // subscription lasts; an empty key list observes every field. Observers run in the order
    // they were added. An observer that throws is logged and the round goes on.
    Subscription observe(std::vector<FieldKey> keys, Observer observer);

private:
    friend class ChangeBatch;
    void beginAction();
    void endAction();
    void runObservers();

    ChipConfig m_record;
    std::shared_ptr<ObserverList> m_observers = std::make_shared<ObserverList>();
    std::map<std::string, FieldValue, std::less<>> m_valuesBeforeAction; // key -> value it held
    int m_actionDepth = 0;
};

// Groups writes into one action: observers run once, when the outermost batch ends.
class ChangeBatch final {
public:
    explicit ChangeBatch(ObservedConfig& config) : m_config(config) { m_config.beginAction(); }
    ~ChangeBatch() { m_config.endAction(); }
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;

private:
    ObservedConfig& m_config;
};

} // namespace zr::config
