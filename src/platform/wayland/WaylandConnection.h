// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSocketNotifier>
#include <QString>

#include <memory>

struct wl_compositor;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;

// A connection of the program's own to the Wayland compositor, for the display's layer
// surface: Qt 6.4 has no layer shell, and its own connection is not ours to drive. Read on
// the GUI thread when the compositor writes; nothing is sent unless something changed.
class WaylandConnection final : public QObject {
    Q_OBJECT
public:
    // Null, and the reason, where no compositor answers or it offers no layer shell.
    static std::unique_ptr<WaylandConnection> open(QString* whyNot);
    ~WaylandConnection() override;

    wl_display* display() const { return m_display; }
    wl_compositor* compositor() const { return m_compositor; }
    wl_shm* shm() const { return m_shm; }
    zwlr_layer_shell_v1* layerShell() const { return m_layerShell; }

    // The outputs' rectangles on the desktop, in the order the compositor announced them.
    QList<QRect> outputAreas() const;
    wl_output* output(int index) const;
    // Pixels per desktop pixel that a buffer shown on the output has, for a sharp picture.
    int bufferScale(int index) const;
    // The compositor's name for it, stable while the output lasts.
    quint32 outputName(int index) const;
    // Sends what was asked since the last time.
    void flush();

Q_SIGNALS:
    // An output came, went, or changed its place, size or scale.
    void outputsChanged();
    // The compositor is gone: nothing shown by this connection can come back.
    void lost();
    // The pointer over one of our surfaces, in its own pixels.
    void pointerEntered(quintptr surface, QPointF at);
    void pointerMoved(QPointF at);
    void buttonChanged(Qt::MouseButton button, bool pressed);
    void escapePressed();

private:
    struct Output;
    struct Listeners;
    friend struct Listeners;

    explicit WaylandConnection(wl_display* display);
    void dispatch();
    void addOutput(quint32 name, quint32 version);
    void removeGlobal(quint32 name);
    void seatCapabilities(quint32 capabilities);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    zwlr_layer_shell_v1* m_layerShell = nullptr;
    zxdg_output_manager_v1* m_xdgOutputs = nullptr;
    wl_seat* m_seat = nullptr;
    wl_pointer* m_pointer = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    QList<std::shared_ptr<Output>> m_outputs;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_lost = false;
};
