// A logo's pixels as an enlarged image.
#include "app/views/LogoPicture.h"

QImage LogoImage(const CLogo& logo, int scale) {
    if (!logo.HasPicture() || scale < 1)
        return {};
    QImage image(logo.m_nWidth * scale, logo.m_nHeight * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = logo.IsSet(x / scale, y / scale) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return image;
}
