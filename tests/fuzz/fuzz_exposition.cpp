// SPDX-License-Identifier: GPL-3.0-or-later
// The exporter text reader and what is made of it, on arbitrary bytes: it must never crash,
// never read outside the input, and either reject the page or give samples that hold only
// wanted metrics within the limits.

#include "FuzzInput.h"
#include "platform/remote/ExporterPage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text = FuzzInput::bytes(data, size);
    ExpositionLimits limits;
    limits.maxSamples = 64;
    limits.maxLabels = 4;
    limits.maxLabelValue = 64;
    const ExpositionPage page = parseExposition(text, ExporterPage::wantedMetrics(), limits);
    FuzzInput::require(page.ok() || page.samples.isEmpty());
    FuzzInput::require(page.samples.size() <= limits.maxSamples);
    for (const ExpositionSample& s : page.samples) {
        FuzzInput::require(ExporterPage::wantedMetrics().contains(QByteArrayView(s.metric)));
        FuzzInput::require(s.labels.size() <= limits.maxLabels);
    }
    const ExporterSnapshot snapshot = ExporterPage::interpret(page.samples);
    for (const ExportedVolume& v : snapshot.volumes)
        FuzzInput::require(v.totalBytes > 0 && !v.identity.isEmpty());
    return 0;
}
