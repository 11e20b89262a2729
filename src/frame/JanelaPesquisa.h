#pragma once

// The search window of the program, written once. Every search window has the
// same frame: a white header strip, its filter boxes with the search button to
// their right, the result grid Grid1 (row 0 the headings, column 0 the key),
// and the row buttons "&Detalhes" and "&Excluir" at the bottom left with
// "&Sair" at the bottom right. A search window states only what is its own:
// its filters, its query, its columns, its minimum number of rows, the
// registration window that "&Detalhes" opens, and the table and article of the
// delete question; optionally a lookup mode with "&Aceitar", which hands the
// key of the current row back through codigo_consulta.

#include "Consulta.h"
#include "Janelas.h"
#include "data/SqlStatement.h"
#include "forms/Form.h"

#include <QList>
#include <QString>
#include <QStyle>
#include <functional>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace forms {
class Grid;
}

class JanelaPesquisa : public forms::Form
{
    Q_OBJECT
public:
    // How a window describes its list's columns to the pattern.
    using Coluna = ColunaLista;

    struct Configuracao
    {
        QString cabecalho;      // the header text
        QList<Coluna> colunas;
        int linhasMinimas = 17; // rows in all, heading row included
        QString tabela;         // "&Excluir" deletes from this table by ncodigo
        QString artigo;         // the article of the delete question ("do cliente")
        // Where a window differs from the common frame:
        QString nomeProcurar = QStringLiteral("Command3");
        QString textoProcurar = QStringLiteral("&Procurar");
        QString nomeDetalhes = QStringLiteral("Command4");
        QString nomeExcluir = QStringLiteral("Command5");
        QString nomeSair = QStringLiteral("Command2");
        QString nomeAceitar = QStringLiteral("Command1");
        QString textoDetalhes = QStringLiteral("&Detalhes");
        bool temDetalhes = true;         // the row button that opens the current row's record
        bool relistaAposDetalhes = true; // the list is read again when that window closes
        bool temExcluir = true;          // the row button "&Excluir"
        bool procuraAoAbrir = true;    // the window opens with its full list
        bool focaGrade = false;        // the search button leaves the focus in the grid
        bool bloqueiaApostrofo = true;
        // A list of one fixed query (a client's machines, the equipment types):
        // no filter row, no search button and no key handling (no F5, no
        // apostrophe filter, Enter only presses a focused button); after
        // "&Detalhes" and a delete the window is centred again before it lists.
        bool listaFixa = false;
        // "&Excluir" asks this (Yes/No, no icon) instead of the shared delete question.
        QString perguntaExclusao = {};
        // The window is also a lookup: it has "&Aceitar" (shown while modoConsulta()) and writes
        // codigo_consulta on every way out, 0 unless a row was accepted.
        bool devolveCodigo = false;
    };

    // The procedures every search window has.
    void configura_grid(); // empties every cell (the rows stay), headings, widths, alignments
    void pesquisa();       // runs the query and fills the grid; a refused query is reported, the grid stays empty
    void procura();        // the search button: pesquisa with the buttons off meanwhile, then atualiza_botoes
    void atualiza_botoes(); // the row buttons follow the current row (a click, a change of the current cell)
    void detalhes();       // opens the registration window for the current row, then searches again
    void exclui();         // asks, deletes the current row's record, searches again
    void aceita();         // lookup mode: hands the current row's key back and closes
    void sai();            // closes

    // Column 0 (the key) and column 1 (the name) of the current row; empty on an empty row.
    QString codigoAtual() const;
    QString nomeAtual() const;
    bool linhaPreenchida() const { return !codigoAtual().isEmpty(); }

protected:
    JanelaPesquisa(const QString &className, Configuracao configuracao);

    // What each window states.
    // Its filter boxes, placed left to right into `linha` (use filtro()); none where it has no search.
    virtual void criaFiltros(QWidget *janela, QBoxLayout *linha) { Q_UNUSED(janela) Q_UNUSED(linha) }
    // The query built from the filters, every typed value bound.
    virtual data::SqlStatement consulta() = 0;
    // Shows the registration window for the record `codigo`, modally.
    virtual void abreCadastro(int codigo) = 0;
    // Lookup mode, read when the window loads: "&Aceitar" is shown and a double click accepts.
    virtual bool modoConsulta() const { return false; }
    // Extra row buttons, placed after "&Excluir", and their enabling by the current row.
    virtual void criaBotoesLinha(QWidget *janela, QBoxLayout *linha) { Q_UNUSED(janela) Q_UNUSED(linha) }
    virtual void habilitaBotoesLinha(bool preenchida) { Q_UNUSED(preenchida) }
    // The name in the delete question: column 1 of the current row.
    virtual QString nomeExclusao() const { return nomeAtual(); }
    // Where F5 moves the focus: the search button; none where the window has no F5.
    virtual QWidget *alvoF5() const;
    // The search button checks the filters first: false (the user has been told) searches nothing.
    virtual bool confereFiltros() { return true; }

    // A row button of the window's bottom bar, as wide as the others, added to `linha`.
    QPushButton *botaoLinha(QWidget *janela, QBoxLayout *linha, const QString &nome, const QString &texto);

    // A filter box with its label above it; `largura` in twips, 0 to share the row.
    QLineEdit *filtro(QWidget *janela, QBoxLayout *linha, const QString &nome, const QString &rotulo,
                      int largura = 0);

    void build(QWidget *window) final;
    // A window that overrides these calls them first.
    void formLoad() override;
    void formUnload() override;
    void keyDown(int &keyCode, Qt::KeyboardModifiers shift) override;
    void keyPress(int &keyAscii) override;

    forms::Grid *Grid1 = nullptr;
    QPushButton *botaoProcurar = nullptr;
    QPushButton *botaoDetalhes = nullptr; // none where the window has no such button
    QPushButton *botaoExcluir = nullptr;
    QPushButton *botaoAceitar = nullptr; // only in a window that is also a lookup
    QPushButton *botaoSair = nullptr;

private:
    // After "&Detalhes" and a delete: the list again (a fixed list centred first).
    void relista();

    Configuracao m_cfg;
    DevolucaoConsulta m_devolucao;
};
