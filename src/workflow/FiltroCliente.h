#pragma once

// The client filter of the windows that list documents or equipment of one
// client (the intake, quote and order searches, the client-equipment picker):
// the label "Cliente" above the client code Text4, the client's name Text8
// beside it (disabled) and "..." (Command3, no tab stop).
//
// Only digits can be typed. F12 and "..." open the client search in its
// lookup mode; a client picked there is written into the code box and looked
// up. When the box is left the name is looked up: any client on file is
// accepted, the placeholder client 1 included (the lists leave its documents
// out themselves); a code that names no client empties the name, shows
// "Registro não localizado!" and keeps the focus in the box; an empty box
// empties the name. Every change of the code, typed, pasted or picked, runs
// the window's `aoMudar` (the list is emptied until it is asked for again).

#include <QObject>
#include <functional>

class CaixaCodigo;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace forms {
class Form;
}

class FiltroCliente : public QObject
{
    Q_OBJECT
public:
    struct Configuracao
    {
        std::function<void()> aoMudar = {}; // every change of the code's text
        bool cadastro = false;              // F11 opens the client registration for a new client
    };

    // Builds the controls as children of `pai` and installs their handlers in
    // `janela`. Build it in the window's build(), like its other controls,
    // and place coluna() in the window's layout.
    FiltroCliente(forms::Form &janela, QWidget *pai, Configuracao configuracao);

    // "Cliente" above the row of code, name and "...".
    QVBoxLayout *coluna() const { return m_coluna; }
    QLineEdit *codigo() const; // Text4
    QLineEdit *nome() const;   // Text8
    QPushButton *botao() const; // Command3, where F5 of a search window goes

    // The client the filter names: a code whose name stands beside it. False
    // while the code or the name is empty (the filter then does not apply).
    bool cliente(int &codigo) const;

private:
    CaixaCodigo *m_caixa = nullptr;
    QVBoxLayout *m_coluna = nullptr;
};
