#pragma once

#include "OleColor.h"

#include <velubar/PropertyError.h>

#include <QString>

class QPainter;

namespace velubar {

class PictureBox;
class ProgressBar;

class ProgressBarPrivate
{
public:
    explicit ProgressBarPrivate(ProgressBar *q);

    // A new instance's settings; no change marks.
    void setDefaults();
    void changed(const char *name);
    // Runs a throwing setter for a write through the meta-object.
    template<typename Setter> void guarded(Setter setter);

    // How far Value has gone from Min to Max, 0 to 1 inside the range.
    float fraction() const;
    // The percentage of fraction, rounded half away from zero, and BarText.
    QString text(float fraction) const;
    void paint(QPainter &painter, int width, int height) const;

    ProgressBar *q;
    PictureBox *picture;
    quint32 backColor = SystemButtonFace;
    quint32 foreColor = 0xFF0000;
    float value = 50;
    float min = 0;
    float max = 100;
    int orientation = 0;
    QString barText = QStringLiteral("%");
    bool refused = false;
    bool byName = false;
};

} // namespace velubar
