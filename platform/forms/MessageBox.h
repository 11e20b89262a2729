#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace forms {

// The one place where the program shows message boxes and input boxes.
// Tests replace the responder: every box is then recorded and answered from a
// script instead of being shown.
namespace msg {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No };

struct Box
{
    enum class Kind { Message, Input };
    Kind kind = Kind::Message;
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString defaultText; // input boxes only
};

struct Response
{
    Answer answer = Answer::Ok;
    QString text;        // what is typed into an input box
};

using Responder = std::function<Response(const Box &)>;

// Shows a message box; returns the button chosen.
Answer box(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
           const QString &title = QString());
// Shows an input box; returns the typed text, or an empty text when cancelled.
QString input(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());

// Replaces how boxes are answered; an empty responder restores the real boxes.
void setResponder(Responder responder);

// The title of boxes that name none.
QString applicationTitle();

} // namespace msg
} // namespace forms
