// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// One sample line of the Prometheus text exposition format, version 0.0.4:
//   metric_name{label="value",...} 1.5e+09 [timestamp_ms]
struct ExpositionSample {
    struct Label {
        QByteArray name;
        QString value;
    };
    QByteArray metric;
    QList<Label> labels;
    double value = 0;                  // NaN and the infinities come through as such
    std::optional<qint64> timestampMs; // rarely given; exporters leave it out

    // The value of label `name`; empty when the sample has no such label.
    QString label(QByteArrayView name) const;
};

// What an exporter may make us hold: the page comes from another computer, so every
// dimension is bounded before anything is kept.
struct ExpositionLimits {
    qsizetype maxBytes = 4 * 1024 * 1024;
    qsizetype maxSamples = 20000; // of the wanted metrics only
    qsizetype maxLabels = 16;     // per sample
    qsizetype maxLabelValue = 4096;
};

struct ExpositionPage {
    QList<ExpositionSample> samples; // in page order
    QString error;                   // why the page was rejected; empty when it was read
    bool ok() const { return error.isEmpty(); }
};

// Reads the samples of the `wanted` metrics from a page. Lines of other metrics are only
// checked for a well-formed name; comments (HELP, TYPE) are skipped. Anything it does not
// understand in a wanted line, a line without a metric name, or a page beyond the limits
// rejects the whole page: no sample of a rejected page is returned.
ExpositionPage parseExposition(QByteArrayView text, const QList<QByteArrayView>& wanted,
                               const ExpositionLimits& limits = {});
