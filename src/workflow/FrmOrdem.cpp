/*
 * Runs the service order window on top of JanelaDocumento: configuracao() describes the tables,
 * fields, grid and tab order, and the base class builds the window, loads it and writes the items
 * from that description. Added here are the date and warranty mark of the header, the price rule
 * that depends on that mark, and the save. Command5_Click drives the save in a fixed order: check,
 * confirm the conclusion, write the row, open the closing window, reset or close, offer printing.
 * The boxes themselves hold the state, so what is needed after the reset is read from them before
 * it.
 */
#include "FrmOrdem.h"

#include "ImprimeOrdem.h"
#include "forms/DatePicker.h"
#include "forms/MessageBox.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "receivables/FrmFechamentoVendaPrazo.h"
#include "receivables/FrmPagamentoDaVenda.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The names here are links between parts: a control named in colunas, ordemTab, focoItem or
// focoEscolha must be the object name some widget gets while the window is built. Names in colunas
// and ordemTab are asserted when they are looked up; a focus name that matches nothing just leaves
// the focus where it is.
JanelaDocumento::Configuracao configuracao()
{
    using C = JanelaDocumento::CampoItem;
    using Tipo = JanelaDocumento::CampoItem::Tipo;
    using Coluna = JanelaPesquisa::Coluna;
    const auto esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    JanelaDocumento::Configuracao c;
    c.cabecalho = QStringLiteral("Ordem de serviço");
    c.tabela = QStringLiteral("ordem");
    // The base binds exactly two values, the date and then the time, and takes the returned
    // ncodigo as the document's key, so the two placeholders, their order and the returning clause
    // belong together. The constants hold the place until grava_ordem writes the real values.
    c.insereProvisorio = QStringLiteral(
        "insert into ordem (ncliente, ddata, thora, nvalor, cobs, ncondicao, nconcluida, ntipo) "
        "values (1, ?, ?, 0, '', 1, 0, 0) returning ncodigo");
    // mostra_dados builds its select list from these columns and hands each value to the control
    // beside it. They serve loading only: grava_ordem has an update of its own, so a new header
    // column has to be added in both places.
    c.colunas = {
        {QStringLiteral("Text1"), QStringLiteral("ncodigo")},
        {QStringLiteral("Text3"), QStringLiteral("cobs")},
        {QStringLiteral("Text4"), QStringLiteral("ncliente")},
        {QStringLiteral("Text10"), QStringLiteral("ncondicao")},
        {QStringLiteral("Check1"), QStringLiteral("nconcluida")},
        {QStringLiteral("Check2"), QStringLiteral("ntipo")},
        {QStringLiteral("DTPicker1"), QStringLiteral("ddata")},
    };
    c.tamanhoObs = 1000;

    c.tabelaItens = QStringLiteral("item_ordem");
    c.colunaDocumento = QStringLiteral("nordem");
    // This order gives the layout rows and the column order of the item's insert and update.
    // colunaGrade is an index into colunasGrade below: 5 and 6 are the zero-width columns with the
    // machine's and the technician's keys, 3 and 4 the service and the price. If a grid column
    // moves, these numbers move with it, or escolheItem fills the boxes from the wrong cells.
    c.campos = {
        JanelaDocumento::campoMaquina(5, QStringLiteral("Command1")),
        C{.nome = QStringLiteral("Text13"), .rotulo = QStringLiteral("Técnico"), .tipo = Tipo::Referencia,
          .coluna = QStringLiteral("ntecnico"), .colunaGrade = 6, .nomeDescricao = QStringLiteral("Text12"),
          .nomeBotao = QStringLiteral("Command1"),
          .consultaDescricao = QStringLiteral("select cfantasia from tecnico where ncodigo = ?"),
          .consulta = JanelaDocumento::consultaTecnicos, .focoDepois = QStringLiteral("Text6")},
        JanelaDocumento::campoServico(3),
        JanelaDocumento::campoPreco(4),
    };
    c.confirmaComEnter = QStringLiteral("Text7");
    c.focoItem = QStringLiteral("Command4");
    c.focoEscolha = QStringLiteral("Text6");
    c.consultaItens = QStringLiteral(
        "select item_ordem.ncodigo, "
        "equipamento.cdescricao || '-' || equipamento_cliente.cidentificacao as cequipamento, "
        "tecnico.cfantasia, item_ordem.cservico, item_ordem.nvalor, item_ordem.nequipamento_cliente, "
        "item_ordem.ntecnico "
        "from item_ordem "
        "join equipamento_cliente on equipamento_cliente.ncodigo = item_ordem.nequipamento_cliente "
        "join equipamento on equipamento.ncodigo = equipamento_cliente.nequipamento "
        "join tecnico on tecnico.ncodigo = item_ordem.ntecnico "
        "where item_ordem.nordem = ? order by item_ordem.ncodigo");
    // Column 0 has to stay the item's own ncodigo, because itemDaLinha and confereGravacao read
    // the key there. The cells are matched to the query by field name, so the aliases in
    // consultaItens count and its column order does not.
    c.colunasGrade = {
        Coluna{QStringLiteral("Código do equipamento cliente"), 0, esquerda, QStringLiteral("ncodigo")},
        Coluna{QStringLiteral("Equipamento"), 3200, esquerda, QStringLiteral("cequipamento")},
        Coluna{QStringLiteral("Técnico"), 3200, esquerda, QStringLiteral("cfantasia")},
        Coluna{QStringLiteral("Serviço"), 3200, esquerda, QStringLiteral("cservico")},
        Coluna{QStringLiteral("Preço"), 1400, Qt::AlignCenter, QStringLiteral("nvalor"), formato_moeda},
        Coluna{QString(), 0, esquerda, QStringLiteral("nequipamento_cliente")},
        Coluna{QString(), 0, esquerda, QStringLiteral("ntecnico")},
    };
    // The title row is counted, so 11 leaves room for ten items without scrolling.
    c.linhasMinimas = 11;
    c.colunaTotal = QStringLiteral("nvalor");
    c.rotuloMarca = QStringLiteral("Concluída");
    c.ordemTab = {
        QStringLiteral("Text4"), QStringLiteral("Text10"), QStringLiteral("Text3"), QStringLiteral("Command4"),
        QStringLiteral("Command1"), QStringLiteral("Text6"), QStringLiteral("Text7"), QStringLiteral("Command5"),
        QStringLiteral("Command7"), QStringLiteral("Text9"), QStringLiteral("Check1"),
        QStringLiteral("Toolbar1_Button1"), QStringLiteral("Toolbar1_Button2"), QStringLiteral("Toolbar1_Button3"),
        QStringLiteral("Check2"), QStringLiteral("DTPicker1"),
    };
    return c;
}

} // namespace

FrmOrdem::FrmOrdem() : JanelaDocumento(QStringLiteral("FrmOrdem"), configuracao()) {}

// The base calls this while it builds the header, with linha as the first free row. Both object
// names must be set here: build() looks the controls up for the tab order soon after, and
// mostra_dados finds them by the same names.
void FrmOrdem::completaCabecalho(QWidget *pai, QGridLayout *grade, int linha)
{
    DTPicker1 = new forms::DatePicker(pai);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setCustomFormat(QStringLiteral("dd/MM/yyyy"));
    Check2 = new QCheckBox(QStringLiteral("Ordem de serviço de garantia"), pai);
    Check2->setObjectName(QStringLiteral("Check2"));
    auto *label = new QLabel(QStringLiteral("Data da ordem"), pai);
    label->setBuddy(DTPicker1);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(24);
    fila->addWidget(DTPicker1);
    fila->addWidget(Check2);
    fila->addStretch(1);
    grade->addWidget(label, linha, 0);
    grade->addLayout(fila, linha, 1);
}

void FrmOrdem::formLoad()
{
    // The base creates this button without a click handler; each derived window connects its own
    // save.
    connect(Command5, &QPushButton::clicked, this, &FrmOrdem::Command5_Click);
    JanelaDocumento::formLoad();
}

void FrmOrdem::Command5_Click()
{
    // Up to grava_ordem nothing is written, so a failed check or any answer but Yes leaves the
    // order and the window as they were.
    if (!confereGravacao())
        return;
    QCheckBox *Check1 = control<QCheckBox>(QStringLiteral("Check1"));
    if (Check1->isChecked()
        && forms::msg::box(QStringLiteral("Deseja realmente concluir esta ordem de serviço?"), forms::msg::Buttons::YesNo,
                           forms::msg::Icon::None, QString::fromUtf8(TituloAplicacao))
               != forms::msg::Answer::Yes)
        return;
    if (!grava_ordem())
        return;
    if (Check1->isChecked()) {
        int condicao = 0;
        // The local variable hides the method of the same name, hence the this->.
        this->condicao()->chave(condicao);
        if (condicao == 1)
            forms::instance<FrmPagamentoDaVenda>().showModal();
        else
            forms::instance<FrmFechamentoVendaPrazo>().showModal();
    }
    // Mark and key are taken now because carrega unchecks the boxes and replaces the key, and
    // close ends the window; the printing below still needs both.
    const bool concluida = Check1->isChecked();
    const int chave = chaveDocumento();
    if (binclusao) {
        carrega();
    } else {
        close();
    }
    if (concluida)
        imprime_ordem(chave);
}

// The delete and the update share one transaction, committed only after the update has found the
// order's row. Both failing exits leave before the commit, which is what keeps the instalments in
// place.
bool FrmOrdem::grava_ordem()
{
    int cliente = 0, condicao = 0;
    this->cliente()->chave(cliente);
    this->condicao()->chave(condicao);
    data::Decimal total;
    // The total comes back from the box where escreveTotal put the sum of the listed items: with
    // items of 100,00 and 50,00 the order is stored with 150,00.
    regional::readsAsCurrency(caixa(QStringLiteral("Text9"))->text(), &total);
    const bool concluida = control<QCheckBox>(QStringLiteral("Check1"))->isChecked();
    try {
        // An order whose row cannot be completed keeps its instalments.
        data::Transaction transacao(conexao);
        conexao.execute(data::SqlStatement("delete from conta_receber where nordem = ?", {chaveDocumento()}));
        const qint64 gravados = conexao.execute(data::SqlStatement(
            "update ordem set ddata = ?, ncliente = ?, cobs = ?, nvalor = ?, nconcluida = ?, ncondicao = ?, ntipo = ? "
            "where ncodigo = ?",
            {DTPicker1->value(), cliente, observacao(), total, concluida ? 1 : 0, condicao, Check2->isChecked() ? 1 : 0,
             chaveDocumento()}));
        if (gravados == 0) {
            // Deleted at another workstation meanwhile: nothing was saved.
            registro_nao_localizado(nullptr);
            return false;
        }
        transacao.commit();
    } catch (const data::DbError &e) {
        trata_erro(e);
        return false;
    }
    return true;
}

// The price rule, by the warranty mark as it is now: a warranty order's items
// are free of charge, and any other order's are not (a negative price, a
// discount, is accepted).
bool FrmOrdem::confereItem()
{
    // The base goes first because it refuses a price that cannot be read; the result of lePreco
    // below therefore needs no test.
    if (!JanelaDocumento::confereItem())
        return false;
    data::Decimal preco;
    lePreco(preco);
    // lePreco has rounded to cents, so 0,004 counts as zero here: refused on an ordinary order,
    // accepted on a warranty one.
    if (!Check2->isChecked() && preco == data::Decimal()) {
        avisaValorDoServico();
        return false;
    }
    if (Check2->isChecked() && preco != data::Decimal()) {
        forms::msg::box(QStringLiteral("Essa ordem é de garantia portanto o valor deve ser zero!"), forms::msg::Buttons::Ok,
                        forms::msg::Icon::Information, QString::fromUtf8(TituloAplicacao));
        return false;
    }
    return true;
}

void FrmOrdem::formUnload()
{
    JanelaDocumento::formUnload();
    DTPicker1 = nullptr;
    Check2 = nullptr;
}
