/*
 * Runs a filtered list of instalments for the windows derived from it; the configuration supplies
 * the view, fields, columns and headings, and the derived class supplies the row buttons and the
 * double click. A change of filter only empties the list, so that it does not show rows of another
 * filter; mostra_dados builds and runs the query when asked. The row buttons follow the current
 * row and are enabled only when it is filled. Methods that other windows may call test isLoaded()
 * first, because the widgets exist only while the window does.
 */
#include "JanelaContas.h"

#include "Parcelamento.h"
#include "Recebimentos.h"
#include "forms/DatePicker.h"
#include "forms/Grid.h"
#include "forms/MessageBox.h"
#include "frame/CaixaCodigo.h"
#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "registrations/FrmCadCliente.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace forms;

namespace {

// The values are the positions of the entries in Combo1 and are compared with its currentIndex, so
// both must keep the same order.
enum Filtro { Todas, PorPeriodo, PorCliente, PorClienteEPeriodo };

} // namespace

JanelaContas::JanelaContas(const QString &className, Configuracao configuracao)
    : Form(className), m_cfg(std::move(configuracao))
{
}

// The layout comes back without a parent, and the caller has to add it to another one. The buddy
// lets a mnemonic in the label reach the control.
QHBoxLayout *JanelaContas::rotulado(QWidget *janela, const QString &rotulo, QWidget *controle)
{
    auto *linha = new QHBoxLayout;
    linha->setSpacing(6);
    auto *label = new QLabel(rotulo, janela);
    label->setBuddy(controle);
    linha->addWidget(label);
    linha->addWidget(controle);
    return linha;
}

// Meant to be called from criaBotoesLinha, since m_linhaBotoes is set just before that call. The
// button joins the same visible row either way; depoisDeSair only moves it behind "&Sair" in the
// tab order. Both lists are enabled and disabled alike.
QPushButton *JanelaContas::botaoLinha(QWidget *janela, const QString &nome, const QString &texto, bool depoisDeSair)
{
    auto *b = new QPushButton(texto, janela);
    b->setObjectName(nome);
    b->setMinimumWidth(twips(1400));
    m_linhaBotoes->addWidget(b);
    (depoisDeSair ? m_depoisDeSair : m_botoes) << b;
    return b;
}

void JanelaContas::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, m_cfg.cabecalho, QStringLiteral("x-office-spreadsheet"),
                               QStyle::SP_FileDialogDetailedView, 8);

    // The filters: what to show and for which client, then the period and "Mostrar".
    Combo1 = new QComboBox(window);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Todas"), QStringLiteral("Por período"), QStringLiteral("Por cliente"),
                      QStringLiteral("Por cliente e período")});
    Combo1->setMinimumWidth(twips(2400));

    // Starts from the client box that the client registration defines and changes what differs
    // here, before the box is built from it.
    CaixaCodigo::Configuracao cliente = FrmCadCliente::caixaCodigo(
        QStringLiteral("Text10"), QStringLiteral("Text15"), QStringLiteral("Command5"),
        CaixaCodigo::Regra::RegistroNaoLocalizado);
    // Here the reserved client 1 names a client too: its instalments are listed like any other's.
    cliente.consultaNome = QStringLiteral("select cfantasia from cliente where ncodigo = ? and ncodigo > 0");
    cliente.consulta = m_cfg.consultaCliente;
    cliente.cadastro = {};
    cliente.tamanho = 50;
    cliente.largura = 80;
    cliente.dica = QStringLiteral("Código do cliente: F12 consulta os clientes");
    m_cliente = new CaixaCodigo(*this, window, cliente);
    define_tag(m_cliente->codigo(), QStringLiteral("*"));
    // The name only shows the client found for the code, so it can be neither typed in nor reached
    // with Tab.
    m_cliente->nome()->setEnabled(false);
    m_cliente->nome()->setFocusPolicy(Qt::NoFocus);
    m_cliente->nome()->setMinimumWidth(twips(4000));

    auto *filtros = new QHBoxLayout;
    filtros->setSpacing(16);
    filtros->addLayout(rotulado(window, QStringLiteral("Mostrar"), Combo1));
    auto *linhaCliente = new QHBoxLayout;
    linhaCliente->setSpacing(6);
    auto *rotuloCliente = new QLabel(QStringLiteral("Cliente"), window);
    rotuloCliente->setBuddy(m_cliente->codigo());
    linhaCliente->addWidget(rotuloCliente);
    linhaCliente->addLayout(m_cliente->linha(), 1);
    filtros->addLayout(linhaCliente, 1);
    corpo->addLayout(filtros);

    DTPicker1 = new DatePicker(window);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker2 = new DatePicker(window);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    Command1 = new QPushButton(QStringLiteral("Mostrar"), window);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setMinimumWidth(twips(1400));
    auto *periodo = new QHBoxLayout;
    periodo->setSpacing(6);
    periodo->addLayout(rotulado(window, QStringLiteral("Período"), DTPicker1));
    periodo->addSpacing(4);
    periodo->addLayout(rotulado(window, QStringLiteral("a"), DTPicker2));
    periodo->addStretch(1);
    periodo->addWidget(Command1);
    corpo->addLayout(periodo);

    Grid1 = cria_lista(window, m_cfg.colunas, m_cfg.linhasMinimas);
    corpo->addWidget(Grid1);

    // The count and the total, under the list at its right.
    Text2 = new QLineEdit(window);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Disabled, while the total beside it is only read-only and accepts a click, so the total's
    // text can be selected and copied.
    Text2->setEnabled(false);
    Text2->setFocusPolicy(Qt::NoFocus);
    Text2->setFixedWidth(twips(900));
    Text2->setAlignment(Qt::AlignRight);
    Text1 = new QLineEdit(window);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::ClickFocus);
    Text1->setFixedWidth(twips(2000));
    Text1->setAlignment(Qt::AlignRight);
    destaca(Text1);
    auto *resumo = new QHBoxLayout;
    resumo->setSpacing(6);
    resumo->addStretch(1);
    resumo->addLayout(rotulado(window, QStringLiteral("Qtde. doctos:"), Text2));
    resumo->addSpacing(12);
    resumo->addLayout(rotulado(window, QStringLiteral("Total:"), Text1));
    corpo->addLayout(resumo);

    auto *linha = new QFrame(window);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    corpo->addWidget(linha);

    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(8);
    // The row and the two lists must be ready before criaBotoesLinha, because botaoLinha adds to
    // them. The stretch and "&Sair" come after it, which pushes "&Sair" to the right end.
    m_linhaBotoes = botoes;
    m_botoes.clear();
    m_depoisDeSair.clear();
    criaBotoesLinha(window);
    botoes->addStretch(1);
    Command4 = new QPushButton(QStringLiteral("&Sair"), window);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setMinimumWidth(twips(1400));
    botoes->addWidget(Command4);
    corpo->addLayout(botoes);

    // Tab order: the filter, the client code, the period, "Mostrar", the list, the row buttons, "&Sair".
    QList<QWidget *> ordem = {Combo1, m_cliente->codigo(), DTPicker1, DTPicker2, Command1, Grid1};
    for (QPushButton *b : m_botoes)
        ordem << b;
    ordem << Command4;
    for (QPushButton *b : m_depoisDeSair)
        ordem << b;
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    setKeyPreview(true);
    setCancelButton(Command4);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex; that is
    // why formLoad calls Combo1_Click itself.
    connect(Combo1, &QComboBox::activated, this, &JanelaContas::Combo1_Click);
    // Typing, clearing or looking up a code empties the list, so rows of one client never stand
    // under the code of another.
    connect(m_cliente->codigo(), &QLineEdit::textChanged, this, [this] {
        configura_grid();
        atualiza_botoes();
    });
    for (DatePicker *p : {DTPicker1, DTPicker2})
        connect(p, &DatePicker::closeUp, this, [this] {
            configura_grid();
            atualiza_botoes();
        });
    connect(Command1, &QPushButton::clicked, this, &JanelaContas::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, [this] { close(); });
    // The two signals overlap on purpose: one covers moves with the keyboard, the other a click on
    // the cell that is already current.
    connect(Grid1, &Grid::clicked, this, &JanelaContas::atualiza_botoes);
    connect(Grid1, &Grid::currentCellChanged, this, &JanelaContas::atualiza_botoes);
    connect(Grid1, &Grid::doubleClicked, this, [this] {
        // A double click on a blank padding row is ignored, so duploClique can count on a filled
        // row.
        if (linhaPreenchida())
            duploClique();
    });
}

void JanelaContas::formLoad()
{
    centraliza_form(window());
    configura_grid();
    atualiza_botoes();
    // The window opens on the period filter with today as both ends. The list stays empty until
    // "Mostrar" is pressed, as nothing here runs the query.
    DTPicker1->setValue(QDate::currentDate());
    DTPicker2->setValue(QDate::currentDate());
    Combo1->setCurrentIndex(PorPeriodo);
    Combo1_Click();
}

void JanelaContas::formUnload()
{
    // The object can outlive its window, so no pointer to a widget is kept. The button lists are
    // emptied too, since atualiza_botoes walks through them.
    Grid1 = nullptr;
    Combo1 = nullptr;
    m_cliente = nullptr;
    DTPicker1 = DTPicker2 = nullptr;
    Command1 = Command4 = nullptr;
    Text1 = Text2 = nullptr;
    m_linhaBotoes = nullptr;
    m_botoes.clear();
    m_depoisDeSair.clear();
}

// Choosing a filter empties the list and the client boxes.
void JanelaContas::Combo1_Click()
{
    // Called directly although clearing the code also leads here: a code box that is already empty
    // sends no textChanged, and the list would then keep its rows.
    configura_grid();
    m_cliente->codigo()->clear();
    m_cliente->nome()->clear();
    atualiza_botoes();
}

void JanelaContas::configura_grid()
{
    if (!isLoaded())
        return;
    Grid1->beginUpdate();
    // Goes back to the minimum of blank rows and sets the headings again. The count and the total
    // are zeroed with it, so they always describe the rows on view.
    Grid1->setRows(m_cfg.linhasMinimas);
    configura_lista(Grid1, m_cfg.colunas);
    Grid1->endUpdate();
    Text1->setText(regional::currency(data::Decimal()));
    Text2->setText(QStringLiteral("0"));
}

// Builds the query from the chosen filter, fills the list and then derives the count and the total
// from the filled grid. A missing client or a refused query leaves the earlier rows in place.
void JanelaContas::mostra_dados()
{
    if (!isLoaded())
        return;
    const int filtro = Combo1->currentIndex();
    const bool porCliente = filtro == PorCliente || filtro == PorClienteEPeriodo;
    const bool porPeriodo = filtro == PorPeriodo || filtro == PorClienteEPeriodo;
    int cliente = 0;
    // chave() gives the client's key through its argument. Without one the method ends before the
    // grid is touched.
    if (porCliente && !m_cliente->chave(cliente)) {
        avisa(QStringLiteral("Informe o cliente!"));
        return;
    }

    QStringList condicoes;
    QList<data::Value> valores;
    if (porPeriodo) {
        // Whole days: from the first day's start up to the start of the day after the last.
        condicoes << m_cfg.colunaPeriodo + QStringLiteral(" >= ?");
        // Each value is appended right after its condition, because the question marks are filled
        // by position.
        valores << DTPicker1->value();
        const QDate depois = DTPicker2->value().addDays(1);
        // For 1 to 31 March the bounds are >= 1 March and < 1 April, so a time of 18:00 on the
        // 31st is still included. When the last day is the picker's maximum date, the following
        // day is beyond the range and the upper bound is left out, which loses no day that could
        // be chosen.
        if (depois <= DTPicker2->maximumDate()) {
            condicoes << m_cfg.colunaPeriodo + QStringLiteral(" < ?");
            valores << depois;
        }
    }
    if (porCliente) {
        condicoes << QStringLiteral("codigo_cliente = ?");
        valores << cliente;
    }
    // The names of fields, view and period column come from the configuration and are put into the
    // text; what the user chooses is bound as a value.
    QString texto = QStringLiteral("select %1 from %2 v").arg(m_cfg.campos, m_cfg.visao);
    if (!condicoes.isEmpty())
        texto += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
    // The instalment's key settles the order among rows of the same date.
    texto += QStringLiteral(" order by %1, codigo_conta").arg(m_cfg.colunaPeriodo);
    // A refused query is reported and leaves the list as it was, as a refused
    // client filter does.
    const int linhaAntes = Grid1->row();
    // The cells' texts are copied before the query, because preenche_lista may already have
    // changed the grid when it fails. Row 0 is left out: it holds the headings.
    QList<QStringList> antes;
    for (int linha = 1; linha < Grid1->rows(); ++linha) {
        QStringList celulas;
        for (int c = 0; c < m_cfg.colunas.size(); ++c)
            celulas << Grid1->textMatrix(linha, c);
        antes << celulas;
    }
    if (!preenche_lista(Grid1, data::SqlStatement(texto, valores), m_cfg.colunas)) {
        Grid1->beginUpdate();
        // One row more than was saved, for the heading: ten saved rows need eleven. antes counts
        // from 0 and the grid's data from 1, hence linha - 1 below.
        Grid1->setRows(int(antes.size()) + 1);
        for (int linha = 1; linha <= antes.size(); ++linha)
            for (int c = 0; c < m_cfg.colunas.size(); ++c)
                Grid1->setTextMatrix(linha, c, antes[linha - 1][c]);
        // The current row is set only after the rows exist again, so the index is valid, and the
        // buttons are then matched to it.
        Grid1->setRow(linhaAntes);
        Grid1->endUpdate();
        atualiza_botoes();
        return;
    }

    // The count and the total of what the list shows, each amount to the cent
    // as its column shows it.
    int quantidade = 0;
    // A short result is followed by padding rows, so rows() is no count. The loop ends at the
    // first empty key: three results in a grid padded to ten rows give 3.
    while (quantidade + 1 < Grid1->rows() && !Grid1->textMatrix(quantidade + 1, 0).isEmpty())
        ++quantidade;
    Text2->setText(QString::number(quantidade));
    Text1->setText(regional::currency(soma_coluna_grid(Grid1, short(m_cfg.colunaTotal))));
    atualiza_botoes();
}

void JanelaContas::atualiza_botoes()
{
    if (!isLoaded())
        return;
    // One answer serves both lists, as the buttons act on the current row and have nothing to act
    // on when it is blank.
    const bool preenchida = linhaPreenchida();
    for (QPushButton *b : m_botoes + m_depoisDeSair)
        b->setEnabled(preenchida);
}

QString JanelaContas::linhaAtual(int coluna) const
{
    // Gives an empty text when the window is not loaded or the heading is current; a blank padding
    // row gives the same result through its empty cell. Callers need only test for empty.
    if (!isLoaded() || Grid1->row() < 1)
        return QString();
    return Grid1->textMatrix(Grid1->row(), coluna);
}

void JanelaContas::Command1_Click()
{
    mostra_dados();
    // The focus moves to the list only where the configuration asks for it, and also after a
    // refused query, since mostra_dados reports no result.
    if (m_cfg.focaListaAoMostrar && isLoaded())
        Grid1->setFocus(Qt::OtherFocusReason);
}

void JanelaContas::keyDown(int &keyCode, Qt::KeyboardModifiers shift)
{
    // F5 is tied to "Mostrar" whichever control has the focus, because key preview shows the form
    // the key first.
    Q_UNUSED(shift)
    foca_com_f5(keyCode, Command1);
}

void JanelaContas::keyPress(int &keyAscii)
{
    avanca_com_enter(*this, keyAscii);
}
