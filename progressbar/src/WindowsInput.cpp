/*
 * Translates Qt's key, modifier and mouse button values into the numbers Windows uses. Keys are
 * tried as keypad keys first, then by ranges that can be computed, and last in a table. Modifiers
 * and pressed buttons become bit masks.
 */
#include "WindowsInput.h"

#include <QKeyEvent>

namespace velubar {

namespace {

// Pairs a Qt key with its Windows code; several Qt keys may share a code, as Return and Enter do.
struct KeyCode
{
    int key;
    short code;
};

// Keys whose code is not their own character.
constexpr KeyCode keyCodes[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09}, {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C}, {Qt::Key_Return, 0x0D}, {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10}, {Qt::Key_Control, 0x11}, {Qt::Key_Alt, 0x12}, {Qt::Key_AltGr, 0x12},
    {Qt::Key_Pause, 0x13}, {Qt::Key_CapsLock, 0x14}, {Qt::Key_Escape, 0x1B}, {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23}, {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25}, {Qt::Key_Up, 0x26}, {Qt::Key_Right, 0x27}, {Qt::Key_Down, 0x28},
    {Qt::Key_Select, 0x29}, {Qt::Key_Print, 0x2C}, {Qt::Key_Execute, 0x2B}, {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E}, {Qt::Key_Help, 0x2F}, {Qt::Key_Meta, 0x5B}, {Qt::Key_Super_L, 0x5B},
    {Qt::Key_Super_R, 0x5C}, {Qt::Key_Menu, 0x5D}, {Qt::Key_Sleep, 0x5F},
    {Qt::Key_NumLock, 0x90}, {Qt::Key_ScrollLock, 0x91},
    // Punctuation, with the shifted characters of the same key.
    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA}, {Qt::Key_Equal, 0xBB}, {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC}, {Qt::Key_Less, 0xBC}, {Qt::Key_Minus, 0xBD}, {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE}, {Qt::Key_Greater, 0xBE}, {Qt::Key_Slash, 0xBF}, {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
    // The shifted digits.
    {Qt::Key_ParenRight, 0x30}, {Qt::Key_Exclam, 0x31}, {Qt::Key_At, 0x32}, {Qt::Key_NumberSign, 0x33},
    {Qt::Key_Dollar, 0x34}, {Qt::Key_Percent, 0x35}, {Qt::Key_AsciiCircum, 0x36}, {Qt::Key_Ampersand, 0x37},
    {Qt::Key_Asterisk, 0x38}, {Qt::Key_ParenLeft, 0x39},
};

// Keys of the numeric keypad.
constexpr KeyCode keypadCodes[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D}, {Qt::Key_Period, 0x6E},
    {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F}, {Qt::Key_Enter, 0x0D},
    {Qt::Key_Insert, 0x60}, {Qt::Key_End, 0x61}, {Qt::Key_Down, 0x62}, {Qt::Key_PageDown, 0x63},
    {Qt::Key_Left, 0x64}, {Qt::Key_Clear, 0x65}, {Qt::Key_Right, 0x66}, {Qt::Key_Home, 0x67},
    {Qt::Key_Up, 0x68}, {Qt::Key_PageUp, 0x69}, {Qt::Key_Delete, 0x6E},
};

// The first match wins. 0 means not found, so no table entry may use it as a code.
short lookUp(const KeyCode *begin, const KeyCode *end, int key)
{
    for (const KeyCode *k = begin; k != end; ++k)
        if (k->key == key)
            return k->code;
    return 0;
}

} // namespace

short windowsKeyCode(const QKeyEvent *event)
{
    const int key = event->key();
    // Must come before the general rules, because Qt reports the same key value for both places: 5
    // is 0x65 on the keypad but 0x35 in the top row, and "*" is 0x6A instead of 0x38.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return short(0x60 + key - Qt::Key_0);
        // A keypad key missing from this table, such as "=", goes on to the general rules.
        if (short code = lookUp(std::begin(keypadCodes), std::end(keypadCodes), key))
            return code;
    }
    // Qt's values for letters and digits equal the Windows codes: A is 0x41 in both, with or
    // without Shift.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return short(key);
    // Both number the function keys in sequence, so F5 gives 0x70 + 4 = 0x74 and F24 gives 0x87.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return short(0x70 + key - Qt::Key_F1);
    return lookUp(std::begin(keyCodes), std::end(keyCodes), key);
}

short windowsShiftState(Qt::KeyboardModifiers modifiers)
{
    // The bits add up: Shift with Alt gives 1 + 4 = 5. Other modifiers, such as Meta, are ignored.
    short shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

short windowsButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

short windowsButtons(Qt::MouseButtons buttons)
{
    // Left and middle held together give 1 + 4 = 5; buttons outside the list do not count.
    short result = 0;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (buttons & b)
            result |= windowsButton(b);
    return result;
}

} // namespace velubar
