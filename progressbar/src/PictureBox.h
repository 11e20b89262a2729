#pragma once

#include <QFrame>

namespace velubar {

class ProgressBar;

// "Picture1": the drawing surface that fills the control. It paints through
// the control and raises the control's key and mouse events with Windows'
// numbers, taking back what the host wrote into their arguments.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(ProgressBar *owner);

    short oleDragMode = 0;
    short oleDropMode = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void raiseMouse(void (ProgressBar::*event)(short &, short &, float &, float &), short button, QMouseEvent *e);

    ProgressBar *m_owner;
    bool m_secondClick = false;
};

} // namespace velubar
