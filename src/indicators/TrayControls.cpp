#include "indicators/TrayControls.h"

#include "shell/GlintoraError.h"

TrayControls::TrayControls(TrayIconFactory& factory)
    : m_factory(factory)
    , m_app(factory.create())
{
    m_app->setToolTip(QStringLiteral("Glintora"));
    connect(m_app.get(), &TrayIcon::mouseUp, this, &TrayControls::appMouseUp);
    connect(m_app.get(), &TrayIcon::doubleClick, this, &TrayControls::appDoubleClick);
    create(0);
}

TrayControls::~TrayControls() = default;

TrayIcon& TrayControls::stCtrl(int index)
{
    if (index < 0 || index >= count() || !m_elements[size_t(index)])
        throw GlintoraError(GlintoraError::SubscriptOutOfRange,
                            QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    return *m_elements[size_t(index)];
}

TrayIcon& TrayControls::create(int index)
{
    if (index < 0 || index > count() || (index < count() && m_elements[size_t(index)]))
        throw GlintoraError(GlintoraError::InvalidCall,
                            QStringLiteral("Control array element '%1' already exists").arg(index));
    if (index == count())
        m_elements.emplace_back();
    m_elements[size_t(index)] = m_factory.create();
    wire(index);
    return *m_elements[size_t(index)];
}

void TrayControls::destroy(int index)
{
    if (index <= 0)
        throw GlintoraError(GlintoraError::InvalidCall,
                            QStringLiteral("Element 0 of a control array cannot be unloaded"));
    TrayIcon& element = stCtrl(index);
    element.setInTray(false);
    m_elements[size_t(index)].reset();
    while (m_elements.size() > 1 && !m_elements.back())
        m_elements.pop_back();
}

void TrayControls::wire(int index)
{
    TrayIcon* element = m_elements[size_t(index)].get();
    connect(element, &TrayIcon::buttonDown, this, [this, index] { Q_EMIT buttonDown(index); });
    connect(element, &TrayIcon::mouseUp, this,
            [this, index](int button) { Q_EMIT mouseUp(index, button); });
    connect(element, &TrayIcon::doubleClick, this, [this, index] { Q_EMIT doubleClick(index); });
}
