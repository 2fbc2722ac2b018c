#include "platform/remote/ExporterLink.h"

#include <utility>

ExporterLink::ExporterLink(QString computer, Asker ask, Collector collect)
    : m_computer(std::move(computer))
    , m_ask(std::move(ask))
    , m_collect(std::move(collect))
{
}

void ExporterLink::poll()
{
    m_collect();
    // Polls come from every sampling cycle: most of them only read what is there.
    if (std::exchange(m_asking, true))
        return;
    m_ask(m_computer, false);
}

void ExporterLink::lookUp()
{
    m_asking = true;
    m_ask(m_computer, true);
}
