/*
 * Stands in for performance data in tests, with every service and source keeping a reference to
 * one FakePerfData, which must outlive them. GetObject records the moniker, throws when that
 * computer is listed as unreachable, and otherwise returns a service bound to the computer. The
 * service's ExecQuery records the WQL, then builds a fresh object for each row of the queried
 * class, or a null entry for a row marked null. Sources add objects only for rows that find()
 * locates, and each renew() copies the rows' current read and write values into them, so values
 * given to set() show up on the next renewal.
 */
#include "platform/fake/FakePerfData.h"

#include "base/GlintoraError.h"
#include "platform/PerfNames.h"

namespace {
class FakeSource final : public PerfSource {
public:
    explicit FakeSource(FakePerfData& data)
        : m_data(data)
    {
    }

    PerfObject& add(const QString& text) override
    {
        // An injected add failure is thrown before the path is even parsed, so it wins even for
        // rows that exist.
        if (m_data.addFailure)
            throw GlintoraError(m_data.addFailure->code, m_data.addFailure->text);
        const Perf::ObjectPath path = Perf::parseObjectPath(text);
        if (!m_data.find(path.className, path.name))
            throw GlintoraError(GlintoraError::InvalidCall, QStringLiteral("Not found: ") + text);
        // The source keeps each object with its class so renew() can look its row up again; the
        // returned reference stays valid while the source lives, since the unique_ptr owns the
        // object wherever the vector moves it.
        m_objects.push_back({path.className, std::make_unique<Perf::PlainObject>(path.name, text)});
        return *m_objects.back().object;
    }

    void renew() override
    {
        ++m_data.renewals;
        for (Item& item : m_objects) {
            const FakePerfData::Row* row =
                m_data.find(item.className, item.object->property(Perf::Name).toString());
            // An object whose row has gone since add() keeps the last values it was given.
            if (!row)
                continue;
            item.object->read = row->read;
            item.object->write = row->write;
        }
    }

private:
    struct Item {
        QString className;
        std::unique_ptr<Perf::PlainObject> object;
    };
    FakePerfData& m_data;
    std::vector<Item> m_objects;
};

class FakeService final : public PerfService {
public:
    FakeService(FakePerfData& data, QString computer)
        : m_data(data)
        , m_computer(std::move(computer))
    {
    }

    PerfObjectSet ExecQuery(const QString& wql, int) override
    {
        m_data.queries.append(wql);
        if (m_data.queryFailure)
            throw GlintoraError(m_data.queryFailure->code, m_data.queryFailure->text);
        const QString className = Perf::classOfQuery(wql);
        PerfObjectSet set;
        // value() yields an empty list for an unknown class, so such a query returns an empty set
        // rather than failing.
        for (const FakePerfData::Row& row : m_data.classes.value(className)) {
            if (row.null) {
                set.push_back(nullptr);
                continue;
            }
            auto object = std::make_unique<Perf::PlainObject>(
                row.name, Perf::objectPath({m_computer, className, row.name}));
            object->read = row.read;
            object->write = row.write;
            set.push_back(std::move(object));
        }
        return set;
    }

    QString sourceKey() const override { return m_computer; }
    std::unique_ptr<PerfSource> createSource() override
    {
        return std::make_unique<FakeSource>(m_data);
    }

private:
    FakePerfData& m_data;
    QString m_computer;
};
} // namespace

std::unique_ptr<PerfRefresher> FakePerfData::CreateRefresher()
{
    if (refresherFailure)
        throw GlintoraError(refresherFailure->code, refresherFailure->text);
    return PerfData::CreateRefresher();
}

std::unique_ptr<PerfService> FakePerfData::GetObject(const QString& moniker)
{
    monikers.append(moniker);
    const QString computer = Perf::computerOfMoniker(moniker);
    // The check keys on the computer part of the moniker, so every moniker naming that computer
    // fails the same way.
    if (const auto failure = unreachable.constFind(computer); failure != unreachable.cend())
        throw GlintoraError(failure->code, failure->text);
    return std::make_unique<FakeService>(*this, computer);
}

const FakePerfData::Row* FakePerfData::find(const QString& className, const QString& name) const
{
    const auto rows = classes.constFind(className);
    if (rows == classes.cend())
        return nullptr;
    for (const Row& r : *rows) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}

FakePerfData::Row& FakePerfData::row(const QString& className, const QString& name)
{
    QList<Row>& rows = classes[className];
    for (Row& r : rows) {
        if (r.name == name)
            return r;
    }
    // Appending may move the list's storage, so references from earlier row() calls and pointers
    // from find() on this class may not survive it.
    rows.append(Row{name});
    return rows.last();
}

void FakePerfData::set(const QString& className, const QString& name, QVariant read, QVariant write)
{
    Row& r = row(className, name);
    r.read = std::move(read);
    r.write = std::move(write);
}
