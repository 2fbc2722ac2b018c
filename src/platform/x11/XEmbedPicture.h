// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

// The pixels an XEmbed tray icon puts into its window, ready for one put_image: the picture as
// crispPicture shows it in the slot, premultiplied for a tray that offers a visual with alpha,
// else drawn over the panel's background under the icon (which a window without alpha cannot
// blend with by itself), with no alpha left.
QImage xembedPixels(const QImage& picture, const QSize& slot, const QImage& background);
