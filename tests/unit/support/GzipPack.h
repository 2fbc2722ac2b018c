// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <zlib.h>

// What an exporter sends when asked for gzip: one gzip member.
inline QByteArray gzipPack(QByteArrayView plain)
{
    // Zero-initialised so that zalloc, zfree and opaque are null, which makes zlib use its default
    // allocator.
    z_stream stream{};
    // 15 + 16: the gzip wrapper.
    if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the largest output this input can grow to under the settings above, so
    // one deflate call with Z_FINISH has room to end the stream; otherwise an empty array comes
    // back.
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(plain.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    // total_out is the number of bytes deflate wrote, so the buffer shrinks to just the gzip
    // member.
    packed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END ? packed : QByteArray();
}
