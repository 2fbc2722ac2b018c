// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/ShmBuffer.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

// Maps width × height × 4 bytes of a memfd into this process and hands the same descriptor to the
// compositor as a one-buffer pool. It returns null on an empty size, and also when memfd_create,
// ftruncate or mmap fails; each failure after memfd_create closes the descriptor first.
std::unique_ptr<ShmBuffer> ShmBuffer::make(wl_shm* shm, QSize size, std::function<void()> released)
{
    if (size.isEmpty())
        return nullptr;
    // ARGB8888 takes four bytes a pixel, so a 100 × 50 buffer has a stride of 400 and takes 20000
    // bytes.
    const int stride = size.width() * 4;
    const size_t bytes = size_t(stride) * size_t(size.height());
    const int fd = memfd_create("glintora-display", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (ftruncate(fd, off_t(bytes)) != 0) {
        ::close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<ShmBuffer> b(new ShmBuffer);
    b->m_released = std::move(released);
    b->m_memory = memory;
    b->m_bytes = bytes;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(bytes));
    b->m_buffer = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride,
                                            WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the memory; the pool and the descriptor are not needed any more.
    wl_shm_pool_destroy(pool);
    ::close(fd);
    // One static listener serves every buffer: the ShmBuffer pointer passed as data tells the
    // buffers apart.
    static const wl_buffer_listener listener{release};
    wl_buffer_add_listener(b->m_buffer, &listener, b.get());
    b->m_image = QImage(static_cast<uchar*>(memory), size.width(), size.height(), stride,
                        QImage::Format_ARGB32_Premultiplied);
    return b;
}

ShmBuffer::~ShmBuffer()
{
    // The image points into the mapping, so it is let go before munmap takes the memory away.
    m_image = QImage();
    if (m_buffer)
        wl_buffer_destroy(m_buffer);
    munmap(m_memory, m_bytes);
}

void ShmBuffer::release(void* data, wl_buffer*)
{
    auto* b = static_cast<ShmBuffer*>(data);
    // Cleared before the callback runs, so the callback can draw into this buffer and attach it
    // again at once.
    b->m_busy = false;
    if (b->m_released)
        b->m_released();
}
