/*
 * Lays out the order's total as a grid of due dates and amounts and stores the rows as the order's
 * instalments. formLoad has monta_parcelas fill the grid; from then on the grid's text is the plan
 * itself, and CmdOk_Click reads the rows back from it. An accepted edit recomputes the total box
 * through mostraTotal. The order window is read at load and again at saving, so its boxes must
 * still hold the same order by then. A row belongs to the plan while its label in column 0 is
 * filled, a rule shared by the count and the saving loop.
 */
#include "FrmFechamentoVendaPrazo.h"

#include "Parcelamento.h"
#include "Recebimentos.h"
#include "forms/CellEditor.h"
#include "forms/Grid.h"
#include "forms/MessageBox.h"
#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "workflow/FrmOrdem.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace forms;

namespace {

constexpr int LinhasMinimas = 8; // the heading row and seven rows
constexpr int ColunaVencimento = 1;
constexpr int ColunaValor = 2;
// Widths in twips, one per column. The length of this list also sets the number of grid columns,
// so a new column needs an entry here and a title in configura_grid.
const QList<int> Larguras = {1500, 1500, 3000};

FrmOrdem &ordem() { return instance<FrmOrdem>(); }

// Reads the box at the moment of the call and keeps no copy, so a later call sees whatever the
// order window shows by then.
QString textoDaOrdem(const char *nome)
{
    return ordem().control<QLineEdit>(QString::fromLatin1(nome))->text();
}

// The kind of field of a column of the grid: dates in column 1, money in column 2.
int tipoDaColuna(int coluna)
{
    return coluna == ColunaVencimento ? CampoData : CampoDecimal;
}

// A summary box is written by the form alone: it is read-only and takes no focus, so Tab passes
// over it.
QLineEdit *resumo(QWidget *pai, const char *nome)
{
    auto *box = new QLineEdit(pai);
    box->setObjectName(QString::fromLatin1(nome));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(twips(2000));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

} // namespace

FrmFechamentoVendaPrazo::FrmFechamentoVendaPrazo() : Form(QStringLiteral("FrmFechamentoVendaPrazo")) {}

void FrmFechamentoVendaPrazo::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, QStringLiteral("Fechamento da Ordem"), QStringLiteral("x-office-calendar"),
                               QStyle::SP_FileDialogDetailedView);

    auto *botoes = new QHBoxLayout;
    CmdOk = new QPushButton(QStringLiteral("&Gravar"), window);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdSair = new QPushButton(QStringLiteral("&Sair"), window);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    for (QPushButton *b : {CmdOk, CmdSair}) {
        b->setMinimumWidth(twips(1400));
        botoes->addWidget(b);
    }
    botoes->addStretch(1);

    Grid1 = new Grid(window);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setCols(int(Larguras.size()));
    Grid1->setRows(LinhasMinimas);
    configura_grid();
    int largura = 0;
    for (int l : Larguras)
        largura += twips(l);
    // The grid is sized to show its columns and minimum rows without scrolling. Row 0 is the
    // horizontal header, so eight rows need the header's height plus seven sections; room for the
    // vertical scroll bar is kept for longer plans.
    Grid1->setFixedSize(largura + 2 * Grid1->frameWidth() + Grid1->verticalScrollBar()->sizeHint().width(),
                        Grid1->horizontalHeader()->sizeHint().height()
                            + (LinhasMinimas - 1) * Grid1->verticalHeader()->defaultSectionSize()
                            + 2 * Grid1->frameWidth());
    // Esc while a cell is being edited is "&Sair", as anywhere else in the window.
    Text1 = new CellEditor(*this, Grid1, QStringLiteral("Text1"));
    // The column is looked up at each key, not when the editor is built, because the one editor
    // serves both the date and the amount column.
    onKeyPress(Text1->edit(), [this](int &k) { filtra_tecla(Text1->edit(), tipoDaColuna(Grid1->col()), k); });
    // A date that is no date leaves the cell as it was; a value that is no amount is zero.
    Text1->setAcceptedText([this](const QString &) -> std::optional<QString> {
        // formata_campo rewrites the editor's text in place, so the text has to be read after it
        // and not taken from the argument.
        formata_campo(Text1->edit(), tipoDaColuna(Grid1->col()));
        const QString texto = Text1->edit()->text();
        if (texto.isEmpty())
            return std::nullopt;
        return texto;
    });
    connect(Text1, &CellEditor::committed, this, &FrmFechamentoVendaPrazo::mostraTotal);
    connect(Grid1, &Grid::doubleClicked, this, &FrmFechamentoVendaPrazo::editaCelula);

    auto *quadro = new QGroupBox(QStringLiteral("Resumo"), window);
    quadro->setObjectName(QStringLiteral("Frame1"));
    auto *campos = new QGridLayout(quadro);
    campos->setHorizontalSpacing(8);
    campos->setVerticalSpacing(6);
    Text4 = resumo(quadro, "Text4");
    Text8 = resumo(quadro, "Text8");
    Text6 = resumo(quadro, "Text6");
    destaca(Text6);
    const QList<QPair<QString, QLineEdit *>> linhas = {
        {QStringLiteral("Qtde. parcelas"), Text4},
        {QStringLiteral("Valor original"), Text8},
        {QStringLiteral("Total"), Text6},
    };
    for (int i = 0; i < linhas.size(); ++i) {
        auto *label = new QLabel(linhas[i].first, quadro);
        label->setBuddy(linhas[i].second);
        campos->addWidget(label, i, 0);
        campos->addWidget(linhas[i].second, i, 1);
    }
    campos->setRowStretch(int(linhas.size()), 1);

    auto *meio = new QHBoxLayout;
    meio->setSpacing(10);
    meio->addWidget(Grid1, 0, Qt::AlignTop);
    meio->addWidget(quadro, 0, Qt::AlignTop);
    corpo->addLayout(botoes);
    corpo->addLayout(meio);

    QWidget::setTabOrder(CmdOk, CmdSair);
    QWidget::setTabOrder(CmdSair, Text1->edit());
    QWidget::setTabOrder(Text1->edit(), Grid1);

    setKeyPreview(true);
    setCancelButton(CmdSair);
    connect(CmdOk, &QPushButton::clicked, this, &FrmFechamentoVendaPrazo::CmdOk_Click);
    connect(CmdSair, &QPushButton::clicked, this, &FrmFechamentoVendaPrazo::CmdSair_Click);
}

void FrmFechamentoVendaPrazo::configura_grid()
{
    Grid1->clear();
    const QStringList titulos = {QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Valor")};
    for (int c = 0; c < titulos.size(); ++c) {
        Grid1->setTextMatrix(0, c, titulos[c]);
        Grid1->setColWidth(c, Larguras[c]);
        Grid1->setColAlignment(c, Qt::AlignCenter);
    }
    // build calls this before the summary boxes exist, so Text4 is still null the first time;
    // formLoad calls it again once they do.
    if (Text4)
        Text4->setText(QStringLiteral("0"));
}

void FrmFechamentoVendaPrazo::formLoad()
{
    centraliza_form(window());
    configura_grid();
    Text4->setText(QStringLiteral("0"));
    const QString total = textoDaOrdem("Text9");
    // The fourth box of the plan's input is today's date, passed as text in the regional short
    // form. The total also goes in as the text shown in the order window.
    monta_parcelas(textoDaOrdem("Text11"), total, regional::shortDate(QDate::currentDate()), Grid1);
    data::Decimal original;
    regional::readsAsCurrency(total, &original);
    Text8->setText(regional::currency(original));
    // The sum and the count can only be taken once the plan is in the grid. Text8 keeps the
    // order's own total, while Text6 follows the rows, so a difference made by editing is visible.
    mostraTotal();
    Text4->setText(QString::number(parcelas()));
    // A plan of three instalments may leave the grid shorter than its fixed height, so it is
    // padded back to eight rows. The padding has no labels and therefore counts neither as
    // instalments nor as editable cells. A longer plan keeps its rows.
    if (Grid1->rows() < LinhasMinimas)
        Grid1->setRows(LinhasMinimas);
    Grid1->setRow(1);
    Grid1->setCol(ColunaVencimento);
    CmdOk->setFocus(Qt::OtherFocusReason);
}

// The widgets are children of the window, while this object can outlive it. Text4 in particular
// must be null again before another build, because configura_grid tests it to know whether the
// summary exists.
void FrmFechamentoVendaPrazo::formUnload()
{
    CmdOk = nullptr;
    CmdSair = nullptr;
    Text1 = nullptr;
    Grid1 = nullptr;
    Text4 = nullptr;
    Text8 = nullptr;
    Text6 = nullptr;
}

int FrmFechamentoVendaPrazo::parcelas() const
{
    int n = 0;
    // With labels in rows 1 to 3, n stops at 3 because row 4 is empty. The bound on rows() ends
    // the count when the plan fills the grid to its last row.
    while (n + 1 < Grid1->rows() && !Grid1->textMatrix(n + 1, 0).isEmpty())
        ++n;
    return n;
}

void FrmFechamentoVendaPrazo::mostraTotal()
{
    // Sums the amounts as they stand in the grid, so it must run after a change has been written
    // to the cell; the editor's committed signal calls it then.
    Text6->setText(regional::currency(soma_coluna_grid(Grid1, ColunaValor)));
}

// Labels and empty rows are not edited.
void FrmFechamentoVendaPrazo::editaCelula()
{
    if (Grid1->row() < 1 || Grid1->col() == 0 || Grid1->textMatrix(Grid1->row(), Grid1->col()).isEmpty())
        return;
    Text1->open();
}

void FrmFechamentoVendaPrazo::keyPress(int &keyAscii)
{
    // Enter opens the current cell only while the grid itself has the focus. The key is set to
    // zero first so that it is not handled a second time, for instance by the editor just opened.
    if (keyAscii == key::Return && QApplication::focusWidget() == Grid1) {
        keyAscii = 0;
        editaCelula();
    }
}

void FrmFechamentoVendaPrazo::CmdOk_Click()
{
    if (msg::box(QStringLiteral("Confirma o fechamento desta ordem?"), msg::Buttons::YesNo, msg::Icon::None,
                 QString::fromUtf8(TituloAplicacao))
        != msg::Answer::Yes)
        return;
    int chave = 0, cliente = 0, condicao = 0;
    data::Decimal total;
    const QString textoTotal = textoDaOrdem("Text9");
    // The keys and the total are read before the transaction starts. The tests stop at the first
    // text that cannot be read, and nothing has been written by then.
    if (!le_codigo(textoDaOrdem("Text1"), chave) || !le_codigo(textoDaOrdem("Text4"), cliente)
        || !le_codigo(textoDaOrdem("Text10"), condicao) || !regional::readsAsCurrency(textoTotal, &total)) {
        trata_erro(TextoNaoNumerico(textoTotal));
        return;
    }
    const QString obs = ordem().control<QPlainTextEdit>(QStringLiteral("Text3"))->toPlainText();
    // The count was fixed at load and stays valid, since editing changes cells but adds or removes
    // no row. It becomes the second half of each label.
    const int n = Text4->text().toInt();
    try {
        // The order and its instalments stand or fall together.
        data::Transaction transacao(conexao);
        // The number of updated rows tells whether the order still exists; the instalments are
        // only inserted when it does.
        const qint64 gravados = conexao.execute(
            data::SqlStatement("update ordem set ncliente = ?, ncondicao = ?, nvalor = ?, cobs = ? where ncodigo = ?",
                               {cliente, condicao, total, obs, chave}));
        if (gravados == 0) {
            // Deleted at another workstation meanwhile: there is nothing to close.
            registro_nao_localizado(nullptr);
            return;
        }
        // Stops at the first row without a label, as parcelas() does, so the padding rows write
        // nothing.
        for (int linha = 1; linha < Grid1->rows() && !Grid1->textMatrix(linha, 0).isEmpty(); ++linha) {
            data::Decimal valor;
            regional::readsAsCurrency(Grid1->textMatrix(linha, ColunaValor), &valor);
            QDate vencimento;
            regional::readsAsDate(Grid1->textMatrix(linha, ColunaVencimento), &vencimento);
            // The stored label is built from the row and the count and not copied from the grid:
            // row 2 of a plan of three becomes "2/3". The amount is rounded to cents, and npago 0
            // marks the instalment as pending.
            conexao.execute(data::SqlStatement(
                "insert into conta_receber (nordem, cparcela, nvalor_parcela, npago, dvencimento, nreservado) "
                "values (?, ?, ?, 0, ?, 0)",
                {chave, QStringLiteral("%1/%2").arg(linha).arg(n), valor.rounded(2), vencimento}));
        }
        transacao.commit();
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    // Reached only after the commit. A refusal, an unreadable number or a database error returns
    // earlier and leaves the window open with the edited plan.
    close();
}

void FrmFechamentoVendaPrazo::CmdSair_Click()
{
    close();
}
