/*
 * Puts up the program's message and input boxes and turns what the user did into a Response. Both
 * box and input fill in a Box and pass it to show, which hands it to the installed responder if
 * there is one and to the real Qt dialogs if not. The responder is the only state kept between
 * calls.
 */
#include "MessageBox.h"

#include "Form.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace forms::msg {

namespace {

// A local static is built on first use, so a responder can be installed at any point of the
// start-up.
Responder &responder()
{
    static Responder r;
    return r;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A box belongs to the window that shows it.
QWidget *owner()
{
    // The modal window comes first because it blocks the others: a box belonging to a window
    // beneath it could end up behind it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *top = Form::topWindow())
        return top;
    return QApplication::activeWindow();
}

Response showReal(const Box &b)
{
    if (b.kind == Box::Kind::Input) {
        QInputDialog dialog(owner());
        dialog.setWindowTitle(b.title);
        dialog.setLabelText(b.text);
        dialog.setInputMode(QInputDialog::TextInput); // builds the answer's box
        dialog.setTextValue(b.defaultText);
        if (auto *answer = dialog.findChild<QLineEdit *>())
            keepOneLine(answer);
        dialog.setOkButtonText(QApplication::translate("QPlatformTheme", "OK"));
        dialog.setCancelButtonText(QApplication::translate("QPlatformTheme", "Cancel"));
        const bool ok = dialog.exec() == QDialog::Accepted;
        // Text typed before cancelling is dropped, so a cancelled Response carries an empty text.
        return {ok ? Answer::Ok : Answer::Cancel, ok ? dialog.textValue() : QString()};
    }
    QMessageBox box(toQt(b.icon), b.title, b.text, QMessageBox::NoButton, owner());
    // Without this Qt guesses the format, and a message holding something like "<b>" would be
    // shown as markup.
    box.setTextFormat(Qt::PlainText);
    switch (b.buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return {Answer::Yes, {}};
    case QMessageBox::No: return {Answer::No, {}};
    case QMessageBox::Cancel: return {Answer::Cancel, {}};
    default:
        // The close box of a Yes/No question answers No, as Esc does.
        if (b.buttons == Buttons::YesNo)
            return {Answer::No, {}};
        // Closing a box that has a Cancel button counts as Cancel; what remains is the box with OK
        // alone, which answers Ok however it is closed.
        if (b.buttons == Buttons::OkCancel || b.buttons == Buttons::YesNoCancel)
            return {Answer::Cancel, {}};
        return {Answer::Ok, {}};
    }
}

Response show(const Box &b)
{
    if (responder())
        return responder()(b);
    return showReal(b);
}

} // namespace

QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Mirvanta") : name;
}

Answer box(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    Box b;
    b.text = text;
    b.title = title.isEmpty() ? applicationTitle() : title;
    b.icon = icon;
    b.buttons = buttons;
    return show(b).answer;
}

QString input(const QString &prompt, const QString &title, const QString &defaultText)
{
    Box b;
    b.kind = Box::Kind::Input;
    b.text = prompt;
    b.title = title.isEmpty() ? applicationTitle() : title;
    b.defaultText = defaultText;
    const Response r = show(b);
    // A caller cannot tell cancelling from confirming an empty text, as both give an empty string.
    return r.answer == Answer::Ok ? r.text : QString();
}

void setResponder(Responder r) { responder() = std::move(r); }

} // namespace forms::msg
