#pragma once

// The document window of the program (the service order, the quote, the
// equipment intake), written once: a header and a list of items.
//
// The header frame holds the document's number, its client (code box, refusing
// the placeholder client 1), its payment condition where it has one, its
// observation and what the window adds (a date, a mark). The items frame holds
// the boxes of one item, the toolbar "Confirmar" / "Excluir" / "Cancelar", the
// grid of the stored items and the total of their prices. Below: the window's
// check box, "&Gravar" and "&Cancelar".
//
// The window writes at once. A new document's header row is inserted as the
// window opens, owned by client 1 (a placeholder), and deleted on every way
// out the window's own code did not start (its items go with it: the database
// deletes them with their document). Every item is written as soon as it is
// confirmed: inserted, or, after a double click on it in the grid (update
// mode), updated; "Excluir" deletes the current row's item without asking.
//
// A refused statement is reported through trata_erro and the window stays open.
//
// A document window states what is its own: its tables, its placeholder
// insert, the columns its header loads from, its item boxes with their columns
// and grid columns, its grid, its tab order; and, in the hooks below, its own
// header controls and its own rule for an item.

#include "frame/CaixaCodigo.h"
#include "frame/JanelaPesquisa.h"
#include "frame/Janelas.h"
#include "data/Decimal.h"
#include "data/Value.h"
#include "forms/Form.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <functional>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace forms {
class Grid;
}

class JanelaDocumento : public forms::Form
{
    Q_OBJECT
public:
    // One box of an item.
    struct CampoItem
    {
        enum class Tipo {
            Texto,      // typed text
            Preco,      // money: digits and "," typed, currency text when left, all selected when entered
            Referencia, // a record of another table: a hidden key box, its description, a "..." lookup
        };
        QString nome = {};        // the box; for a Referencia the hidden key box ("Text5")
        QString rotulo = {};      // the label at its left
        Tipo tipo = Tipo::Texto;
        QString coluna = {};      // the item table's column it is written to
        int colunaGrade = -1;     // the grid column a double click copies into it; -1: none
        int tamanho = 0;          // Texto: maximum length (the column's width); 0: none
        bool obrigatorio = true;  // tag "*" (a Referencia: its key and its description) and the red "*"
        int largura = 0;          // width in pixels; 0: across the frame
        // Referencia:
        QString nomeDescricao = {};     // the description box ("Text2"): read-only, no tab stop
        QString nomeBotao = {};         // the lookup button "..." ("Command4")
        QString consultaDescricao = {}; // one "?", the key; its first column is the description
        // The lookup: true when it was shown, its choice then in codigo_consulta (0: none).
        std::function<bool(JanelaDocumento &)> consulta = {};
        QString focoDepois = {};        // where the focus goes once the key names its record
    };

    // A control of the header and the column of the header row it is loaded from.
    struct ColunaCabecalho
    {
        QString controle; // a text box, a code box, a check box (1: ticked) or a date picker
        QString coluna;
    };

    struct Configuracao
    {
        QString cabecalho = {};   // the header strip's text
        QString icone = QStringLiteral("document-properties");
        QStyle::StandardPixmap reserva = QStyle::SP_FileIcon;

        // The header row, in `tabela` (key ncodigo).
        QString tabela = {};
        // The placeholder: "insert ... returning ncodigo", owned by client 1; its
        // two "?" take today's date and the time of day, in that order.
        QString insereProvisorio = {};
        QList<ColunaCabecalho> colunas = {}; // what mostra_dados loads, in this order
        bool temCondicao = true;             // the payment-condition code box (Text10, Text11, Command8)
        QString nomeObs = QStringLiteral("Text3");
        QString rotuloObs = QStringLiteral("Obs");
        int tamanhoObs = 0;                  // the observation column's width; 0: none

        // The items, in `tabelaItens` (key ncodigo), each naming its document in `colunaDocumento`.
        QString tabelaItens = {};
        QString colunaDocumento = {};
        QList<CampoItem> campos = {};        // the item boxes, top to bottom
        QString confirmaComEnter = {};       // the item box in which Enter confirms the item
        QString focoItem = {};               // where the focus goes when the item boxes are emptied
        QString focoEscolha = {};            // where the focus ends after a double click on an item
        // The items' query: one "?", the document's key; its columns fill the grid.
        QString consultaItens = {};
        QList<JanelaPesquisa::Coluna> colunasGrade = {}; // column 0: the item key
        int linhasMinimas = 11;              // rows in all, heading row included
        QString colunaTotal = {};            // the query's column summed into the total; empty: no total
        // Beyond the minimum rows the grid scrolls so that its last row is the top one in view.
        bool rolaAteOUltimo = false;

        QString rotuloMarca = {};            // the check box Check1 below the frames; empty: none
        QString nomeCancelar = QStringLiteral("Command7"); // the objectName of "&Cancelar"
        QStringList ordemTab = {};           // the tab order, by objectName
    };

    // Item mode: true, the next confirmation inserts an item; false, it
    // updates the item picked by a double click. Only the window sets it.
    bool bInclusaoItem = true;

    // Enter (13) becomes 0 and the focus moves on, as Tab moves it; other keys pass.
    void pulaCampo(int &KeyAscii);

    // The procedures of every document window.
    void configura_grid(); // empties the grid (the rows stay), headings, widths; price and total to zero
    void carrega_itens();  // fills the grid and the total from the stored items; insert mode
    void mostra_dados();   // loads the document named by the window's key member
    void grava_item();     // confirms the item boxes
    void limpa_item();     // empties the item boxes
    // The toolbar: 1 "Confirmar", 2 "Excluir", 3 "Cancelar".
    void Toolbar1_ButtonClick(int index);
    // "&Cancelar" (and Esc): closes; a new document's header goes with it.
    void Command7_Click();

    // The key of the document in the window (the placeholder's, or the one loaded); 0: none.
    int chaveDocumento() const { return m_chave; }

    // The usual lookups of an item: the machines of the header's client (a
    // client must be chosen first: "Informe o cliente!"), and the technicians.
    static bool consultaMaquinasDoCliente(JanelaDocumento &janela);
    static bool consultaTecnicos(JanelaDocumento &janela);
    // The item's machine of the header's client: the hidden key Text5 (column
    // nequipamento_cliente), its text Text2 ("type - identification") and
    // "..." Command4 through consultaMaquinasDoCliente.
    static CampoItem campoMaquina(int colunaGrade, const QString &focoDepois);
    // The service done on the machine, Text6 (column cservico), and its price,
    // Text7 (nvalor), of an order's and a quote's items: a quote's item
    // becomes an order's item as it stands.
    static CampoItem campoServico(int colunaGrade);
    static CampoItem campoPreco(int colunaGrade);

protected:
    JanelaDocumento(const QString &className, Configuracao configuracao);

    // The window's public members, read when it loads.
    virtual bool novoDocumento() const = 0;   // binclusao
    virtual int codigoDocumento() const = 0;  // nCodigoordem, nCodigoOrcamento, ...

    // The window's own header controls, in rows of `grade` from `linha` on
    // (column 0 the label, column 1 the control); they are built before the item boxes.
    virtual void completaCabecalho(QWidget *pai, QGridLayout *grade, int linha)
    {
        Q_UNUSED(pai) Q_UNUSED(grade) Q_UNUSED(linha)
    }
    // The check before an item is written; false when refused (the user told why).
    // By default the required fields (verifica_obrigatorios), then a price box
    // that must read as an amount ("Informe o valor do serviço!").
    virtual bool confereItem();

    // The opening: when the window loads, and again for the next new document.
    void carrega();
    // The price box read as money, rounded to cents; false when it holds no amount.
    bool lePreco(data::Decimal &preco) const;

    // "Informe o valor do serviço!"
    static void avisaValorDoServico();

    // The check before the header is saved: the client (its code and its
    // name), at least one stored item (the grid's first row) and, in a window
    // with a payment condition, a code that names a condition. Otherwise
    // "Verique se os campos foram preenchidos corretamente!" and false.
    bool confereGravacao();
    // The observation as typed.
    QString observacao() const;

    CaixaCodigo *cliente() const { return m_cliente; }
    CaixaCodigo *condicao() const { return m_condicao; }
    // A text box of the window by its name: the header's number and total, an item box.
    QLineEdit *caixa(const QString &nome) const;

    void build(QWidget *window) final;
    // A window that overrides these calls them first.
    void formLoad() override;
    bool queryUnload() override;
    void formUnload() override;
    void keyPress(int &keyAscii) override;

    QPushButton *Command5 = nullptr; // "&Gravar"
    QPushButton *Command7 = nullptr; // "&Cancelar" (named as the window's configuration says)

private:
    void montaCabecalho(QWidget *janela, QGridLayout *grade);
    void montaItens(QWidget *janela, QGridLayout *grade);
    void montaReferencia(QWidget *pai, QGridLayout *grade, int linha, int indice);
    void referenciaMudou(const CampoItem &campo);
    void consultaReferencia(const CampoItem &campo);
    void modoInclusao();
    bool itemDaLinha(int &item) const;
    void escolheItem();
    void excluiItem();
    void escreveTotal(data::Decimal total);
    data::Value valorGravado(const CampoItem &campo) const;
    const CampoItem *campoPreco() const;

    Configuracao m_cfg;
    int m_chave = 0;         // the document's key
    int m_itemEscolhido = 0; // update mode: the key of the item the next confirmation updates
    CaixaCodigo *m_cliente = nullptr;
    CaixaCodigo *m_condicao = nullptr;
    QPlainTextEdit *m_obs = nullptr;
    QLineEdit *m_total = nullptr;
    forms::Grid *m_grade = nullptr;
    QToolBar *m_barra = nullptr;
    QHash<QString, QLineEdit *> m_caixas;
};
