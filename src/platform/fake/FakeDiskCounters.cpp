// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeDiskCounters.h"

#include "base/GlintoraError.h"

#include <vector>

namespace {
// One computer's counter source, which reads and records through the shared FakeDiskCounters, so a
// test can change rows after the source was opened.
class FakeSource final : public CounterSource {
public:
    FakeSource(FakeDiskCounters& counters, QString computer)
        : m_counters(counters)
        , m_computer(std::move(computer))
    {
    }

    QStringList names(CounterKind kind) override
    {
        // The call is recorded before any injected failure, so failed listings still count.
        m_counters.listed.append(kind);
        if (m_counters.namesFailure)
            throw GlintoraError(m_counters.namesFailure->code, m_counters.namesFailure->text);
        QStringList names;
        // Names come in row order; a row with an empty name yields an empty entry in the listing.
        for (const FakeDiskCounters::Row& row : m_counters.rows(kind))
            names.append(row.name);
        return names;
    }

    Handle watch(const QString& name, CounterKind kind) override
    {
        // An injected failure takes precedence over the lookup; an empty or unknown name is
        // refused as an invalid call.
        if (m_counters.watchFailure)
            throw GlintoraError(m_counters.watchFailure->code, m_counters.watchFailure->text);
        if (name.isEmpty() || !m_counters.find(kind, name))
            throw GlintoraError(GlintoraError::InvalidCall, QStringLiteral("Not found: ") + name);
        // Handles are indices into this source's items, start at 0 and are never reused; their
        // counts stay empty until the first refresh.
        const Handle handle = Handle(m_items.size());
        m_items.push_back({kind, name, {}});
        // Each watch is recorded with its source and computer, which watchOf() looks up later.
        m_counters.watches.append({this, handle, m_computer, name, kind});
        return handle;
    }

    void refresh() override
    {
        ++m_counters.refreshes;
        // An item whose row has gone keeps its last counts and does not drop back to empty.
        for (Item& item : m_items) {
            if (const FakeDiskCounters::Row* row = m_counters.find(item.kind, item.name))
                item.counts = row->counts;
        }
    }

    ByteCounts sample(Handle handle) const override
    {
        // Handles out of range, negative ones included, read as empty counts.
        if (handle < 0 || size_t(handle) >= m_items.size())
            return {};
        return m_items[size_t(handle)].counts;
    }

    bool wakeOnChange(int /*intervalMs*/, std::function<void()> moved) override
    {
        ++m_counters.wakeAsks;
        // A wakeless computer declines; otherwise the callback is kept under the source's address,
        // replacing any earlier one, until stopWaking() or destruction.
        if (m_counters.wakeless.contains(m_computer))
            return false;
        m_counters.waking.insert(this, std::move(moved));
        return true;
    }

    void stopWaking() override { m_counters.waking.remove(this); }
    // Removing the entry on destruction keeps wake() from calling into a source that no longer
    // exists.
    ~FakeSource() override { m_counters.waking.remove(this); }

private:
    struct Item {
        CounterKind kind;
        QString name;
        ByteCounts counts;
    };
    FakeDiskCounters& m_counters;
    QString m_computer;
    std::vector<Item> m_items;
};
} // namespace

std::unique_ptr<CounterSource> FakeDiskCounters::open(const QString& computer)
{
    // The computer is recorded even when the open then fails.
    opened.append(computer);
    if (const auto failure = unreachable.constFind(computer); failure != unreachable.cend())
        throw GlintoraError(failure->code, failure->text);
    return std::make_unique<FakeSource>(*this, computer);
}

void FakeDiskCounters::wake() const
{
    // Callbacks run on the caller's thread, one after another, in no set order.
    for (const std::function<void()>& moved : waking)
        moved();
}

QList<FakeDiskCounters::Row>& FakeDiskCounters::rows(CounterKind kind)
{
    // Any kind other than VolumeRate maps to the disk rows.
    return kind == CounterKind::VolumeRate ? volumes : disks;
}

const FakeDiskCounters::Row* FakeDiskCounters::find(CounterKind kind, const QString& name) const
{
    // The first row with the name wins; later rows with the same name are never found.
    for (const Row& row : kind == CounterKind::VolumeRate ? volumes : disks) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

// The one interval fills both of the last two ByteCounts fields.
void FakeDiskCounters::set(CounterKind kind, const QString& name, double read, double written,
                           qint64 overMs)
{
    set(kind, name, ByteCounts{read, written, overMs, overMs});
}

void FakeDiskCounters::set(CounterKind kind, const QString& name, const ByteCounts& counts)
{
    // The first row with the name is replaced in place, so it keeps its position in listings; a
    // new name is appended at the end.
    for (Row& row : rows(kind)) {
        if (row.name == name) {
            row.counts = counts;
            return;
        }
    }
    rows(kind).append({name, counts});
}

const FakeDiskCounters::Watch* FakeDiskCounters::watchOf(const CounterSource* source,
                                                         CounterSource::Handle handle) const
{
    // The latest first: a source made after another one went may sit at its address.
    for (auto w = watches.crbegin(); w != watches.crend(); ++w) {
        if (w->source == source && w->handle == handle)
            return &*w;
    }
    return nullptr;
}
