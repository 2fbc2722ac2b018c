/*
 * Adds objects to one source per service key, making each source on the key's first add. Refresh
 * renews every source once, ignoring its flags.
 */
#include "platform/PerfData.h"

PerfObject& PerfRefresher::AddObjectByPath(PerfService& service, const QString& path)
{
    const QString key = service.sourceKey();
    for (Entry& entry : m_sources) {
        // Later services with the same key reuse the existing source.
        if (entry.key == key)
            return entry.source->add(path);
    }
    auto source = service.createSource();
    PerfObject& object = source->add(path);
    m_sources.push_back({key, std::move(source)});
    return object;
}

void PerfRefresher::Refresh(int)
{
    for (Entry& entry : m_sources)
        entry.source->renew();
}
