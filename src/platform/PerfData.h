#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The performance data service of a computer, shaped like the management scripting
// interface the program was designed around: a service obtained from a connection text,
// queries by class, objects with "Name", "__PATH" and two counter properties, and one
// refresher that renews every added object with a single call.

// One performance object. Properties are looked up by name so that the calling code reads
// like the queries it runs; numbers come back without allocating.
class PerfObject {
public:
    virtual ~PerfObject() = default;
    // The property's value; an invalid QVariant when the value is empty. Throws GlintoraError
    // (NoSuchProperty) for a name the object does not have.
    virtual QVariant property(QStringView name) const = 0;
};

// What a query returns, in the service's order. An entry may be null.
using PerfObjectSet = std::vector<std::unique_ptr<PerfObject>>;

// The objects that one refresher renews for one kind of source (this computer, or one other
// computer). renew() must never wait for a slow peer: a remote source starts its fetch in the
// background and publishes the last values it got.
class PerfSource {
public:
    virtual ~PerfSource() = default;
    // The object `path` names, renewed from now on by renew(); owned by the source.
    // Throws GlintoraError when the path names no object of this source.
    virtual PerfObject& add(const QString& path) = 0;
    virtual void renew() = 0;
};

class PerfService {
public:
    virtual ~PerfService() = default;
    // Runs a WQL query ("SELECT * FROM <class>"); throws GlintoraError when it cannot be run.
    virtual PerfObjectSet ExecQuery(const QString& wql, int flags) = 0;
    // Services with the same key share one source in a refresher, so that all drives of one
    // computer are renewed by a single read.
    virtual QString sourceKey() const = 0;
    virtual std::unique_ptr<PerfSource> createSource() = 0;
};

// One refresher per binding: every added object is renewed by one Refresh().
class PerfRefresher {
public:
    // The object of the refreshable item made for `path` of `service`; owned by the refresher.
    // Throws GlintoraError when the path cannot be added.
    PerfObject& AddObjectByPath(PerfService& service, const QString& path);
    void Refresh(int flags);

private:
    struct Entry {
        QString key;
        std::unique_ptr<PerfSource> source;
    };
    std::vector<Entry> m_sources;
};

class PerfData {
public:
    // Not among the classic runtime codes the rest of the program throws: an object asked
    // for a property it does not have.
    static constexpr int NoSuchProperty = 438;
    static constexpr int ReturnImmediately = 16;

    virtual ~PerfData() = default;
    // Throws GlintoraError (CannotCreateObject) when no refresher can be made.
    virtual std::unique_ptr<PerfRefresher> CreateRefresher()
    {
        return std::make_unique<PerfRefresher>();
    }
    // The service named by a connection text ("winmgmts:{impersonationLevel=impersonate}!" +
    // computer + "\root\cimv2"); throws GlintoraError when it cannot be reached.
    virtual std::unique_ptr<PerfService> GetObject(const QString& moniker) = 0;
};
