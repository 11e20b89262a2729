/*
 * Registers a client whose row exists as soon as a new one is begun, so that equipment can be
 * attached before the client is saved. configuracao() describes the table, pages and boxes to the
 * base window, and the overridden methods add the button, the signal connections and the starting
 * state. The person type in Combo1 steers the rest: it renames four labels and decides whether
 * Text8 is checked as a CPF or a CNPJ. Other windows refer to a client through caixaCodigo().
 */
#include "FrmCadCliente.h"

#include "CamposPessoa.h"
#include "FrmConsultaEquipamentoCliente.h"
#include "FrmConsultaClientes.h"
#include "ValidaDocumento.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "forms/MessageBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {

JanelaCadastro::Configuracao configuracao()
{
    using C = JanelaCadastro::Campo;
    using Conversao = JanelaCadastro::Conversao;
    JanelaCadastro::Configuracao c;
    c.cabecalho = QStringLiteral("Cadastro de clientes");
    c.tabela = QStringLiteral("cliente");
    c.novaChave = JanelaCadastro::NovaChave::Provisoria;
    // Only its city is given (the reserved city 1); the key comes back from the insert.
    c.insereProvisorio = QStringLiteral("insert into cliente (ncidade) values (1) returning ncodigo");
    // A new client that is given up leaves a row to be removed; this text is for the case where
    // equipment already hangs on that row.
    c.provisorioEmUso = QStringLiteral("Este cliente já tem equipamentos cadastrados e por isso não pode ser "
                                       "descartado. Grave o cliente ou exclua os equipamentos dele antes de sair.");
    c.paginas = {QStringLiteral("Dados Principais"), QStringLiteral("Dados Residênciais")};
    c.largura = 730; // "Obs" shows its 100 characters
    c.campos = {
        // "Dados Principais". Until a person type is chosen, the labels read as below.
        C{.nome = QStringLiteral("Text11"), .rotulo = QStringLiteral("Código"), .coluna = QStringLiteral("ncodigo"),
          .largura = 90, .somenteLeitura = true},
        C{.nome = QStringLiteral("Text1"), .rotulo = QStringLiteral("Fantasia"), .tamanho = 50, .obrigatorio = true,
          .coluna = QStringLiteral("cfantasia"), .conversao = Conversao::Proper,
          .nomeRotulo = QStringLiteral("Label1")},
        C{.nome = QStringLiteral("Text2"), .rotulo = QStringLiteral("Razão Social"), .tamanho = 50,
          .coluna = QStringLiteral("crazao"), .conversao = Conversao::Proper, .nomeRotulo = QStringLiteral("Label2")},
        C{.nome = QStringLiteral("Combo1"), .rotulo = QStringLiteral("Natureza"), .tipo = JanelaCadastro::Tipo::Lista,
          .coluna = QStringLiteral("nfisica_juridica"), .largura = 180,
          .itens = {QStringLiteral("Pessoa fisica"), QStringLiteral("Pessoa juridica")}},
        C{.nome = QStringLiteral("Text8"), .rotulo = QStringLiteral("Cnpj/Cpf"), .tamanho = 20,
          .teclas = CampoInteiro, .coluna = QStringLiteral("ccnpj"), .largura = 180,
          .nomeRotulo = QStringLiteral("Label8")},
        C{.nome = QStringLiteral("Text9"), .rotulo = QStringLiteral("I.E/Rg"), .tamanho = 20,
          .coluna = QStringLiteral("cie"), .largura = 180, .aoLado = true, .nomeRotulo = QStringLiteral("Label9")},
        C{.nome = QStringLiteral("Text13"), .rotulo = QStringLiteral("E-mail"), .tamanho = 255,
          .coluna = QStringLiteral("cemail"), .conversao = Conversao::Proper},
        C{.nome = QStringLiteral("Text14"), .rotulo = QStringLiteral("Contato"), .tamanho = 30,
          .coluna = QStringLiteral("ccontato"), .conversao = Conversao::Proper, .mudaPagina = true},
    };
    // "Dados Residênciais". A city code that names no city only empties its name.
    c.campos << campos_residenciais(1, CaixaCodigo::Regra::EsvaziaNome);
    return c;
}

} // namespace

FrmCadCliente::FrmCadCliente() : JanelaCadastro(QStringLiteral("FrmCadCliente"), configuracao()) {}

CaixaCodigo::Configuracao FrmCadCliente::caixaCodigo(const QString &codigo, const QString &nome,
                                                     const QString &botao, CaixaCodigo::Regra regra)
{
    CaixaCodigo::Configuracao c;
    c.nomeCodigo = codigo;
    c.nomeNome = nome;
    c.nomeBotao = botao;
    // Keys up to 1 are held back, so typing 1 finds no name, just like a code that does not exist.
    c.consultaNome = QStringLiteral("select cfantasia from cliente where ncodigo = ? and ncodigo > 1");
    c.consulta = [] {
        FrmConsultaClientes &consulta = instance<FrmConsultaClientes>();
        // Set on each call, before the window is shown, because the instance may have been used
        // earlier with another value.
        consulta.bChamadaDoCadastro = false;
        consulta.showModal();
    };
    c.cadastro = abre_novo<FrmCadCliente>;
    c.regra = regra;
    c.tamanhoNome = 50;
    c.dica = QStringLiteral("Código do cliente: F12 consulta os clientes, F11 cadastra um novo");
    return c;
}

void FrmCadCliente::criaBotoes(QWidget *janela, QBoxLayout *linha)
{
    auto *Command3 = new QPushButton(QStringLiteral("&Equipamentos"), janela);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setMinimumWidth(twips(1400));
    // The client's machines, in both modes: a new client's belong to its row from the start.
    connect(Command3, &QPushButton::clicked, this, [this] {
        FrmConsultaEquipamentoCliente &maquinas = instance<FrmConsultaEquipamentoCliente>();
        // Read at the click, not when the button is made, since the window has no client's code at
        // that point. It must be set before showModal(), so that the list opens for this client.
        // An empty box would give 0.
        maquinas.ncodigoCliente = caixa(QStringLiteral("Text11"))->text().toInt();
        maquinas.showModal();
    });
    linha->addWidget(Command3);
}

// The boxes are looked up by name, so they must already exist; that is why these connections are
// not made in the constructor.
void FrmCadCliente::montado()
{
    connect(lista(QStringLiteral("Combo1")), &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    onValidate(caixa(QStringLiteral("Text8")), [this](bool &cancel) { Text8_LostFocus(cancel); });
}

void FrmCadCliente::novoPreparado()
{
    lista(QStringLiteral("Combo1"))->setCurrentIndex(0);
    // Called directly because currentIndexChanged is silent when the index is already 0. Without
    // this, a new client could keep the neutral labels such as "Cnpj/Cpf" although "Pessoa fisica"
    // is selected. If the signal did fire, the second run just sets the same texts.
    Combo1_Click();
}

void FrmCadCliente::Combo1_Click()
{
    // Index 0 is "Pessoa fisica", the first of Combo1's items in configuracao(). Any other index,
    // including -1 for no choice, counts as a company. Text8_LostFocus uses the same test, so
    // reordering the items would swap both the labels and the document check.
    const bool fisica = lista(QStringLiteral("Combo1"))->currentIndex() == 0;
    // A label is reached through the name of its box, not through the nomeRotulo given in the
    // configuration.
    rotulo(QStringLiteral("Text1"))->setText(fisica ? QStringLiteral("Nome") : QStringLiteral("Fantasia"));
    rotulo(QStringLiteral("Text2"))->setText(fisica ? QStringLiteral("Apelido") : QStringLiteral("Razão"));
    rotulo(QStringLiteral("Text8"))->setText(fisica ? QStringLiteral("Cpf") : QStringLiteral("Cnpj"));
    rotulo(QStringLiteral("Text9"))->setText(fisica ? QStringLiteral("Rg") : QStringLiteral("Ie"));
}

// Runs when Text8 is validated, and judges the number by the person type selected at that moment.
// A number that fails is left as typed, for the user to correct.
void FrmCadCliente::Text8_LostFocus(bool &cancel)
{
    QLineEdit *Text8 = caixa(QStringLiteral("Text8"));
    const QString documento = Text8->text();
    // An empty number passes, as the field is not marked obrigatorio.
    if (documento.isEmpty())
        return;
    const bool fisica = lista(QStringLiteral("Combo1"))->currentIndex() == 0;
    if (fisica ? FU_ValidaCPF(documento) : FU_ValidaCNPJ(documento))
        return;
    // Refuses the validation and puts the focus back on the box before the message appears.
    cancel = true;
    Text8->setFocus(Qt::OtherFocusReason);
    msg::box(fisica ? QStringLiteral("O número de cpf informado está incorreto!")
                    : QStringLiteral("O número de cnpj informado está incorreto!"),
             msg::Buttons::Ok, msg::Icon::Information, QString::fromUtf8(TituloAplicacao));
    // Selected after the message, so that the next typing replaces the wrong number.
    Text8->selectAll();
}
