#pragma once

// Whether this user already runs the program.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // Takes the lock for this process; false when another running instance holds it.
    virtual bool acquire() = 0;
};
