#include "OleColor.h"

#include <iterator>

namespace velubar {

namespace {

struct SystemColor
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr QPalette::ColorRole NoColor = QPalette::NColorRoles;

// Windows' system colour indexes and the palette colour each one takes.
constexpr SystemColor systemColors[] = {
    {QPalette::Active, QPalette::Midlight},         // 0 scroll bar
    {QPalette::Active, QPalette::Dark},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active caption
    {QPalette::Inactive, QPalette::Mid},            // 3 inactive caption
    {QPalette::Active, QPalette::Window},           // 4 menu
    {QPalette::Active, QPalette::Base},             // 5 window
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 caption text
    {QPalette::Active, QPalette::Button},           // 10 active border
    {QPalette::Inactive, QPalette::Button},         // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlighted text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},// 19 inactive caption text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 tooltip background
    {QPalette::Active, NoColor},                    // 25 not a colour
    {QPalette::Active, QPalette::Link},             // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},        // 27 active caption gradient
    {QPalette::Inactive, QPalette::Mid},            // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},        // 29 highlighted menu item
    {QPalette::Active, QPalette::Window},           // 30 menu bar
};

const SystemColor *systemColor(quint32 oleColor)
{
    if ((oleColor & 0xFF000000u) != 0x80000000u)
        return nullptr;
    const quint32 index = oleColor & 0x00FFFFFFu;
    if (index >= std::size(systemColors) || systemColors[index].role == NoColor)
        return nullptr;
    return &systemColors[index];
}

} // namespace

bool isOleColor(quint32 oleColor)
{
    const quint32 high = oleColor >> 24;
    return high == 0x00 || high == 0x02 || systemColor(oleColor);
}

bool translateOleColor(quint32 oleColor, const QPalette &palette, QColor *rgb)
{
    const quint32 high = oleColor >> 24;
    if (high == 0x00 || high == 0x02) {
        *rgb = QColor(int(oleColor & 0xFF), int((oleColor >> 8) & 0xFF), int((oleColor >> 16) & 0xFF));
        return true;
    }
    if (const SystemColor *s = systemColor(oleColor)) {
        *rgb = palette.color(s->group, s->role);
        return true;
    }
    return false;
}

} // namespace velubar
