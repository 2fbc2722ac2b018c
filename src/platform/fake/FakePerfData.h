#pragma once

#include "platform/PerfData.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <optional>

// Performance data laid out by a test: rows per class, values that the next refresh
// publishes, and failures to inject at each call.
class FakePerfData final : public PerfData {
public:
    struct Row {
        QString name;
        QVariant read = 0.0;
        QVariant write = 0.0;
        bool null = false; // the query returns an empty entry in its place
    };
    struct Failure {
        int code;
        QString text;
    };

    std::unique_ptr<PerfRefresher> CreateRefresher() override;
    std::unique_ptr<PerfService> GetObject(const QString& moniker) override;

    // The row named `name` of `className`, added when missing.
    Row& row(const QString& className, const QString& name);
    const Row* find(const QString& className, const QString& name) const;
    // Sets the values the next refresh hands out.
    void set(const QString& className, const QString& name, QVariant read, QVariant write);

    QHash<QString, QList<Row>> classes;
    std::optional<Failure> refresherFailure;
    QHash<QString, Failure> unreachable; // by computer ("\\PC")
    std::optional<Failure> queryFailure;
    std::optional<Failure> addFailure;
    QStringList monikers; // connection texts asked for
    QStringList queries;
    int renewals = 0; // source renewals (one per computer per refresh)
};
