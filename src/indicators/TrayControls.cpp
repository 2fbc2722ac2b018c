// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/TrayControls.h"

#include "base/GlintoraError.h"

#include <QTimer>

#include <cstring>

TrayControls::TrayControls(TrayIconFactory& factory)
    : m_factory(factory)
    , m_app(factory.create())
{
    m_app->setToolTip(QStringLiteral("Glintora"));
    connect(m_app.get(), &TrayIcon::mouseUp, this, &TrayControls::appMouseUp);
    connect(m_app.get(), &TrayIcon::doubleClick, this, &TrayControls::appDoubleClick);
    // Element 0 exists from construction on; destroy refuses it, so count() never drops below 1.
    create(0);
}

TrayControls::~TrayControls() = default;

TrayIcon& TrayControls::stCtrl(int index)
{
    // Negative, too large and gap indices all throw here, so callers may then index m_elements
    // directly.
    if (!exists(index))
        throw GlintoraError(GlintoraError::SubscriptOutOfRange,
                            QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    return *m_elements[size_t(index)].icon;
}

TrayIcon& TrayControls::create(int index)
{
    if (index < 0 || (index < count() && m_elements[size_t(index)].icon))
        throw GlintoraError(GlintoraError::InvalidCall,
                            QStringLiteral("Control array element '%1' already exists").arg(index));
    // A drive that got no element leaves a gap below the next one.
    if (index >= count())
        m_elements.resize(size_t(index) + 1);
    // With count() 2, create(5) grows the vector to 6, leaving slots 2 to 4 as gaps that a later
    // create may fill.
    m_elements[size_t(index)].icon = m_factory.create();
    wire(index);
    Q_EMIT created(index);
    return *m_elements[size_t(index)].icon;
}

void TrayControls::setPicture(int index, const QImage& picture)
{
    TrayIcon& icon = stCtrl(index);
    QImage& last = m_elements[size_t(index)].lastPicture;
    // Size and format are compared first, so bytes are compared only between images of one layout;
    // the empty initial lastPicture matches no non-empty picture.
    const bool same =
        last.size() == picture.size() && last.format() == picture.format() &&
        std::memcmp(last.constBits(), picture.constBits(), size_t(picture.sizeInBytes())) == 0;
    if (same)
        return;
    // Reuses the stored buffer when it fits, else keeps a deep copy, so the caller's later changes
    // to its image cannot alter the next comparison.
    if (last.size() == picture.size() && last.format() == picture.format())
        std::memcpy(last.bits(), picture.constBits(), size_t(picture.sizeInBytes()));
    else
        last = picture.copy();
    icon.setIcon(masked(last));
}

QImage TrayControls::masked(const QImage& picture) const
{
    // Only a pixel's RGB part is compared with the mask; a match becomes fully transparent
    // whatever its alpha was.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == m_mask)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return out;
}

void TrayControls::destroy(int index)
{
    if (index <= 0)
        throw GlintoraError(GlintoraError::InvalidCall,
                            QStringLiteral("Element 0 of a control array cannot be unloaded"));
    stCtrl(index).setInTray(false);
    std::unique_ptr<TrayIcon> icon = std::move(m_elements[size_t(index)].icon);
    // Disconnecting stops a dying element's further events from being relayed with its index.
    icon->disconnect(this);
    // Its event may still be on the way up through the tray's own code.
    if (m_relaying > 0)
        m_retired.push_back(std::move(icon));
    // Outside any relay, the icon moved out above is freed when this function returns; the slot is
    // emptied either way.
    m_elements[size_t(index)] = Element{};
    // Trailing empty slots are trimmed but slot 0 stays: with elements 0, 1 and 3, destroying 3
    // leaves count() at 2.
    while (m_elements.size() > 1 && !m_elements.back().icon)
        m_elements.pop_back();
}

void TrayControls::wire(int index)
{
    TrayIcon* element = m_elements[size_t(index)].icon.get();
    connect(element, &TrayIcon::buttonDown, this,
            [this, index] { relay([&] { Q_EMIT buttonDown(index); }); });
    connect(element, &TrayIcon::mouseUp, this,
            [this, index](int button) { relay([&] { Q_EMIT mouseUp(index, button); }); });
    connect(element, &TrayIcon::doubleClick, this,
            [this, index] { relay([&] { Q_EMIT doubleClick(index); }); });
}

template <typename Emit> void TrayControls::relay(Emit&& emit)
{
    ++m_relaying;
    emit();
    // Only the outermost relay schedules the clean-up, and only when something was retired.
    if (--m_relaying > 0 || m_retired.empty())
        return;
    // Elements destroyed by the handlers go once the event loop is back, past the tray's code.
    QTimer::singleShot(0, this, [this] {
        // Checked again because another event may be relaying when the timer fires; the retired
        // icons then wait for that relay's own clean-up.
        if (m_relaying == 0)
            m_retired.clear();
    });
}
