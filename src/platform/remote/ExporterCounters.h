// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DiskCounters.h"

#include <memory>

class ExporterHub;

// The disk counters of other computers, from their exporters' pages. Every such computer
// gives per-volume rates (and the running totals of the disks behind them); a source
// publishes what the last pages said, so refresh() never waits.
class ExporterCounters final : public DiskCounters {
public:
    explicit ExporterCounters(std::shared_ptr<ExporterHub> hub);
    // Throws GlintoraError (RemoteMachineNotAvailable) while the computer does not answer,
    // and asks it again in the background.
    std::unique_ptr<CounterSource> open(const QString& computer) override;

private:
    std::shared_ptr<ExporterHub> m_hub;
};
