#pragma once

// The search of a document (an equipment intake, a quote, a service order),
// on the search-window pattern. Its filters are codes matched exactly: the
// document's number "Código" (Text1, digits only, up to 50) and its client
// (FiltroCliente: Text4, Text8, "..."). The search button is "Mostrar"
// (Command1); nothing is searched when the window opens; typing in either
// filter empties the list; "Mostrar" leaves the focus in the list; F5 goes to
// the client's "...".
//
// The query, first rule that applies: a number in "Código" lists that document
// alone; a client with its name shown lists that client's documents; otherwise
// every document. Documents of the placeholder client 1 are never listed, and
// a number beyond every key finds nothing.
//
// A document search states its columns, its minimum rows, its table (the
// header rows that "&Excluir" deletes), the columns its query reads and the
// words of its delete question, whether it prints, and opens its own document
// window.

#include "frame/JanelaPesquisa.h"

class FiltroCliente;
class QLineEdit;
class QPushButton;

class PesquisaDocumento : public JanelaPesquisa
{
    Q_OBJECT
public:
    struct Documento
    {
        // The select list over the document's table joined with `cliente`
        // ("ordem.ncodigo as codordem,ddata,cliente.cfantasia,nconcluida,nvalor").
        QString colunas;
        // The delete question: "Confirma a exclusão " + the search's article, a blank and this + "?".
        QString nomeExclusao = {};
        // The row button "Imprimir" (Command6, after "&Excluir"), enabled with the other row buttons.
        bool imprime = false;
    };

protected:
    // `configuracao` gives the header, columns, minimum rows, table and
    // article; the search's own settings (the "Mostrar" button, no search at
    // opening, focus to the list) are set here.
    PesquisaDocumento(const QString &className, Configuracao configuracao, Documento documento);

    void criaFiltros(QWidget *janela, QBoxLayout *linha) final;
    data::SqlStatement consulta() final;
    QString nomeExclusao() const final { return m_documento.nomeExclusao; }
    QWidget *alvoF5() const final;
    void criaBotoesLinha(QWidget *janela, QBoxLayout *linha) override;
    void habilitaBotoesLinha(bool preenchida) override;
    // "Imprimir": prints the document of the current row (the row may be empty).
    virtual void Command6_Click() {}
    void formLoad() override;
    void formUnload() override;

    QLineEdit *Text1 = nullptr;             // the number filter
    FiltroCliente *filtroCliente = nullptr; // the client filter
    QPushButton *Command6 = nullptr;        // "Imprimir", where the search prints

private:
    Documento m_documento;
    QString m_tabela;
    bool m_carregada = false; // the list exists: a change of a filter empties it
};
