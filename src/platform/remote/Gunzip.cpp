// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/Gunzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {
constexpr qsizetype Chunk = 64 * 1024;

// zlib counts in uInt; an answer is bounded far below that.
uInt uintSize(qsizetype size)
{
    return uInt(std::min<qsizetype>(size, std::numeric_limits<uInt>::max()));
}

std::optional<QByteArray> refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}
} // namespace

namespace Gunzip {
std::optional<QByteArray> unpack(QByteArrayView packed, qsizetype limit, QString* error)
{
    z_stream stream{};
    // 15 + 16: a gzip wrapper around a deflate stream with the largest window.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return refuse(error, QStringLiteral("the unpacker could not start"));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uintSize(packed.size());
    QByteArray out;
    int status = Z_OK;
    // Every round either takes input or gives output, until the end, an error or the limit.
    while (status == Z_OK) {
        const qsizetype used = out.size();
        if (used > limit)
            break;
        // One byte past the limit shows that the answer is larger.
        out.resize(std::min(used + Chunk, limit + 1));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = uintSize(out.size() - used);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // no more input before the end: cut short
        if (status == Z_BUF_ERROR)
            status = Z_OK; // the output was full
    }
    const uInt left = stream.avail_in;
    inflateEnd(&stream);
    if (out.size() > limit)
        return refuse(error, QStringLiteral("the answer unpacks to more than %1 bytes").arg(limit));
    if (status == Z_BUF_ERROR)
        return refuse(error, QStringLiteral("the compressed answer is cut short"));
    if (status != Z_STREAM_END)
        return refuse(error, QStringLiteral("the compressed answer is broken"));
    if (left != 0)
        return refuse(error, QStringLiteral("the compressed answer has bytes after its end"));
    return out;
}
} // namespace Gunzip
