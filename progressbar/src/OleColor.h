#pragma once

#include <QColor>
#include <QPalette>

namespace velubar {

// OLE colour numbers: 0x00BBGGRR is a plain colour, 0x02BBGGRR the same
// colour asked of a palette, 0x800000nn system colour nn, taken from the
// given palette so that it follows the desktop's theme. Other numbers
// (palette indexes, unknown system colours, other high bytes) name no colour.
bool isOleColor(quint32 oleColor);
// False, and rgb untouched, when the number names no colour.
bool translateOleColor(quint32 oleColor, const QPalette &palette, QColor *rgb);

constexpr quint32 SystemButtonFace = 0x8000000F;

} // namespace velubar
