// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExporterCounters.h"

#include "base/GlintoraError.h"
#include "platform/remote/ExporterHub.h"

#include <vector>

namespace {
// A counter source over the drives the hub lists for one computer. Names, handles and values all
// come from the hub's latest report.
class ExporterCounterSource final : public CounterSource {
public:
    ExporterCounterSource(std::shared_ptr<ExporterHub> hub, QString computer)
        : m_hub(std::move(hub))
        , m_computer(std::move(computer))
    {
    }

    QStringList names(CounterKind kind) override
    {
        QStringList result;
        // drives() is asked anew on each call, so the names follow the hub's current list.
        const QList<LetteredVolume>& drives = m_hub->drives(m_computer);
        if (kind == CounterKind::VolumeRate) {
            for (const LetteredVolume& d : drives)
                result.append(d.letter + QStringLiteral(":"));
            return result;
        }
        // One name per disk: its number and the letters of its volumes ("0 C: D:").
        QStringList keys;
        for (const LetteredVolume& d : drives) {
            // A drive without a counter key gives no disk name.
            if (d.volume.counterKey.isEmpty())
                continue;
            // Disks are numbered in order of first appearance. E.g. C and D on one key and E on
            // another give "0 C: D:" and "1 E:".
            qsizetype disk = keys.indexOf(d.volume.counterKey);
            if (disk < 0) {
                disk = keys.size();
                keys.append(d.volume.counterKey);
                result.append(QString::number(disk));
            }
            result[disk] += QLatin1Char(' ') + d.letter + QLatin1Char(':');
        }
        return result;
    }

    Handle watch(const QString& name, CounterKind kind) override
    {
        const QStringList known = names(kind);
        // Only a name that names() offers now is accepted, so a drive missing from the current
        // list throws.
        const qsizetype index = known.indexOf(name);
        if (index < 0)
            throw GlintoraError(GlintoraError::RemoteMachineNotAvailable,
                                QStringLiteral("%1 has no counter named %2").arg(m_computer, name));
        QString key;
        if (kind == CounterKind::VolumeRate) {
            // For rates the name's index is the drive's index, as names() made one name per drive
            // in the same order.
            key = m_hub->drives(m_computer).at(index).volume.counterKey;
        } else {
            // The disk name's second section starts with its first letter, e.g. "C" from "0 C:
            // D:". The last drive with that letter gives the key.
            const QChar letter = name.section(QLatin1Char(' '), 1, 1).at(0);
            for (const LetteredVolume& d : m_hub->drives(m_computer)) {
                if (d.letter == letter)
                    key = d.volume.counterKey;
            }
        }
        m_watched.push_back({key, kind});
        m_values.push_back({});
        // Handles are positions in m_watched and m_values, which only grow.
        return Handle(m_watched.size() - 1);
    }

    void refresh() override
    {
        const ExporterReport& report = m_hub->poll(m_computer);
        // An unchanged page count and state mean nothing new came, so the values from the last
        // change stand.
        if (report.pages == m_pagesSeen && report.state == m_stateSeen)
            return;
        m_pagesSeen = report.pages;
        m_stateSeen = report.state;
        // Any state but Answering sets every value to zero.
        const bool answering = m_stateSeen == ExporterClient::State::Answering;
        const ExporterSnapshot& page = report.snapshot;
        for (std::size_t i = 0; i < m_watched.size(); ++i) {
            const Watched& w = m_watched[i];
            ByteCounts& value = m_values[i];
            value = {};
            // A volume the page counts nothing for stays at 0 (no activity shown).
            if (!answering || w.key.isEmpty())
                continue;
            if (w.kind == CounterKind::VolumeRate) {
                const DiskTotals rate = report.rates.rate(w.key);
                value = {rate.read, rate.written};
            } else {
                // Disk counters give the running totals themselves, not rates. A key absent from
                // the page gives 0.
                const DiskTotals total = page.totals.value(w.key);
                value = {total.read, total.written};
            }
        }
    }

    ByteCounts sample(Handle handle) const override
    {
        // An unknown handle reads as zero counts rather than failing.
        if (handle < 0 || std::size_t(handle) >= m_values.size())
            return {};
        return m_values[std::size_t(handle)];
    }

private:
    struct Watched {
        QString key;
        CounterKind kind;
    };
    std::shared_ptr<ExporterHub> m_hub;
    QString m_computer;
    std::vector<Watched> m_watched;
    std::vector<ByteCounts> m_values;
    // Starting at 0 and NotAsked makes the first refresh on an answering computer work out the
    // values.
    quint64 m_pagesSeen = 0;
    ExporterClient::State m_stateSeen = ExporterClient::State::NotAsked;
};
} // namespace

ExporterCounters::ExporterCounters(std::shared_ptr<ExporterHub> hub)
    : m_hub(std::move(hub))
{
}

std::unique_ptr<CounterSource> ExporterCounters::open(const QString& computer)
{
    // Only a computer that answers now can be opened. The reason given is its last failure, or
    // that no answer has come yet.
    const ExporterReport& report = m_hub->poll(computer);
    if (report.state != ExporterClient::State::Answering) {
        const QString why = report.lastFailure.isEmpty()
                                ? QStringLiteral("%1 has not answered yet").arg(computer)
                                : report.lastFailure;
        throw GlintoraError(GlintoraError::RemoteMachineNotAvailable, why);
    }
    return std::make_unique<ExporterCounterSource>(m_hub, computer);
}
