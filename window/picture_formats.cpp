#include "window/picture_formats.h"

#include <QFile>
#include <QImage>
#include <cstdlib>
#include <cstring>

#include "window/grundfenster_parts.h"

namespace relcam {

// The picture file formats: BMP as always, PNG for slides and documents.
QString BmpFilter() {
    return German() ? QStringLiteral("Bitmap-Dateien (*.BMP *.bmp)")
                    : QStringLiteral("Bitmap files (*.BMP *.bmp)");
}
QString PngFilter() {
    return German() ? QStringLiteral("PNG-Dateien (*.png *.PNG)")
                    : QStringLiteral("PNG files (*.png *.PNG)");
}

bool NamesPng(const QString& path) {
    return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
}

// A PNG file announces itself in its first eight bytes, whatever its name.
bool StartsLikePng(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

// Qt's BMP reader accepts a file that ends before its last row and leaves the missing rows
// undefined; an uncompressed bitmap must hold every row its header announces.
bool BmpRowsComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(34);
    if (header.size() < 26 || !header.startsWith("BM"))
        return false;
    auto u16 = [&](int at) {
        return static_cast<quint32>(static_cast<unsigned char>(header[at])) |
               (static_cast<quint32>(static_cast<unsigned char>(header[at + 1])) << 8);
    };
    auto u32 = [&](int at) { return u16(at) | (u16(at + 2) << 16); };
    const qint64 pixelOffset = u32(10);  // file header: where the rows start
    const quint32 infoSize = u32(14);    // size of the bitmap info header
    qint64 width, height, bitsPerPixel;
    quint32 compression = 0;
    if (infoSize == 12) {  // the old core header with 16-bit sizes
        width = u16(18);
        height = u16(20);
        bitsPerPixel = u16(24);
    } else {
        if (header.size() < 34)
            return false;
        width = static_cast<qint32>(u32(18));
        height = static_cast<qint32>(u32(22));
        bitsPerPixel = u16(28);
        compression = u32(30);
    }
    constexpr quint32 Uncompressed = 0, BitFields = 3, AlphaBitFields = 6;
    if (compression != Uncompressed && compression != BitFields && compression != AlphaBitFields)
        return true;  // run-length rows have no fixed size; the reader checks them
    const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
    return width > 0 && file.size() >= pixelOffset + stride * std::abs(height);
}

bool WriteIndexedPicture(std::string_view name, PictureKind kind, int width, int height,
                         const std::uint8_t* indices,
                         const std::array<std::uint8_t, 768>& colourTable) {
    if (width <= 0 || height <= 0 || indices == nullptr || kind == PictureKind::Gif)
        return false;
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        return false;
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(colourTable[3 * i], colourTable[3 * i + 1], colourTable[3 * i + 2]);
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), indices + static_cast<std::size_t>(y) * width,
                    static_cast<std::size_t>(width));
    const QString path = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return image.save(path, kind == PictureKind::Png ? "PNG" : "BMP");
}

}  // namespace relcam
