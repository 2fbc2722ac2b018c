#include "platform/remote/ExporterLink.h"

#include "platform/Clock.h"

ExporterLink::ExporterLink(QString computer, const Clock& clock, Asker ask)
    : m_computer(std::move(computer))
    , m_clock(clock)
    , m_ask(std::move(ask))
{
}

void ExporterLink::poll()
{
    // Polls come from every sampling cycle: most of them only read what is there.
    if (m_asked && m_clock.monotonicMs() - m_askedMs < ExporterClient::MinimumIntervalMs)
        return;
    lookUp();
}

void ExporterLink::lookUp()
{
    m_asked = true;
    m_askedMs = m_clock.monotonicMs();
    m_ask(m_computer);
}
