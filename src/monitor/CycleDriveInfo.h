#pragma once

// What the sampling cycle asks of the dialog's drive information.
class CycleDriveInfo {
public:
    virtual ~CycleDriveInfo() = default;
    // Brings the lists up to date soon when the dialog shows and no refresh is pending.
    virtual void keepDriveInfoCurrent() = 0;
};
