#pragma once

#include <QString>

// What counter binding and the sampling cycle ask of the rest of the program. Each call does
// nothing until the part that owns it plugs in; the main form overrides what exists.
class MonitorSeams {
public:
    virtual ~MonitorSeams() = default;

    // Main form.
    virtual void SetCtrlIcon() {}
    virtual void ShowMainDialog() {}
    virtual void DoFullRefresh() {}

    // Watched-drives list: the row whose tag is computer + drive text, -1 when none.
    virtual int findWatchedRow(const QString& /*tag*/) { return -1; }
    virtual void setWatchedStatus(int /*row*/, const QString& /*status*/) {}

    // LED painter: the base image of the current layout.
    virtual void DrawLeds() {}
};
