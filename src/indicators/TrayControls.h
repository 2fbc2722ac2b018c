// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/CycleTray.h"
#include "platform/TrayIcon.h"

#include <QObject>

#include <memory>
#include <vector>

// The tray elements: stCtrl(0) exists from the start and is never destroyed, further
// elements come and go with the watched drives; stCtrlApp is the application's own icon.
// Events are re-raised with the element's index.
class TrayControls final : public QObject, public CycleTray {
    Q_OBJECT
public:
    explicit TrayControls(TrayIconFactory& factory);
    ~TrayControls() override;

    TrayIcon& stCtrl(int index) override;
    TrayIcon& stCtrlApp() { return *m_app; }
    int count() const override { return int(m_elements.size()); }
    // False for an index below count() that a drive without an element left empty.
    bool exists(int index) const
    {
        return index >= 0 && index < count() && m_elements[size_t(index)].icon;
    }

    // Creates element `index`, an index not in use.
    TrayIcon& create(int index) override;
    // Pixels of this colour are transparent in the tray: the icons' background.
    void setMaskColour(QRgb colour) { m_mask = colour & 0xFFFFFF; }
    // Hands a picture to element `index` only when its pixels differ from the last one handed
    // over: the tray's repaint is the costly step.
    void setPicture(int index, const QImage& picture) override;

    // Takes element `index` (> 0) out of the tray and destroys it. An element whose own event
    // is being handled (a menu command that rebuilds the tray) is freed once that has ended.
    void destroy(int index);

Q_SIGNALS:
    void buttonDown(int index);
    void mouseUp(int index, int button);
    void doubleClick(int index);
    void appMouseUp(int button);
    void appDoubleClick();
    // Element `index` was created.
    void created(int index);

private:
    void wire(int index);
    // Re-raises an element's event; counts how deep such events are nested.
    template <typename Emit> void relay(Emit&& emit);
    QImage masked(const QImage& picture) const;

    TrayIconFactory& m_factory;
    struct Element {
        std::unique_ptr<TrayIcon> icon;
        QImage lastPicture;
    };
    std::vector<Element> m_elements;
    std::unique_ptr<TrayIcon> m_app;
    QRgb m_mask = 0;
    int m_relaying = 0;
    std::vector<std::unique_ptr<TrayIcon>> m_retired;
};
