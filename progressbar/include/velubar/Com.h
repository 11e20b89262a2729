/*
 * Defines the binary contract between the control library and whoever loads it: result codes,
 * 128-bit identifiers, the class object and the four entry points. A host looks up
 * DllGetClassObject by name, passes it the class and interface identifiers, and asks the object it
 * gets for a widget through CreateInstance. Both sides compile against these declarations, so
 * changing a layout, a value or the order of the virtual functions breaks a host or library that
 * was built earlier.
 */
#pragma once

#include <velubar/Export.h>

#include <QString>

#include <cstdint>

class QWidget;

namespace velubar {

// Result codes, with the values a Windows control server returns.
using HResult = std::int32_t;

constexpr HResult S_Ok = 0;
constexpr HResult S_False = 1;
// The cast keeps the bits of a code above 0x7FFFFFFF but makes it negative, which is what
// succeeded() tests: 0x80004005 becomes -2147467259.
constexpr HResult E_NoInterface = HResult(0x80004002u);
constexpr HResult E_Pointer = HResult(0x80004003u);
constexpr HResult E_Fail = HResult(0x80004005u);
constexpr HResult E_Unexpected = HResult(0x8000FFFFu);
constexpr HResult E_InvalidArg = HResult(0x80070057u);
constexpr HResult E_AccessDenied = HResult(0x80070005u);
constexpr HResult Class_E_NoAggregation = HResult(0x80040110u);
constexpr HResult Class_E_ClassNotAvailable = HResult(0x80040111u);
constexpr HResult SelfReg_E_TypeLib = HResult(0x80040200u);
constexpr HResult SelfReg_E_Class = HResult(0x80040201u);
constexpr HResult Co_E_NotInitialized = HResult(0x800401F0u);
constexpr HResult Rpc_E_WrongThread = HResult(0x8001010Eu);
constexpr HResult Disp_E_UnknownName = HResult(0x80020006u);
constexpr HResult Disp_E_TypeMismatch = HResult(0x80020005u);
constexpr HResult Disp_E_Overflow = HResult(0x8002000Au);
// Control error 380, "Invalid property value".
constexpr HResult Ctl_E_InvalidPropertyValue = HResult(0x800A017Cu);

// S_False is 1 and counts as success too; a caller that must tell it from S_Ok has to compare the
// code itself.
constexpr bool succeeded(HResult hr) { return hr >= 0; }

// A 128-bit identifier laid out as on Windows.
struct Guid
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];

    friend constexpr bool operator==(const Guid &a, const Guid &b)
    {
        if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.data4[i] != b.data4[i])
                return false;
        return true;
    }

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    QString toString() const
    {
        // Each field is padded with zeros to its full width, since fromString() insists on the
        // total length. IID_IUnknown comes out as {00000000-0000-0000-C000-000000000046}.
        QString s = QStringLiteral("{%1-%2-%3-").arg(data1, 8, 16, QLatin1Char('0'))
                        .arg(data2, 4, 16, QLatin1Char('0')).arg(data3, 4, 16, QLatin1Char('0'));
        for (int i = 0; i < 8; ++i) {
            // The fourth group is the first two bytes of data4, so the last dash falls before byte
            // 2.
            if (i == 2)
                s += QLatin1Char('-');
            s += QStringLiteral("%1").arg(data4[i], 2, 16, QLatin1Char('0'));
        }
        return s.toUpper() + QLatin1Char('}');
    }

    // Reads the form toString() writes, capitals or not; false when it is not a GUID.
    static bool fromString(const QString &text, Guid *guid)
    {
        const QString t = text.trimmed();
        // 38 is 32 digits, 4 dashes and 2 braces. The length is tested first, so front() and
        // back() are not reached on an empty string.
        if (t.size() != 38 || t.front() != QLatin1Char('{') || t.back() != QLatin1Char('}'))
            return false;
        // 32 characters left means exactly four dashes were taken out, and the tests below pin
        // them to their places. The positions in t count the opening brace: eight digits at 1 to
        // 8, then a dash at 9.
        const QString hex = QString(t.mid(1, 36)).remove(QLatin1Char('-'));
        if (hex.size() != 32 || t[9] != QLatin1Char('-') || t[14] != QLatin1Char('-')
            || t[19] != QLatin1Char('-') || t[24] != QLatin1Char('-'))
            return false;
        bool ok1, ok2, ok3;
        // Parsing goes into a local value, so the caller's guid is unchanged when any group fails.
        Guid g{};
        g.data1 = hex.mid(0, 8).toUInt(&ok1, 16);
        g.data2 = std::uint16_t(hex.mid(8, 4).toUInt(&ok2, 16));
        g.data3 = std::uint16_t(hex.mid(12, 4).toUInt(&ok3, 16));
        if (!ok1 || !ok2 || !ok3)
            return false;
        for (int i = 0; i < 8; ++i) {
            bool ok;
            // Two digits make one byte; the last, i = 7, takes characters 30 and 31 of the 32.
            g.data4[i] = std::uint8_t(hex.mid(16 + 2 * i, 2).toUInt(&ok, 16));
            if (!ok)
                return false;
        }
        *guid = g;
        return true;
    }
};

// COM's standard identifiers for these two interfaces, which differ only in data1.
constexpr Guid IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr Guid IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The identifiers of the library, made once and never changed.
constexpr Guid LIBID_OrvaneProgressBar = {0xBCB8AF60, 0x3FCF, 0x4EE4, {0xA1, 0xA1, 0x94, 0x7F, 0x61, 0xB1, 0xB6, 0x21}};
constexpr Guid CLSID_ProgressBar = {0x10476394, 0xE029, 0x4E63, {0xAA, 0x6C, 0x8F, 0xD1, 0x47, 0x6C, 0x3F, 0x09}};
constexpr Guid IID__ProgressBar = {0x77D932EF, 0x7F44, 0x46ED, {0x84, 0x24, 0xC7, 0x81, 0x8C, 0x8B, 0x00, 0xBF}};
constexpr Guid DIID___ProgressBar = {0x1FD7004A, 0xA5CF, 0x4B2D, {0xB7, 0xDE, 0x41, 0x7E, 0xB4, 0x55, 0x74, 0x9F}};
constexpr Guid GUID_MyBorderStyle = {0x00E77333, 0xE325, 0x4A1A, {0xA4, 0x61, 0xE8, 0xD2, 0x9F, 0xF5, 0xE8, 0xA5}};
constexpr Guid GUID_OrientationType = {0x6C2A4604, 0x01AB, 0x4E0F, {0xBB, 0xAD, 0xCC, 0x1A, 0xC2, 0x45, 0xC3, 0xE6}};

// The class object a library hands out through DllGetClassObject
// (IClassFactory's shape, with Qt's widget types for the instance).
class ClassObject
{
public:
    virtual HResult QueryInterface(const Guid &iid, void **object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    // A new control as a child of parent, on the thread of the application's
    // user interface only.
    virtual HResult CreateInstance(QWidget *parent, QWidget **instance) = 0;
    virtual HResult LockServer(bool lock) = 0;

protected:
    // Protected and not virtual, so a holder of a ClassObject pointer cannot delete it and gives
    // it up through Release().
    ~ClassObject() = default;
};

} // namespace velubar

// The library's four entry points, looked up by name by whoever loads it.
extern "C" {
// C linkage keeps these names free of C++ mangling, so the plain name is the one to look up. The
// function pointer types below must match these signatures, as a looked-up address carries no type
// to check.
VELUBAR_EXPORT velubar::HResult DllRegisterServer();
VELUBAR_EXPORT velubar::HResult DllUnregisterServer();
VELUBAR_EXPORT velubar::HResult DllGetClassObject(const velubar::Guid *clsid, const velubar::Guid *iid, void **object);
// By COM's convention the answer is S_Ok for yes and S_False for no. Both pass succeeded(), so
// compare with S_Ok.
VELUBAR_EXPORT velubar::HResult DllCanUnloadNow();
}

using DllRegisterServerFunction = velubar::HResult (*)();
using DllUnregisterServerFunction = velubar::HResult (*)();
using DllGetClassObjectFunction = velubar::HResult (*)(const velubar::Guid *, const velubar::Guid *, void **);
using DllCanUnloadNowFunction = velubar::HResult (*)();
