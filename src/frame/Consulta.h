#pragma once

// The lookup hand-back: how a lookup window gives the key the user chose to
// the window that opened it, through the shared codigo_consulta.
//
// In the lookup: accepting a row writes its key and closes; every other way
// out (the exit button, Esc, the close box) writes 0. In the caller, after the
// modal show: a key other than 0 goes into the code box and the box's
// validation runs, which loads the name; 0 changes nothing.

#include <QString>
#include <functional>

class QLineEdit;

namespace forms {
class Form;
}

// The lookup's side. A lookup window keeps one of these and calls abre() when
// it loads, aceita() and sai() from its buttons, and fecha() when it unloads.
class DevolucaoConsulta
{
public:
    // The window has loaded: nothing accepted yet. `zera` also writes 0 at
    // once (the generic lookup does; the other lookups wait until they close).
    void abre(bool zera);
    // Accepts the row whose key is `codigo` (the text of its key column):
    // writes it to codigo_consulta and closes the window. An empty text, or
    // one that is not a key, does nothing and the window stays open.
    bool aceita(forms::Form &janela, const QString &codigo);
    // Leaves without a choice: writes 0 and closes the window.
    void sai(forms::Form &janela);
    // The window is unloading: unless a row was accepted, writes 0.
    void fecha();

private:
    bool m_aceito = false;
};

// The caller's side, after the modal show: when codigo_consulta is not 0,
// writes it into the code box and runs the box's validation; returns whether
// it did.
bool devolve_consulta(QLineEdit *caixa, const std::function<void()> &valida);
