#pragma once

#include <QByteArray>
#include <QImage>

#include <cstring>

namespace suntab {

// A line drawing as the build stores it for the sheets: the 8 bytes
// "SUNTABPX", its width and height as 32-bit numbers in the machine's order,
// then its rows of 32-bit RGB pixels (QImage::Format_RGB32), top row first.
// Built and read on the same machine, so the order is the machine's own.
// The sheets paint these pixels as they stand, straight from the program's
// resources.
inline constexpr char kDrawingMagic[8] = {'S', 'U', 'N', 'T', 'A', 'B', 'P', 'X'};
inline constexpr int kDrawingHeader = 16;

inline QByteArray drawingPixels(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const quint32 size[2] = {quint32(image.width()), quint32(image.height())};
    QByteArray bytes(kDrawingMagic, sizeof kDrawingMagic);
    bytes.append(reinterpret_cast<const char *>(size), sizeof size);
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
    return bytes;
}

// The picture stored in `bytes`, sharing them where they are aligned for
// 32-bit pixels (the bytes must then outlive it), copied where not; a null
// image if they are not a stored drawing.
inline QImage drawingImage(const uchar *bytes, qint64 length)
{
    if (!bytes || length < kDrawingHeader
        || std::memcmp(bytes, kDrawingMagic, sizeof kDrawingMagic) != 0)
        return {};
    quint32 size[2];
    std::memcpy(size, bytes + sizeof kDrawingMagic, sizeof size);
    const qint64 width = size[0], height = size[1];
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384
        || length != kDrawingHeader + width * height * 4)
        return {};
    const uchar *pixels = bytes + kDrawingHeader;
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0)
        return QImage(pixels, int(width), int(height), int(width * 4), QImage::Format_RGB32);
    QImage copy(int(width), int(height), QImage::Format_RGB32);
    for (int y = 0; y < copy.height(); ++y)
        std::memcpy(copy.scanLine(y), pixels + y * width * 4, size_t(width * 4));
    return copy;
}

} // namespace suntab
