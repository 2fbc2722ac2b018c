// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>

struct wl_buffer;
struct wl_shm;

// A picture in memory shared with the compositor: the program draws into image() while the
// compositor does not hold it (between attaching it and its release).
class ShmBuffer {
public:
    // Null where the memory cannot be had. `released` runs each time the compositor gives the
    // buffer back.
    static std::unique_ptr<ShmBuffer> make(wl_shm* shm, QSize size, std::function<void()> released);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* buffer() const { return m_buffer; }
    // Premultiplied ARGB, as wl_shm's ARGB8888 is.
    QImage& image() { return m_image; }
    bool busy() const { return m_busy; }
    // Handed to the compositor until it releases it.
    void attached() { m_busy = true; }

private:
    ShmBuffer() = default;
    static void release(void* data, wl_buffer* buffer);

    wl_buffer* m_buffer = nullptr;
    void* m_memory = nullptr;
    size_t m_bytes = 0;
    QImage m_image;
    bool m_busy = false;
    std::function<void()> m_released;
};
