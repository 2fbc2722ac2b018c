// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ActivityLog;
class CycleDisplay;
class CycleDriveInfo;
class CycleLight;
class CyclePainter;
class CycleTray;

// Everything counter binding and the sampling cycle hand their results to, in one place:
// each a small interface that a feature below the shell implements.
struct CycleOutputs {
    CycleTray& tray;
    CyclePainter& painter;
    CycleDisplay& display;
    CycleLight& light;
    ActivityLog& log;
    CycleDriveInfo& driveInfo;
};
