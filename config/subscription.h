#pragma once
// A subscription to changes of the live record. Its observer runs until the subscription
// is cancelled or destroyed, whichever comes first; it may outlive the record it watches.
#include "config/fieldkey.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zr::config {

using ChangedKeys = std::set<std::string, std::less<>>;
using Observer = std::function<void(const ChangedKeys& changed)>;

struct ObserverRegistration {
    std::vector<FieldKey> keys; // empty: every field
    Observer observer;
    bool active = true;
};

using ObserverList = std::vector<std::shared_ptr<ObserverRegistration>>;

class [[nodiscard]] Subscription final {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ObserverList> list, std::weak_ptr<ObserverRegistration> registration);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    // The observer is not called again, not even later in a round already under way.
    void cancel();
    // Whether the observer is still registered: false for an empty or cancelled subscription.
    bool active() const { return !m_registration.expired(); }

private:
    std::weak_ptr<ObserverList> m_list;
    std::weak_ptr<ObserverRegistration> m_registration;
};

} // namespace zr::config
