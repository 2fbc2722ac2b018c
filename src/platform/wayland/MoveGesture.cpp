// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/MoveGesture.h"

#include "platform/DisplayWindow.h"

namespace {
// The display's rules drag and open the dialog only with ALT: here the tray menu stands in.
constexpr bool AltStandIn = true;
} // namespace

MoveGesture::MoveGesture(DisplayPointer& pointer)
    : m_pointer(pointer)
{
}

void MoveGesture::arm()
{
    if (m_state == State::Off)
        m_state = State::Armed;
}

void MoveGesture::pressed(Qt::MouseButton button, QPoint at)
{
    if (m_state != State::Armed)
        return;
    if (button == Qt::RightButton) {
        m_state = State::Off;
        m_pointer.pressed(button, AltStandIn, at);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    m_state = State::Dragging;
    m_droppedAt = at;
    m_pointer.pressed(button, AltStandIn, at);
}

void MoveGesture::moved(QPoint at)
{
    if (m_state == State::Dragging)
        m_droppedAt = at;
}

void MoveGesture::released(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || m_state == State::Off)
        return;
    const bool dragging = m_state == State::Dragging;
    m_state = State::Off;
    if (!dragging)
        return;
    m_pointer.moved(AltStandIn, m_droppedAt);
    m_pointer.released(AltStandIn);
}

void MoveGesture::escape()
{
    const bool dragging = m_state == State::Dragging;
    m_state = State::Off;
    // It never moved: dropped where it was, and saved there.
    if (dragging)
        m_pointer.released(AltStandIn);
}
