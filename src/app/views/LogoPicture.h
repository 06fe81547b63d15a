// The picture of a logo: its pixels enlarged so that each one can be seen.
#pragma once

#include "records/Records.h"

#include <QImage>

// Each pixel of the logo a square of scale × scale: black for a set pixel, white otherwise. A
// logo without a picture gives a null image.
QImage LogoImage(const CLogo& logo, int scale);

// How much a logo is enlarged in the window.
inline constexpr int kLogoPictureScale = 4;
