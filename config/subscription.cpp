/*
 * Ties an observer's registration to the lifetime of a Subscription; both links are weak, so a
 * subscription keeps neither the list nor the observer alive.
 */
#include "config/subscription.h"

#include <algorithm>

namespace zr::config {

Subscription::Subscription(std::weak_ptr<ObserverList> list, std::weak_ptr<ObserverRegistration> registration)
    : m_list(std::move(list)), m_registration(std::move(registration))
{
}

Subscription::Subscription(Subscription&& other) noexcept
    : m_list(std::move(other.m_list)), m_registration(std::move(other.m_registration))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    // Moving onto itself must not cancel: that would drop the observer.
    if (this != &other) {
        cancel();
        m_list = std::move(other.m_list);
        m_registration = std::move(other.m_registration);
    }
    return *this;
}

void Subscription::cancel()
{
    // Once the record is gone, so are its registrations: nothing is left to cancel.
    if (const auto registration = m_registration.lock()) {
        // A round under way walks a copy of the list, so erasing alone would not stop the call.
        registration->active = false;
        if (const auto list = m_list.lock())
            std::erase(*list, registration);
    }
    m_registration.reset();
    m_list.reset();
}

} // namespace zr::config
