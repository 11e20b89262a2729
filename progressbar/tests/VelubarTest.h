#pragma once

// Small helpers shared by velubar's tests.

#include <velubar/ProgressBar.h>

#include <QFrame>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace velubartest {

inline QFrame *picture1(velubar::ProgressBar &bar)
{
    return bar.findChild<QFrame *>(QStringLiteral("Picture1"));
}

// What Picture1 shows inside its border, pixel for pixel.
inline QImage inner(velubar::ProgressBar &bar)
{
    QFrame *picture = picture1(bar);
    return picture->grab(picture->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

// 0x00BBGGRR as a colour.
inline QColor bgr(quint32 ole)
{
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

// A font whose glyphs have solid cores, so text pixels of one colour exist.
inline QFont solidFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A registry store of two fresh files, named in the environment for the
// duration of a test.
class FreshStore
{
public:
    FreshStore()
    {
        qputenv("VELUBAR_MACHINE_REGISTRY", machine().toLocal8Bit());
        qputenv("VELUBAR_USER_REGISTRY", user().toLocal8Bit());
    }
    ~FreshStore()
    {
        qputenv("VELUBAR_MACHINE_REGISTRY", m_oldMachine);
        qputenv("VELUBAR_USER_REGISTRY", m_oldUser);
    }
    QString machine() const { return m_dir.filePath(QStringLiteral("machine/registry.ini")); }
    QString user() const { return m_dir.filePath(QStringLiteral("user/registry.ini")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QString read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QByteArray m_oldMachine = qgetenv("VELUBAR_MACHINE_REGISTRY");
    QByteArray m_oldUser = qgetenv("VELUBAR_USER_REGISTRY");
    QTemporaryDir m_dir;
};

} // namespace velubartest
