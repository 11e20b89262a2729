#pragma once

// The code box of a record of another table (a client's city, an order's
// client or payment condition): the code the user types, the name of the
// record it names beside it, the "..." button and F12 for the lookup, F11 for
// the registration window of a new record. It lives in any window of the
// program (a forms::Form), which places its row and reads its code.
//
// The name is read by one bound query. What a code that names nothing does is
// the window's choice, one of the three rules below. A code names a record
// only when it is digits alone within a key's range (le_codigo); any other
// text, pasted or loaded, names none.

#include <QObject>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace data {
class Recordset;
}

namespace forms {
class Form;
}

class CaixaCodigo : public QObject
{
    Q_OBJECT
public:
    enum class Regra {
        // Looked up when the box is left: a code that names nothing empties the
        // name, with no message, and the focus moves on (the client's city).
        EsvaziaNome,
        // Looked up at every change of the text (typed, loaded or picked); a code
        // that names nothing empties the name (the establishment's city).
        NomeAcompanhaTexto,
        // Looked up when the box is left: a code that names nothing empties the
        // name, shows "Registro não localizado!" and keeps the focus in the box
        // with its text selected (a technician's city, an order's client).
        RegistroNaoLocalizado,
    };

    struct Configuracao
    {
        QString nomeCodigo = {};   // the code box ("Text3")
        QString nomeNome = {};     // the name box beside it ("Textcidade"): read-only, no tab stop
        QString nomeBotao = {};    // the lookup button "..." ("Command1"): no tab stop
        QString consultaNome = {}; // one "?", the code; its first column is the name
        // After every look-up: the row the name query read (its further columns
        // fill the window's other boxes), or nullptr when the code named nothing.
        std::function<void(const data::Recordset *registro)> outrosCampos = {};
        // F12 and "...": shows the lookup, which hands its choice back through codigo_consulta.
        std::function<void()> consulta = {};
        // F11: shows the registration window for a new record.
        std::function<void()> cadastro = {};
        Regra regra = Regra::EsvaziaNome;
        // Only digits can be typed (filtra_tecla kind 3), and a text that is no
        // number is emptied when the box is left (formata_campo kind 3).
        bool somenteDigitos = true;
        bool obrigatorio = false; // tag "*" on the code and the name, and the red "*" after the name
        int tamanho = 0;          // the code box's maximum length; 0: none
        int tamanhoNome = 0;      // the name box's maximum length; 0: none
        int largura = 90;         // the code box's width in pixels
        QString dica = {};        // tooltip of the code box and the button
    };

    // Builds the boxes and the button as children of `pai` and installs their
    // handlers in `janela`. Build it in the window's build(), like its other controls.
    CaixaCodigo(forms::Form &janela, QWidget *pai, Configuracao configuracao);

    QLineEdit *codigo() const { return m_codigo; }
    QLineEdit *nome() const { return m_nome; }
    QPushButton *botao() const { return m_botao; }
    // The row: code, name (stretching), the red "*" when required, "...".
    QHBoxLayout *linha() const { return m_linha; }

    // The key of the record the box names, by the rule above; false when it names none.
    bool chave(int &codigo) const;

    // Looks the name up for the code in the box now (the validation that runs
    // when the box is left; a window runs it after loading a code). Returns
    // false where the rule refuses the code (RegistroNaoLocalizado).
    bool valida();
    // Looks the name up again and shows it, with no message: false when the code names nothing.
    bool atualizaNome();
    // Writes a code into the box and looks its name up (loading a record).
    void defineCodigo(const QString &texto);
    // F12 and "...": the lookup; a code chosen there is written into the box and looked up.
    void consulta();
    // F11: the registration window for a new record; nothing comes back from it.
    void cadastra();

    // The usual lookups: the generic lookup of this kind ("Cidades", "Condições", "Tecnicos").
    static std::function<void()> consultaGenerica(const QString &tipo);

private:
    enum class Busca { Achou, NaoAchou, Falhou };
    Busca buscaNome(QString &nome);
    void mostraNome(const QString &nome);
    void acompanhaTexto();

    forms::Form &m_janela;
    Configuracao m_cfg;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_nome = nullptr;
    QPushButton *m_botao = nullptr;
    QHBoxLayout *m_linha = nullptr;
};
