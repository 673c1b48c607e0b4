#pragma once
// The live configuration with change observation. An observer of chosen fields runs
// once after the action that changed at least one of them has finished, and sees the
// final values; writing the value a field already holds is no change.
#include "config/chipconfig.h"
#include "config/subscription.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::config {

// One field as an action left it: its value before and after, nothing where the record did
// not hold the key.
struct FieldChange {
    std::string name;
    std::optional<FieldValue> before;
    std::optional<FieldValue> after;

    friend bool operator==(const FieldChange&, const FieldChange&) = default;
};
using FieldChanges = std::vector<FieldChange>;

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

    // Runs at the end of every outermost action, once its observers have settled, with every
    // field the action changed, added or removed (none, for an action that changed no field):
    // what the edit history keeps of it. One recorder at a time; an empty one stops recording.
    // A recorder that throws is logged, as an observer is.
    using ActionRecorder = std::function<void(const FieldChanges& changes)>;
    void setActionRecorder(ActionRecorder recorder) { m_recorder = std::move(recorder); }

private:
    friend class ChangeBatch;
    void beginAction();
    void endAction();
    void runObservers();
    void noteBeforeAction(std::string_view name);
    void recordAction();

    ChipConfig m_record;
    std::shared_ptr<ObserverList> m_observers = std::make_shared<ObserverList>();
    std::map<std::string, FieldValue, std::less<>> m_valuesBeforeAction; // key -> value it held, this round
    std::map<std::string, std::optional<FieldValue>, std::less<>> m_actionBefore; // the same, for the whole action
    ActionRecorder m_recorder;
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
