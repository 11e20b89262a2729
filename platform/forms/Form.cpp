#include "Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QValidator>
#include <QWindow>

namespace forms {

namespace {

int keyCodeOf(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return key::F1 + (k - Qt::Key_F1);
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k; // same codes as ASCII upper-case letters and digits
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Return;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return key::Tab;
    case Qt::Key_Backspace: return key::Back;
    case Qt::Key_Delete: return key::Delete;
    case Qt::Key_Insert: return key::Insert;
    case Qt::Key_Home: return key::Home;
    case Qt::Key_End: return key::End;
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_PageUp: return key::PageUp;
    case Qt::Key_PageDown: return key::PageDown;
    case Qt::Key_Space: return key::Space;
    default: return k;
    }
}

bool causesValidation(const QWidget *w)
{
    const QVariant v = w->property("causesValidation");
    return !v.isValid() || v.toBool();
}

bool keepsKey(const QWidget *w, int code)
{
    if (!w)
        return false;
    if (code == key::Escape)
        return w->property("keepsEscape").toBool();
    if (code == key::Return)
        return w->property("keepsReturn").toBool();
    return false;
}

// The tab page that holds the widget, when it stands on a page of a tab control.
QWidget *tabPageOf(const QWidget *w, QTabWidget **tabs)
{
    for (const QWidget *x = w; x && !x->isWindow(); x = x->parentWidget()) {
        QWidget *parent = x->parentWidget();
        auto *t = parent ? qobject_cast<QTabWidget *>(parent->parentWidget()) : nullptr;
        if (t && t->indexOf(const_cast<QWidget *>(x)) >= 0) {
            *tabs = t;
            return const_cast<QWidget *>(x);
        }
    }
    return nullptr;
}

// Shown, or hidden only because its tab page is not in front: a control on a
// page behind stays in the tab order, and reaching it brings the page forward.
bool inTabOrder(const QWidget *w)
{
    if (!w->window()->isVisible())
        return false;
    for (const QWidget *x = w; x && !x->isWindow(); x = x->parentWidget()) {
        if (!x->isHidden())
            continue;
        QTabWidget *tabs = nullptr;
        if (tabPageOf(x, &tabs) != x)
            return false;
    }
    return true;
}

void bringPageForward(QWidget *w)
{
    QTabWidget *tabs = nullptr;
    for (QWidget *page = tabPageOf(w, &tabs); page; page = tabPageOf(tabs, &tabs)) {
        if (tabs->currentWidget() != page)
            tabs->setCurrentWidget(page);
    }
}

// A widget that hands its focus to another (the text box inside a date or
// number box) is skipped, as Tab skips it: the focus would stay where it is.
bool takesTabFocus(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && inTabOrder(w);
}

// A text box holds one line: line breaks that a paste or a drop brings in
// would end the line of a list or a print-out. Those at the ends of the text
// go, and each one inside it becomes a blank. As a validator, the box takes
// the mended text before it tells anyone of the change.
class OneLine : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        if (!input.contains(u'\n') && !input.contains(u'\r'))
            return Acceptable;
        const auto isBreak = [](QChar c) { return c == u'\n' || c == u'\r'; };
        qsizetype first = 0, end = input.size();
        while (first < end && isBreak(input[first]))
            ++first;
        while (end > first && isBreak(input[end - 1]))
            --end;
        const auto joined = [](QString part) {
            part.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            part.replace(u'\r', u' ');
            part.replace(u'\n', u' ');
            return part;
        };
        const qsizetype cursor = qBound(first, qsizetype(pos), end);
        const QString before = joined(input.mid(first, cursor - first));
        input = before + joined(input.mid(cursor, end - cursor));
        pos = int(before.size());
        return Acceptable;
    }
};

} // namespace

// The dialog behind a window: Esc clicks the cancel button, Enter the default
// button, and nothing else closes it but the close box and the program.
class FormDialog : public QDialog
{
public:
    FormDialog(Form *form, QWidget *parent) : QDialog(parent), m_form(form) {}
    QPointer<QPushButton> cancelButton, defaultButton;
    std::function<void(QCloseEvent *)> onClose;
    std::function<void()> onResize;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
            QWidget::keyPressEvent(e);
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            if (cancelButton && cancelButton->isEnabled() && cancelButton->isVisible())
                cancelButton->animateClick();
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (defaultButton && defaultButton->isEnabled() && defaultButton->isVisible())
                defaultButton->click();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override { if (onClose) onClose(e); else e->accept(); }
    void resizeEvent(QResizeEvent *e) override
    {
        QDialog::resizeEvent(e);
        if (onResize)
            onResize();
    }
    void reject() override { close(); }

private:
    Form *m_form;
};

void keepOneLine(QLineEdit *box)
{
    if (!box->validator())
        box->setValidator(new OneLine(box));
}

Form::Form(const QString &className) : m_className(className) {}

Form::~Form()
{
    delete m_window.data();
}

QWidget *Form::createWindow(QWidget *parent)
{
    auto *dialog = new FormDialog(this, parent);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    return dialog;
}

void Form::load()
{
    if (m_window || m_loading)
        return;
    m_loading = true;
    m_closeRequested = false;
    QWidget *w = createWindow(nullptr);
    w->setObjectName(m_className);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window = w;
    if (auto *dialog = dynamic_cast<FormDialog *>(w)) {
        dialog->onClose = [this](QCloseEvent *e) { windowClosing(e); };
        dialog->onResize = [this] { formResize(); };
    }
    build(w);
    for (QLineEdit *box : w->findChildren<QLineEdit *>()) {
        // The boxes inside a date or a list box have rules of their own.
        QWidget *owner = box->parentWidget();
        if (!qobject_cast<QAbstractSpinBox *>(owner) && !qobject_cast<QComboBox *>(owner))
            keepOneLine(box);
    }
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (b != m_defaultButton) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
    }
    watch(w);
    try {
        formLoad();
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
}

void Form::watch(QWidget *w)
{
    w->installEventFilter(this);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->installEventFilter(this);
}

QWidget *Form::window()
{
    load();
    return m_window;
}

QList<Form *> &Form::openForms()
{
    static QList<Form *> forms;
    return forms;
}

QWidget *Form::topWindow()
{
    const QList<Form *> &open = openForms();
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (open[i]->m_window && open[i]->m_window->isVisible())
            return open[i]->m_window;
    }
    return nullptr;
}

void Form::closeAll()
{
    const QList<Form *> open = openForms();
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        QPointer<QWidget> w = open[i]->m_window;
        if (!w || !w->isVisible())
            continue;
        w->close();
        if (w && w->isVisible())
            w->hide();
    }
}

void Form::showModal()
{
    load();
    if (m_closeRequested || !m_window) {
        finishUnload();
        return;
    }
    // The window that opens this one is its parent on the desktop, which keeps
    // this one above it; it gets its turn back when this one closes. The link
    // is made once this window has the focus (see the WindowActivate event):
    // a window linked to its opener counts as active while the opener is, so
    // linked earlier it would seem active before it ever was.
    QPointer<QWidget> opener = topWindow();
    if (opener == m_window)
        opener = nullptr;
    m_opener = opener;
    m_inModal = true;
    if (auto *dialog = qobject_cast<QDialog *>(m_window.data())) {
        dialog->setModal(true);
        dialog->exec();
    } else {
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->show();
        while (m_window && m_window->isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_inModal = false;
    finishUnload();
    // Without a window manager nothing gives the opener its turn back.
    if (opener && opener->isVisible()) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == opener)
            opener->activateWindow();
    }
}

void Form::show()
{
    load();
    if (m_closeRequested) {
        finishUnload();
        return;
    }
    m_window->show();
}

void Form::prepareToShow()
{
    if (!m_window)
        return;
    m_window->ensurePolished();
    m_window->winId();
    if (QLayout *layout = m_window->layout())
        layout->activate();
}

void Form::close()
{
    if (!m_window)
        return;
    if (m_loading || !m_window->isVisible()) {
        // Closing before the window was ever shown: it unloads without showing.
        bool ok = queryUnload();
        if (ok) {
            m_closeRequested = true;
            if (!m_loading)
                finishUnload();
        }
        return;
    }
    m_window->close();
}

void Form::windowClosing(QCloseEvent *event)
{
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_inModal) {
        // A window outside a modal loop unloads once the close has been delivered.
        QPointer<QWidget> closing(m_window);
        QTimer::singleShot(0, this, [this, closing] {
            if (closing && closing == m_window && !closing->isVisible())
                finishUnload();
        });
    }
}

void Form::unload()
{
    if (!m_window)
        return;
    if (m_window->isVisible()) {
        if (!queryUnload())
            return;
        m_window->hide();
        if (m_inModal)
            return; // the modal show unloads the window when its loop ends
    }
    finishUnload();
}

void Form::finishUnload()
{
    if (!m_window)
        return;
    openForms().removeAll(this);
    m_opener = nullptr;
    formUnload();
    QWidget *w = m_window;
    m_window = nullptr;
    m_keyDown.clear();
    m_keyPress.clear();
    m_validate.clear();
    m_validated = nullptr;
    w->removeEventFilter(this);
    delete w;
}

void Form::onKeyDown(QWidget *w, std::function<void(int &, Qt::KeyboardModifiers)> f) { m_keyDown.insert(w, std::move(f)); }
void Form::onKeyPress(QWidget *w, std::function<void(int &)> f) { m_keyPress.insert(w, std::move(f)); }
void Form::onValidate(QWidget *w, std::function<void(bool &)> f) { m_validate.insert(w, std::move(f)); }
void Form::setCausesValidation(QWidget *w, bool causes) { w->setProperty("causesValidation", causes); }

void Form::setKeepsKeys(QWidget *w, bool escape, bool enter)
{
    w->setProperty("keepsEscape", escape);
    w->setProperty("keepsReturn", enter);
}

void Form::setCancelButton(QPushButton *b)
{
    m_cancelButton = b;
    setCausesValidation(b, false);
    if (auto *d = dynamic_cast<FormDialog *>(m_window.data()))
        d->cancelButton = b;
}

void Form::setDefaultButton(QPushButton *b)
{
    m_defaultButton = b;
    if (auto *d = dynamic_cast<FormDialog *>(m_window.data()))
        d->defaultButton = b;
}

bool Form::belongsHere(QWidget *w) const
{
    return w && m_window && (w == m_window || m_window->isAncestorOf(w));
}

bool Form::runValidation(QWidget *leaving)
{
    const auto handler = m_validate.value(leaving);
    if (!handler || m_validating)
        return true;
    m_validating = true;
    bool cancel = false;
    QPointer<QWidget> guard(leaving);
    handler(cancel);
    m_validating = false;
    if (cancel && guard && m_window) {
        if (QApplication::focusWidget() != guard)
            guard->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void Form::focusNext(bool backwards)
{
    if (!m_window)
        return;
    QWidget *current = QApplication::focusWidget();
    if (!belongsHere(current))
        current = m_window;
    // A control's inner part that hands its focus to the control (the text of
    // a date picker or a spin box) is no stop of its own.
    auto receives = [](QWidget *w) {
        while (w->focusProxy())
            w = w->focusProxy();
        return w;
    };
    QWidget *next = current;
    do {
        next = backwards ? next->previousInFocusChain() : next->nextInFocusChain();
    } while (next != current
             && !(belongsHere(next) && next != m_window && takesTabFocus(next) && receives(next) != current));
    if (next == current)
        return;
    if (m_validate.contains(current) && causesValidation(next)) {
        if (!runValidation(current))
            return;
        m_validated = current;
    }
    bringPageForward(next);
    next->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool Form::handleKey(QWidget *target, QKeyEvent *e)
{
    int code = keyCodeOf(e);
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool plain = !(mods & ~(Qt::KeypadModifier | Qt::ShiftModifier));
    // Enter on a button clicks that button, before anything else sees the key.
    if (plain && code == key::Return) {
        auto *button = qobject_cast<QPushButton *>(target);
        if (button && button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
    }
    // Esc belongs to the cancel button and Enter to the default button before
    // any key handler sees them, whatever box has the focus, unless the box keeps them.
    if (plain && !keepsKey(target, code)) {
        QPushButton *b = code == key::Escape ? m_cancelButton.data() : code == key::Return ? m_defaultButton.data() : nullptr;
        if (b && b->isEnabled() && b->isVisible()) {
            if (code == key::Escape)
                b->animateClick();
            else
                b->click();
            return true;
        }
    }
    if (m_keyPreview) {
        keyDown(code, mods);
        if (code == 0)
            return true;
    }
    if (const auto h = m_keyDown.value(target)) {
        h(code, mods);
        if (code == 0)
            return true;
    }
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && !(mods & Qt::ControlModifier)) {
        focusNext(e->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
        return true;
    }
    const QString text = e->text();
    if (text.isEmpty() || e->key() == Qt::Key_Delete) // Delete carries "\x7f" on X11, but is no character
        return false;
    const int original = text.at(0).unicode();
    const int ascii = filterCharacter(target, original);
    if (ascii == 0)
        return true;
    if (ascii != original) {
        // The handler changed the character: the control receives the new one.
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, mods, QString(QChar(ascii)));
        m_synthesizing = true;
        QApplication::sendEvent(target, &replaced);
        m_synthesizing = false;
        return true;
    }
    return false;
}

// A typed character passes the window's key-press handler and then the
// control's; the result is the character the control receives, 0 when swallowed.
int Form::filterCharacter(QWidget *target, int ascii)
{
    if (m_keyPreview) {
        keyPress(ascii);
        if (ascii == 0)
            return 0;
    }
    if (const auto h = m_keyPress.value(target))
        h(ascii);
    return ascii;
}

// Text committed by the input method (a dead key's accent, compose, some
// layouts' apostrophe) is typed text too: each character goes through the same
// handlers as a key, one at a time (a handler may change the box first, as the
// date kind adds its "/"), and reaches the control only if it passes.
bool Form::handleCommittedText(QWidget *target, QInputMethodEvent *e)
{
    const QString committed = e->commitString();
    QPointer<QWidget> guard(target);
    bool first = true;
    auto deliver = [this, &guard](QInputMethodEvent &one) {
        m_synthesizing = true;
        QApplication::sendEvent(guard, &one);
        m_synthesizing = false;
    };
    for (qsizetype i = 0; i < committed.size() && guard; ++i) {
        QString ch = committed.mid(i, 1);
        if (committed.at(i).isHighSurrogate() && i + 1 < committed.size())
            ch = committed.mid(i++, 2);
        const int ascii = filterCharacter(guard, int(ch.toUcs4().value(0)));
        if (ascii == 0 || !guard)
            continue;
        const char32_t c = char32_t(ascii);
        QInputMethodEvent one;
        if (first)
            one.setCommitString(QString::fromUcs4(&c, 1), e->replacementStart(), e->replacementLength());
        else
            one.setCommitString(QString::fromUcs4(&c, 1));
        first = false;
        deliver(one);
    }
    // What is still being composed stays on show, as the input method asked;
    // nothing left, the composition ends.
    if (guard) {
        QInputMethodEvent rest(e->preeditString(), e->attributes());
        deliver(rest);
    }
    return true;
}

bool Form::pressNeedsValidation(QWidget *target)
{
    // A press that would move the focus away from a box with a validation
    // runs that validation first; refused, the press never happens.
    QWidget *current = QApplication::focusWidget();
    if (!current || !m_validate.contains(current) || m_validating || !belongsHere(target))
        return true;
    QWidget *t = target;
    while (t && !(t->focusPolicy() & Qt::ClickFocus) && t != m_window)
        t = t->parentWidget();
    if (!t || t == m_window || t == current || !t->isEnabled() || !causesValidation(t))
        return true;
    if (!runValidation(current))
        return false;
    m_validated = current;
    return true;
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window)
        return false;
    if (auto *handle = qobject_cast<QWindow *>(watched)) {
        // Mouse presses are seen here, before the toolkit moves the focus to the pressed widget.
        if (event->type() == QEvent::MouseButtonPress && handle == m_window->windowHandle()) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            QWidget *target = m_window->childAt(pos);
            if (target && !pressNeedsValidation(target))
                return true;
        }
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (widget == m_window) {
            // The last window shown is the one on top.
            openForms().removeAll(this);
            openForms().append(this);
            if (m_window->windowHandle())
                m_window->windowHandle()->installEventFilter(this);
        }
        break;
    case QEvent::WindowActivate:
        if (widget == m_window && m_opener && m_window->windowHandle() && m_opener->windowHandle()
            && !m_window->windowHandle()->transientParent())
            m_window->windowHandle()->setTransientParent(m_opener->windowHandle());
        break;
    case QEvent::ChildAdded: {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
        break;
    }
    case QEvent::KeyPress: {
        if (m_synthesizing)
            return false;
        QWidget *focus = QApplication::focusWidget();
        // A key reaches the control that has the focus first; its copies
        // propagated to the parents are not handled again.
        if (widget != focus && !(widget == m_window && !belongsHere(focus)))
            return false;
        return handleKey(widget, static_cast<QKeyEvent *>(event));
    }
    case QEvent::InputMethod: {
        auto *ime = static_cast<QInputMethodEvent *>(event);
        if (m_synthesizing || ime->commitString().isEmpty() || widget != QApplication::focusWidget())
            return false;
        return handleCommittedText(widget, ime);
    }
    case QEvent::Shortcut:
        // A button pressed by its access key takes the focus first, as a click
        // would: the box being left runs its validation, and a refusal stops the press.
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (!pressNeedsValidation(button))
                return true;
            if (button->focusPolicy() & Qt::TabFocus)
                button->setFocus(Qt::ShortcutFocusReason);
        }
        break;
    case QEvent::MouseButtonPress:
        // A press whose focus change was just refused does not reach its widget either.
        if (m_refusedTarget && (widget == m_refusedTarget || m_refusedTarget->isAncestorOf(widget))) {
            m_refusedTarget = nullptr;
            return true;
        }
        if (!pressNeedsValidation(widget))
            return true;
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || reason == Qt::MenuBarFocusReason)
            break;
        if (!m_validate.contains(widget))
            break;
        if (m_validated == widget) {
            m_validated = nullptr;
            break;
        }
        QWidget *next = QApplication::focusWidget();
        if (!belongsHere(next) || !causesValidation(next))
            break;
        QPointer<QWidget> leaving(widget);
        if (!runValidation(widget)) {
            m_refusedTarget = next;
            QTimer::singleShot(0, this, [this, leaving] {
                m_refusedTarget = nullptr;
                if (leaving)
                    leaving->setFocus(Qt::OtherFocusReason);
            });
        }
        break;
    }
    case QEvent::Close:
        if (widget == m_window && !qobject_cast<QDialog *>(widget)) {
            windowClosing(static_cast<QCloseEvent *>(event));
            return !event->isAccepted();
        }
        break;
    case QEvent::Resize:
        if (widget == m_window && !qobject_cast<QDialog *>(widget))
            formResize();
        break;
    default:
        break;
    }
    return false;
}

} // namespace forms
