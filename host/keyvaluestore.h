#pragma once
// The views' persistent key-value store, kept in the profile folder so that it survives
// a restart.
#include <QString>
#include <optional>

namespace zr::host {

class KeyValueStore final {
public:
    explicit KeyValueStore(const QString& profileFolder);

    std::optional<QString> get(const QString& key) const;
    // False when the value could not be stored.
    bool set(const QString& key, const QString& value);

private:
    QString m_file;
};

} // namespace zr::host
