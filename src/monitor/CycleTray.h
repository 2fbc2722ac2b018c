// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

class TrayIcon;

// The tray elements as counter binding and the sampling cycle drive them: element 0 is
// always there, one more per watched drive when every drive has its own.
class CycleTray {
public:
    virtual ~CycleTray() = default;
    virtual TrayIcon& stCtrl(int index) = 0;
    virtual int count() const = 0;
    // Creates element `index`, an index not in use.
    virtual TrayIcon& create(int index) = 0;
    // Hands a picture to element `index`; an unchanged picture costs nothing.
    virtual void setPicture(int index, const QImage& picture) = 0;
};
