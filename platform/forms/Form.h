#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace forms {

// Key codes as the windows' key handlers see them.
namespace key {
constexpr int Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32;
constexpr int PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int Insert = 45, Delete = 46;
constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119;
constexpr int F9 = 120, F10 = 121, F11 = 122, F12 = 123;
} // namespace key

// Sizes given in twips become pixels at 15 twips per pixel.
constexpr int twips(int t) { return t / 15; }

// A text box holds one line: from now on, line breaks that a paste or a drop
// brings into `box` go at the ends of its text and become blanks inside it
// (a box with a validator of its own keeps its own rules). Every text box of a
// window gets this when the window loads.
void keepOneLine(QLineEdit *box);

// A window of the program. The object lives for the whole run and carries the
// window's public members; its widgets exist only while it is loaded. Showing
// the window loads it (builds the widgets and runs formLoad); closing unloads
// it (destroys the widgets) while the members keep their values.
//
// The window sees every key before its controls (keyDown/keyPress, with the
// key passed by reference: setting it to 0 swallows it), and a control's
// validation runs when the focus leaves it; a refused validation keeps the
// focus in the control.
class Form : public QObject
{
    Q_OBJECT
public:
    explicit Form(const QString &className);
    ~Form() override;

    bool isLoaded() const { return m_window != nullptr; }
    void load();
    void unload();
    // Loads when needed and returns the window.
    QWidget *window();
    // Shows the window modally and returns when it has closed (and unloaded).
    void showModal();
    // Shows the window without waiting (the main window).
    void show();
    // Gets the loaded window ready to be shown (styled, laid out, its desktop
    // window made), so that showing it has only to paint it: for a window
    // that waits on something else before it shows.
    void prepareToShow();
    // The window closes itself; the closing handlers run first (queryUnload may refuse).
    void close();
    // The window's control with this objectName; loads the window when needed.
    template<class W = QWidget>
    W *control(const QString &name)
    {
        return window()->findChild<W *>(name);
    }

    // Moves the focus to the next (or previous) control in the tab order, as Tab does;
    // the validation of the control being left runs first.
    void focusNext(bool backwards = false);

    // Handlers of one control: the window's own, or those of a piece it hosts (a code box).
    void onKeyDown(QWidget *w, std::function<void(int &keyCode, Qt::KeyboardModifiers shift)> f);
    void onKeyPress(QWidget *w, std::function<void(int &keyAscii)> f);
    void onValidate(QWidget *w, std::function<void(bool &cancel)> f);

    // A control that takes Esc and/or Enter itself: they reach its key handlers
    // instead of the cancel and default buttons (a box laid over a grid cell).
    static void setKeepsKeys(QWidget *w, bool escape, bool enter);

    // The window the user works in: the last shown window that is still open
    // (the modal on top, or the main window); null before any window is shown.
    static QWidget *topWindow();
    // Closes every open window, the last opened first, as its close box would,
    // so each runs its closing handlers; a window that refuses is hidden all the
    // same. Used when the program must end (a logout).
    static void closeAll();

protected:
    // Creates the top-level widget; a dialog unless overridden.
    virtual QWidget *createWindow(QWidget *parent);
    // Creates the window's controls inside `window`.
    virtual void build(QWidget *window) = 0;
    virtual void formLoad() {}
    // Return false to keep the window open when it is about to close.
    virtual bool queryUnload() { return true; }
    virtual void formUnload() {}
    virtual void formResize() {}
    virtual void keyDown(int &keyCode, Qt::KeyboardModifiers shift) { Q_UNUSED(keyCode) Q_UNUSED(shift) }
    virtual void keyPress(int &keyAscii) { Q_UNUSED(keyAscii) }

    void setKeyPreview(bool on) { m_keyPreview = on; }
    // A control that does not run the validation of the control the focus leaves (a cancel button).
    static void setCausesValidation(QWidget *w, bool causes);
    // The button clicked by Esc, and the button clicked by Enter.
    void setCancelButton(QPushButton *b);
    void setDefaultButton(QPushButton *b);

private:
    friend class FormWindowFilter;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool handleKey(QWidget *target, class QKeyEvent *event);
    int filterCharacter(QWidget *target, int ascii);
    bool handleCommittedText(QWidget *target, class QInputMethodEvent *event);
    bool runValidation(QWidget *leaving);
    bool pressNeedsValidation(QWidget *target);
    void watch(QWidget *w);
    void windowClosing(class QCloseEvent *event);
    void finishUnload();
    bool belongsHere(QWidget *w) const;
    static QList<Form *> &openForms();

    QString m_className;
    QPointer<QWidget> m_window;
    bool m_loading = false;
    bool m_closeRequested = false;
    bool m_inModal = false;
    bool m_keyPreview = false;
    bool m_validating = false;
    bool m_synthesizing = false;
    QPointer<QWidget> m_opener; // the window that opened this one modally
    QPointer<QWidget> m_refusedTarget; // took the focus from a box whose validation refused
    QPointer<QWidget> m_validated; // passed its validation for the focus change under way
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_defaultButton;
    QHash<QWidget *, std::function<void(int &, Qt::KeyboardModifiers)>> m_keyDown;
    QHash<QWidget *, std::function<void(int &)>> m_keyPress;
    QHash<QWidget *, std::function<void(bool &)>> m_validate;
};

// The one application-wide instance of a window class.
template<class T>
T &instance()
{
    static T *object = new T;
    return *object;
}

} // namespace forms
