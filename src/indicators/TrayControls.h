#pragma once

#include "platform/TrayIcon.h"

#include <QObject>

#include <memory>
#include <vector>

// The tray elements: stCtrl(0) exists from the start and is never destroyed, further
// elements come and go with the watched drives; stCtrlApp is the application's own icon.
// Events are re-raised with the element's index.
class TrayControls : public QObject {
    Q_OBJECT
public:
    explicit TrayControls(TrayIconFactory& factory);
    ~TrayControls() override;

    TrayIcon& stCtrl(int index);
    TrayIcon& stCtrlApp() { return *m_app; }
    int count() const { return int(m_elements.size()); }

    // Creates element `index`, an index not in use.
    TrayIcon& create(int index);
    // Takes element `index` (> 0) out of the tray and destroys it.
    void destroy(int index);

Q_SIGNALS:
    void buttonDown(int index);
    void mouseUp(int index, int button);
    void doubleClick(int index);
    void appMouseUp(int button);
    void appDoubleClick();

private:
    void wire(int index);

    TrayIconFactory& m_factory;
    std::vector<std::unique_ptr<TrayIcon>> m_elements;
    std::unique_ptr<TrayIcon> m_app;
};
