// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether this user already runs the program.
class InstanceLock {
public:
    enum class Outcome {
        Taken,         // this process runs as the only instance
        HeldElsewhere, // another running instance of this user holds it
        Failed,        // the lock could not be taken at all; failure() tells why
    };

    virtual ~InstanceLock() = default;
    // Takes the lock for this process.
    virtual Outcome acquire() = 0;
    // Why the last acquire() failed, in words for the user.
    virtual QString failure() const = 0;
};
