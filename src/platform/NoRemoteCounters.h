#pragma once

#include "base/GlintoraError.h"
#include "platform/DiskCounters.h"

// No counter source for other computers is configured: every one of them is out of reach.
class NoRemoteCounters final : public DiskCounters {
public:
    std::unique_ptr<CounterSource> open(const QString&) override
    {
        throw GlintoraError(
            GlintoraError::RemoteMachineNotAvailable,
            GlintoraError::standardDescription(GlintoraError::RemoteMachineNotAvailable));
    }
};
