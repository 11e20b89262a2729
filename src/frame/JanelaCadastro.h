#pragma once

// The registration window of the program, written once. Every registration
// window has the same frame: a white header strip, its fields (a label, a box,
// a red "*" where the field is required), on tab pages or not, then "&Gravar"
// at the bottom left and "&Sair" at the bottom right. It loads one record into
// its fields (mostra_dados), saves them back in one place (the required-field
// check, the conversions, the insert or the update) and treats the keys alike
// (Enter as Tab, F5 to "&Gravar", Esc to "&Sair", no apostrophe).
//
// A registration window states only what is its own: its table, how a new
// record gets its key, its fields (box, label, page, length, required, key
// filter, column and conversion at save), its header; and, in the hooks
// below, what its own rules add (a document test, a relabelling, a locked
// record). FrmCadCidades is the whole of it:
//
//     class FrmCadCidades : public JanelaCadastro {
//     public:
//         FrmCadCidades();    // JanelaCadastro("FrmCadCidades", configuracao())
//         bool binclusao = false;
//         int codigo_cidade = 0;
//     protected:
//         bool novoRegistro() const override { return binclusao; }
//         int codigoRegistro() const override { return codigo_cidade; }
//     };
//
//     c.cabecalho = "Cadastro de cidades"; c.tabela = "cidade";
//     c.novaChave = NovaChave::Previa; c.gerador = "codigo_cidade";
//     c.campos = {
//         {.nome = "Text11", .rotulo = "Código", .coluna = "ncodigo", .largura = 90, .somenteLeitura = true},
//         {.nome = "Text1", .rotulo = "Nome", .tamanho = 50, .obrigatorio = true, .coluna = "cnome",
//          .conversao = Conversao::Proper, .largura = 340},
//         {.nome = "Text2", .rotulo = "UF", .tamanho = 2, .obrigatorio = true, .coluna = "cuf",
//          .conversao = Conversao::Maiusculas, .largura = 50}};

#include "CaixaCodigo.h"
#include "Janelas.h"
#include "data/Value.h"
#include "forms/Form.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyle>

class QBoxLayout;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

class JanelaCadastro : public forms::Form
{
    Q_OBJECT
public:
    // How a new record gets its key.
    enum class NovaChave {
        // A placeholder row is inserted as soon as the window opens for a new
        // record (insereProvisorio, "insert ... returning ncodigo"); its key is
        // shown, the save completes it with an update, and every way out
        // without a save deletes it. After a save the next one is inserted.
        Provisoria,
        // The generator's next value is shown as a preview (gerador); nothing is
        // written until "&Gravar" inserts the row, the database giving its key.
        Previa,
        // The one row with the key chaveFixa, only ever read and updated.
        Fixa,
    };

    // What is written into the column at save.
    enum class Conversao {
        ComoDigitado,
        Proper,     // proper_case: the first letter of every word upper case, the others lower case
        Maiusculas, // upper case
        Inteiro,    // the whole number in the box
        Decimal,    // the decimal number in the box (formata_decimal_sql), exact
    };

    enum class Tipo {
        Texto,  // a text box
        Lista,  // a drop-down list with no typing; the column holds the position of the chosen item
        Codigo, // the code box of a record of another table (CaixaCodigo); the column holds the key
    };

    struct Campo
    {
        QString nome = {};          // objectName of the box (of the code box, for a Codigo)
        QString rotulo = {};        // the label to its left; may be empty
        Tipo tipo = Tipo::Texto;
        int pagina = 0;             // the tab page (position in Configuracao::paginas)
        int tamanho = 0;            // maximum length, also the column's width; 0: none
        bool obrigatorio = false;   // tag "*" (verifica_obrigatorios) and the red "*"
        // The filtra_tecla kind as typed (CampoData, CampoDecimal, CampoInteiro); 0: any key.
        int teclas = 0;
        int formato = 0;            // the formata_campo kind when the box is left; 0: none
        QString coluna = {};        // the column it is loaded from and saved to; empty: not stored
        Conversao conversao = Conversao::ComoDigitado;
        int largura = 0;            // width in pixels; 0: across the row
        bool somenteLeitura = false; // not editable and no tab stop (the key, a total)
        bool aoLado = false;        // on the right half of the previous field's row
        bool mudaPagina = false;    // Enter here brings the next page forward, on its first field
        QString inicial = {};       // the text the box gets whenever the window is emptied ("0")
        QString sufixo = {};        // a label right after the box ("%", "dias")
        QString nomeRotulo = {};    // objectName of the label, for a window that changes it ("Label1")
        QString dica = {};          // tooltip
        QStringList itens = {};     // Lista: the items, in their order
        // Codigo: the code box. The field's nome, obrigatorio, tamanho, largura
        // and dica are the code box's, where they are given.
        CaixaCodigo::Configuracao codigo = {};
    };

    struct Configuracao
    {
        QString cabecalho = {};     // the header text
        QString icone = QStringLiteral("accessories-text-editor"); // the header's theme icon
        QStyle::StandardPixmap reserva = QStyle::SP_FileDialogDetailedView; // where the theme has none
        QString tabela = {};        // the record's table; its key column is ncodigo
        NovaChave novaChave = NovaChave::Previa;
        QString gerador = {};       // Previa: the generator previewed ("codigo_cidade"); empty: no preview
        QString insereProvisorio = {}; // Provisoria: "insert into ... returning ncodigo"
        // Provisoria: what the user is told, the window staying open, when the
        // placeholder cannot be deleted because other rows already refer to it
        // (-530). Empty: the error goes through trata_erro and the window closes.
        QString provisorioEmUso = {};
        int chaveFixa = 1;          // Fixa: the row's key
        QString campoChave = QStringLiteral("Text11"); // the field that shows the key; empty: none
        QList<Campo> campos = {};   // in tab order
        QStringList paginas = {};   // the titles of the tab pages; empty: no tabs
        QString nomePaginas = QStringLiteral("SSTab1"); // objectName of the tabs
        QString quadro = {};        // without pages: the title of a frame around the fields; empty: none
        int largura = 0;            // the least width of the fields (of the tabs), in pixels
        bool teclaF5 = true;        // F5 moves the focus to "&Gravar"
        bool bloqueiaApostrofo = true;
        // "&Gravar" first checks the boxes tagged "*"; false: the tags only mark them.
        bool verificaObrigatorios = true;
        // After a new record's save the window prepares the next one; false: it closes.
        bool proximoAposGravar = true;
    };

    // Fills the fields from the record (the key member; the fixed row), in the
    // order of the fields. A record that is not there leaves them as they are.
    void mostra_dados();
    // "&Gravar": the required fields, the conversions, then the insert or the
    // update. Saved, an existing record closes the window and a new one
    // prepares the next; refused, the window stays as it was, with a message.
    void CmdOk_Click();
    // "&Sair" (and Esc): closes the window; a placeholder row goes with it.
    void CmdSair_Click();

    // The key of the record in the window: the one being edited, the
    // placeholder, the fixed row; 0 for a new record not saved yet.
    int chaveDoRegistro() const;

protected:
    JanelaCadastro(const QString &className, Configuracao configuracao);

    // The window's public members, read when it loads and saves.
    virtual bool novoRegistro() const { return false; } // binclusao
    virtual int codigoRegistro() const { return 0; }    // codigo_cidade, codigo_cliente, ...

    // What a window adds. Its own controls after a field's box, in the row of `campo`
    // (they take the tab order right after the box):
    virtual void completaLinha(const QString &campo, QWidget *pai, QBoxLayout *linha)
    {
        Q_UNUSED(campo) Q_UNUSED(pai) Q_UNUSED(linha)
    }
    // Its own controls below the fields, above the line of the buttons (a list, a frame):
    virtual void criaExtras(QWidget *janela, QVBoxLayout *corpo) { Q_UNUSED(janela) Q_UNUSED(corpo) }
    // Its own buttons, after "&Gravar" (last in the tab order):
    virtual void criaBotoes(QWidget *janela, QBoxLayout *linha) { Q_UNUSED(janela) Q_UNUSED(linha) }
    // Its own handlers, once every control exists:
    virtual void montado() {}
    // A new record has its key (the placeholder) or its preview:
    virtual void novoPreparado() {}
    // The end of every loading (a new record, a loaded one, the fixed row):
    virtual void carregado() {}
    // "&Gravar", once the fields' values are ready and before any statement:
    // the window may add columns of its own with their values (`inclusao`: to
    // the insert of a new record; otherwise to the update), or refuse the save
    // by returning false, having told the user why.
    virtual bool preparaGravacao(bool inclusao, QStringList &colunas, QList<data::Value> &valores)
    {
        Q_UNUSED(inclusao) Q_UNUSED(colunas) Q_UNUSED(valores)
        return true;
    }
    // The rows a window saves with its record (its items, its values), written
    // after the record's own insert or update, under its key. The save is one
    // transaction: a data::DbError thrown here undoes the record's statement too.
    virtual void gravaJunto(int chave) { Q_UNUSED(chave) }

    // The controls of the fields, by the field's name (the window must be loaded).
    QLineEdit *caixa(const QString &campo) const;
    QComboBox *lista(const QString &campo) const;
    CaixaCodigo *caixaCodigo(const QString &campo) const;
    QLabel *rotulo(const QString &campo) const;
    QTabWidget *abas() const { return m_abas; }
    // A statement that writes a row refused with -530: a record the row refers
    // to is gone (deleted at another workstation), not a record in use. Says
    // "Registro não localizado!", on the code box that names it where there is one.
    void referenciaAusente();

    void build(QWidget *window) final;
    // A window that overrides these calls them first.
    void formLoad() override;
    bool queryUnload() override;
    void formUnload() override;
    void keyDown(int &keyCode, Qt::KeyboardModifiers shift) override;
    void keyPress(int &keyAscii) override;

    QPushButton *CmdOk = nullptr;
    QPushButton *CmdSair = nullptr;

private:
    QWidget *criaControle(const Campo &campo, QWidget *pai, QHBoxLayout *linha, bool &estica);
    bool carrega();
    void escreve(const Campo &campo, const data::Value &valor);
    bool valoresGravados(QStringList &colunas, QList<data::Value> &valores);
    QWidget *controle(const Campo &campo) const;
    void mostraCampo(const Campo &campo);
    void recusaCampo(const Campo &campo, const QString &texto);
    QWidget *primeiroCampo() const;
    void vaiParaProximaPagina(int indice);

    Configuracao m_cfg;
    int m_chave = 0; // the placeholder's key, or the key of the record just inserted
    QTabWidget *m_abas = nullptr;
    QHash<QString, QLineEdit *> m_caixas;
    QHash<QString, QComboBox *> m_listas;
    QHash<QString, CaixaCodigo *> m_codigos;
    QHash<QString, QLabel *> m_rotulos;
};
