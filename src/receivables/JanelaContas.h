#pragma once

// The list of instalments, written once for the open and the received ones.
// Both windows have the same frame: a white header strip; the filter
// "Mostrar" (Combo1: "Todas", "Por período", "Por cliente", "Por cliente e
// período"), the client code box (Text10, its name Text15 and "..."
// Command5), the period (DTPicker1 "Período" to DTPicker2 "a") and the button
// "Mostrar" (Command1); the list Grid1 (row 0 the headings, column 0 the
// instalment's key); "Qtde. doctos:" (Text2) and "Total:" (Text1) under it;
// the window's row buttons at the bottom left and "&Sair" (Command4) at the
// right.
//
// The list is filled only by "Mostrar" and by the window's own refreshes
// (mostra_dados); choosing a filter, closing a period's calendar and any
// change of the client code empty it. The row buttons are enabled exactly
// while the current row holds an instalment. Enter moves to the next control
// and F5 to "Mostrar".
//
// A list window states what is its own: its view, the column its period and
// order are on, its columns, the amount that "Total:" adds up, its minimum
// number of rows, its client lookup, its row buttons and its double click.

#include "forms/Form.h"
#include "frame/Janelas.h"

#include <QList>
#include <QString>
#include <functional>

class CaixaCodigo;
class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace forms {
class DatePicker;
class Grid;
}

class JanelaContas : public forms::Form
{
    Q_OBJECT
public:
    // A column of the list: its heading, width (twips; 0 hides it), alignment
    // and the view's column it shows, as the search windows' lists have them.
    using Coluna = ColunaLista;

    struct Configuracao
    {
        QString cabecalho;         // the header text
        QString visao;             // the view listed (as "v")
        QString campos = QStringLiteral("v.*"); // what is read of it for the columns
        QString colunaPeriodo;     // the view's column the period filters and the list is ordered on
        QList<Coluna> colunas;
        int linhasMinimas = 15;    // rows in all, heading row included
        // The money column that "Total:" adds up, as the list shows it.
        int colunaTotal = 0;
        // "..." and F12 in the client code: shows the window's client lookup.
        std::function<void()> consultaCliente;
        bool focaListaAoMostrar = false; // after "Mostrar" the focus moves to the list
    };

    // Fills the list with the instalments the current filter names. The client
    // filters without a client say "Informe o cliente!" and leave the list as it
    // was. Does nothing while the window is not open.
    void mostra_dados();
    // Empties the list: every cell empty, the headings, "Total:" zero, "Qtde. doctos:" 0.
    void configura_grid();
    // The row buttons follow the current row.
    void atualiza_botoes();

    // The text of column `coluna` of the current row; empty on an empty row or
    // while the window is not open. The windows opened from a list read their
    // instalment here.
    QString linhaAtual(int coluna) const;
    bool linhaPreenchida() const { return !linhaAtual(0).isEmpty(); }

protected:
    JanelaContas(const QString &className, Configuracao configuracao);

    // The window's row buttons: made with botaoLinha() and connected here.
    virtual void criaBotoesLinha(QWidget *janela) = 0;
    // A double click on a row that holds an instalment.
    virtual void duploClique() = 0;

    // A row button at the bottom left, in the order made; `depoisDeSair` puts
    // it after "&Sair" in the tab order.
    QPushButton *botaoLinha(QWidget *janela, const QString &nome, const QString &texto, bool depoisDeSair = false);

    void build(QWidget *window) final;
    void formLoad() override;
    void formUnload() override;
    void keyDown(int &keyCode, Qt::KeyboardModifiers shift) override;
    void keyPress(int &keyAscii) override;

    forms::Grid *Grid1 = nullptr;

private:
    void Combo1_Click();
    void Command1_Click();
    QHBoxLayout *rotulado(QWidget *janela, const QString &rotulo, QWidget *controle);

    Configuracao m_cfg;
    QComboBox *Combo1 = nullptr;
    CaixaCodigo *m_cliente = nullptr;
    forms::DatePicker *DTPicker1 = nullptr;
    forms::DatePicker *DTPicker2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command4 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QBoxLayout *m_linhaBotoes = nullptr;
    QList<QPushButton *> m_botoes;       // the row buttons before "&Sair" in the tab order
    QList<QPushButton *> m_depoisDeSair; // and after it
};
