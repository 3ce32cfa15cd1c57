/*
 * Keeps settings in a map and answers a key that was never set with the caller's fallback.
 */
#include "core/MemorySettingsStore.h"

QVariant MemorySettingsStore::Value(const QString& key, const QVariant& fallback) const
{
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

void MemorySettingsStore::SetValue(const QString& key, const QVariant& value)
{
    values_[key] = value;
}
