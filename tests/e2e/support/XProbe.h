// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

struct _XDisplay;

// A window's title (_NET_WM_NAME) as the X server holds it.
QString windowTitle(_XDisplay* display, unsigned long window);

// A test's own X client on a virtual display: finds the program's windows and reads what the
// X server knows of them, and makes windows of its own that record the clicks they get.
class XProbe {
public:
    explicit XProbe(const QString& display);
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    bool isOpen() const;

    // A top-level window of the program by title, mapped or not; 0 when there is none.
    unsigned long programWindow(const QString& title) const;
    bool isMapped(unsigned long window) const;
    // The window's rectangle on the screen (its own, without any frame).
    QRect geometry(unsigned long window) const;
    // A 32-bit property of the window (CARDINAL or WINDOW), item `index`.
    std::optional<quint32> cardinal(unsigned long window, const char* property,
                                    int index = 0) const;
    std::optional<quint32> rootCardinal(const char* property) const;
    // Rectangles of the window's input shape: none means every click passes through it.
    int inputShapeRectangles(unsigned long window) const;
    // Rectangles of what is seen of the window: one for a plain rectangle.
    int boundingShapeRectangles(unsigned long window) const;
    // Whether `upper` is stacked above `lower` (both children of the root).
    bool isAbove(unsigned long upper, unsigned long lower) const;

    // A plain window of the test's own at `area`, titled `title`, that records button presses.
    unsigned long createRecorder(const QRect& area, const QString& title);
    void moveWindow(unsigned long window, const QPoint& to);
    // Above all its siblings.
    void raiseWindow(unsigned long window);
    struct Press {
        int button;
        QPoint at; // in the window's own coordinates
    };
    // Button presses the window got since the last call.
    QList<Press> presses(unsigned long window);

private:
    struct X;
    std::unique_ptr<X> m_x;
};
