#pragma once

#include "ControlLoader.h"

#include <QMainWindow>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QTableWidgetItem;

namespace velubar {
class PropertyBag;
}

// A small control container: it creates the ProgressBar through its
// registration, lists its properties with their help strings and lets them
// be changed by name, logs its events, offers its About box, marks the
// settings changed when the control says so, and saves and loads the
// settings through a property bag in a file.
class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    static const QString ProgId;

    explicit HostWindow(QWidget *parent = nullptr);

    // A new control with the settings of a new instance; false (and a message
    // already shown) when the class cannot be created.
    bool newControl();
    bool openSettings(const QString &fileName);
    bool saveSettings(const QString &fileName);

    QWidget *control() const { return m_control; }
    QString fileName() const { return m_fileName; }
    bool isChanged() const { return m_changed; }

    // The window's messages go through here; tests may answer them.
    using MessageResponder = std::function<void(const QString &text)>;
    void setMessageResponder(MessageResponder responder) { m_responder = std::move(responder); }

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void logClick();
    void logKey(short &KeyCode, short &Shift);
    void logKeyPress(short &KeyAscii);
    void logMouse(short &Button, short &Shift, float &x, float &y);
    void onPropertyChanged(const QString &name);

private:
    bool replaceControl(bool load, velubar::PropertyBag *bag);
    void connectEvents();
    void fillProperties();
    void propertyEdited(QTableWidgetItem *item);
    void chooseFont(int row);
    void showAbout();
    void open();
    bool save();
    bool saveAs();
    void setChanged(bool changed);
    void log(const QString &line);
    void message(const QString &text);

    ControlLoader m_loader;
    QWidget *m_form;
    QWidget *m_control = nullptr;
    QTableWidget *m_properties;
    QLabel *m_help;
    QPlainTextEdit *m_events;
    QString m_fileName;
    bool m_changed = false;
    bool m_filling = false;
    MessageResponder m_responder;
};
