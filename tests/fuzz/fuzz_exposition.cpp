// The exporter text reader and what is made of it, on arbitrary bytes: it must never crash,
// never read outside the input, and either reject the page or give samples that hold only
// wanted metrics within the limits.

#include "platform/remote/ExporterPage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    ExpositionLimits limits;
    limits.maxSamples = 64;
    limits.maxLabels = 4;
    limits.maxLabelValue = 64;
    const ExpositionPage page = parseExposition(text, ExporterPage::wantedMetrics(), limits);
    if (!page.ok() && !page.samples.isEmpty())
        std::abort();
    if (page.samples.size() > limits.maxSamples)
        std::abort();
    for (const ExpositionSample& s : page.samples) {
        if (!ExporterPage::wantedMetrics().contains(QByteArrayView(s.metric)) ||
            s.labels.size() > limits.maxLabels)
            std::abort();
    }
    const ExporterSnapshot snapshot = ExporterPage::interpret(page.samples);
    for (const ExportedVolume& v : snapshot.volumes) {
        if (v.totalBytes == 0 || v.identity.isEmpty())
            std::abort();
    }
    return 0;
}
