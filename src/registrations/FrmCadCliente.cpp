#include "FrmCadCliente.h"

#include "FrmCadCidades.h"
#include "ValidaDocumento.h"
#include "frame/Consulta.h"
#include "frame/FrmConsulta.h"
#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "forms/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

using namespace forms;

namespace {

const QString Titulo = QString::fromUtf8(TituloAplicacao);

// A new client's row: only its city is given (the reserved city 1); the key comes back from the insert.
const char *const InsereProvisorio = "insert into cliente (ncidade) values (1) returning ncodigo";
const char *const ExcluiProvisorio = "delete from cliente where ncodigo = ?";
const char *const LeCliente = "select * from cliente where ncodigo = ?";
const char *const LeCidade = "select cnome from cidade where ncodigo = ?";
const char *const GravaCliente =
    "update cliente set cfantasia = ?, crazao = ?, ccnpj = ?, cie = ?, ncidade = ?, ccep = ?, cfone = ?, "
    "cfax = ?, cemail = ?, cendereco = ?, ccontato = ?, cbairro = ?, nfisica_juridica = ?, cobs = ? "
    "where ncodigo = ?";

const QString MensagemClienteComEquipamentos = QStringLiteral(
    "Este cliente já tem equipamentos cadastrados e por isso não pode ser descartado. "
    "Grave o cliente ou exclua os equipamentos dele antes de sair.");

QLineEdit *caixa(QWidget *pai, const QString &nome, int tamanho, int largura)
{
    auto *box = new QLineEdit(pai);
    box->setObjectName(nome);
    if (tamanho > 0)
        box->setMaxLength(tamanho);
    if (largura > 0)
        box->setFixedWidth(largura);
    return box;
}

QLabel *rotulo(QWidget *pai, const QString &texto, const QString &nome = QString())
{
    auto *label = new QLabel(texto, pai);
    if (!nome.isEmpty())
        label->setObjectName(nome);
    return label;
}

// The number in a code box, when it is one and fits a key.
bool codigoDaCaixa(const QLineEdit *box, int &codigo)
{
    bool ok = false;
    const qint64 n = box->text().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return false;
    codigo = int(n);
    return true;
}

} // namespace

FrmCadCliente::FrmCadCliente() : Form(QStringLiteral("FrmCadCliente")) {}

void FrmCadCliente::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, QStringLiteral("Cadastro de clientes"),
                               QStringLiteral("accessories-text-editor"), QStyle::SP_FileDialogDetailedView);

    SSTab1 = new QTabWidget(window);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    corpo->addWidget(SSTab1);

    // "Dados Principais"
    auto *principal = new QWidget;
    auto *g1 = new QGridLayout(principal);
    g1->setHorizontalSpacing(8);
    g1->setVerticalSpacing(8);
    Text11 = caixa(principal, QStringLiteral("Text11"), 0, 90);
    Text11->setReadOnly(true);
    Text11->setFocusPolicy(Qt::ClickFocus);
    Text1 = caixa(principal, QStringLiteral("Text1"), 50, 0);
    Text1->setProperty("tag", QStringLiteral("*"));
    Text2 = caixa(principal, QStringLiteral("Text2"), 50, 0);
    Combo1 = new QComboBox(principal);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->addItems({QStringLiteral("Pessoa fisica"), QStringLiteral("Pessoa juridica")});
    Combo1->setCurrentIndex(-1);
    Combo1->setFixedWidth(180);
    Text8 = caixa(principal, QStringLiteral("Text8"), 20, 180);
    Text9 = caixa(principal, QStringLiteral("Text9"), 20, 180);
    Text13 = caixa(principal, QStringLiteral("Text13"), 255, 0);
    Text14 = caixa(principal, QStringLiteral("Text14"), 30, 0);
    Label1 = rotulo(principal, QStringLiteral("Fantasia"), QStringLiteral("Label1"));
    Label2 = rotulo(principal, QStringLiteral("Razão Social"), QStringLiteral("Label2"));
    Label8 = rotulo(principal, QStringLiteral("Cnpj/Cpf"), QStringLiteral("Label8"));
    Label9 = rotulo(principal, QStringLiteral("I.E/Rg"), QStringLiteral("Label9"));
    int r = 0;
    g1->addWidget(rotulo(principal, QStringLiteral("Código")), r, 0);
    g1->addWidget(Text11, r++, 1, Qt::AlignLeft);
    g1->addWidget(Label1, r, 0);
    g1->addWidget(Text1, r, 1, 1, 3);
    g1->addWidget(asterisco(principal), r++, 4);
    g1->addWidget(Label2, r, 0);
    g1->addWidget(Text2, r++, 1, 1, 3);
    g1->addWidget(rotulo(principal, QStringLiteral("Natureza")), r, 0);
    g1->addWidget(Combo1, r++, 1, Qt::AlignLeft);
    g1->addWidget(Label8, r, 0);
    g1->addWidget(Text8, r, 1, Qt::AlignLeft);
    g1->addWidget(Label9, r, 2, Qt::AlignRight);
    g1->addWidget(Text9, r++, 3, Qt::AlignLeft);
    g1->addWidget(rotulo(principal, QStringLiteral("E-mail")), r, 0);
    g1->addWidget(Text13, r++, 1, 1, 3);
    g1->addWidget(rotulo(principal, QStringLiteral("Contato")), r, 0);
    g1->addWidget(Text14, r++, 1, 1, 3);
    g1->setRowStretch(r, 1);
    g1->setColumnStretch(3, 1);
    g1->setColumnMinimumWidth(4, 12);
    SSTab1->addTab(principal, QStringLiteral("Dados Principais"));

    // "Dados Residênciais"
    auto *residencial = new QWidget;
    auto *g2 = new QGridLayout(residencial);
    g2->setHorizontalSpacing(8);
    g2->setVerticalSpacing(8);
    Text3 = caixa(residencial, QStringLiteral("Text3"), 50, 90);
    Text3->setProperty("tag", QStringLiteral("*"));
    Textcidade = caixa(residencial, QStringLiteral("Textcidade"), 50, 0);
    Textcidade->setReadOnly(true);
    Textcidade->setFocusPolicy(Qt::ClickFocus);
    Textcidade->setProperty("tag", QStringLiteral("*"));
    Command1 = new QPushButton(QStringLiteral("..."), residencial);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFocusPolicy(Qt::ClickFocus);
    Command1->setFixedWidth(32);
    Command1->setToolTip(QStringLiteral("Consultar cidades (F12); F11 cadastra uma nova cidade"));
    Text12 = caixa(residencial, QStringLiteral("Text12"), 20, 180);
    Text4 = caixa(residencial, QStringLiteral("Text4"), 40, 0);
    Text5 = caixa(residencial, QStringLiteral("Text5"), 30, 0);
    Text6 = caixa(residencial, QStringLiteral("Text6"), 20, 180);
    Text7 = caixa(residencial, QStringLiteral("Text7"), 20, 180);
    Text10 = caixa(residencial, QStringLiteral("Text10"), 100, 0);
    r = 0;
    auto *cidade = new QHBoxLayout;
    cidade->setSpacing(6);
    cidade->addWidget(Text3);
    cidade->addWidget(Textcidade, 1);
    cidade->addWidget(asterisco(residencial));
    cidade->addWidget(Command1);
    g2->addWidget(rotulo(residencial, QStringLiteral("Cidade")), r, 0);
    g2->addLayout(cidade, r++, 1, 1, 3);
    g2->addWidget(rotulo(residencial, QStringLiteral("Cep")), r, 0);
    g2->addWidget(Text12, r++, 1, Qt::AlignLeft);
    g2->addWidget(rotulo(residencial, QStringLiteral("Endereço")), r, 0);
    g2->addWidget(Text4, r++, 1, 1, 3);
    g2->addWidget(rotulo(residencial, QStringLiteral("Bairro")), r, 0);
    g2->addWidget(Text5, r++, 1, 1, 3);
    g2->addWidget(rotulo(residencial, QStringLiteral("Fone")), r, 0);
    g2->addWidget(Text6, r, 1, Qt::AlignLeft);
    g2->addWidget(rotulo(residencial, QStringLiteral("Fax")), r, 2, Qt::AlignRight);
    g2->addWidget(Text7, r++, 3, Qt::AlignLeft);
    g2->addWidget(rotulo(residencial, QStringLiteral("Obs")), r, 0);
    g2->addWidget(Text10, r++, 1, 1, 3);
    g2->setRowStretch(r, 1);
    g2->setColumnStretch(3, 1);
    SSTab1->addTab(residencial, QStringLiteral("Dados Residênciais"));
    SSTab1->setFixedSize(620, 300);

    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(8);
    CmdOk = new QPushButton(QStringLiteral("&Gravar"), window);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdSair = new QPushButton(QStringLiteral("&Sair"), window);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    Command3 = new QPushButton(QStringLiteral("&Equipamentos"), window);
    Command3->setObjectName(QStringLiteral("Command3"));
    // The client equipment list comes with a later build; until then the button is shown greyed.
    Command3->setEnabled(false);
    for (QPushButton *b : {CmdOk, CmdSair, Command3})
        b->setMinimumWidth(twips(1400));
    botoes->addWidget(CmdOk);
    botoes->addWidget(CmdSair);
    botoes->addStretch(1);
    botoes->addWidget(Command3);
    corpo->addLayout(botoes);

    // Tab order as the window lists its controls; the boxes without a tab stop are left out.
    SSTab1->tabBar()->setFocusPolicy(Qt::ClickFocus);
    const QList<QWidget *> ordem = {Text1, Text2, Combo1, Text8, Text9, Text13, Text14,
                                    Text3, Text12, Text4, Text5, Text6, Text7, Text10, CmdOk, CmdSair, Command3};
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    setKeyPreview(true);
    setCancelButton(CmdSair);
    connect(CmdOk, &QPushButton::clicked, this, &FrmCadCliente::CmdOk_Click);
    connect(CmdSair, &QPushButton::clicked, this, &FrmCadCliente::CmdSair_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmCadCliente::consultaCidade);
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    onValidate(Text8, [this](bool &cancel) { Text8_LostFocus(cancel); });
    onKeyPress(Text8, [this](int &k) { filtra_tecla(Text8, 3, k); });
    onKeyPress(Text3, [this](int &k) { filtra_tecla(Text3, 3, k); });
    onValidate(Text3, [this](bool &) {
        Text3_Validate();
        formata_campo(Text3, 3);
    });
    onKeyDown(Text3, teclas_de_consulta([this] { consultaCidade(); }, abre_novo<FrmCadCidades>));
}

void FrmCadCliente::formLoad()
{
    if (carrega())
        Text1->setFocus(Qt::OtherFocusReason);
}

// The loading: run when the window opens, and again after a new client has been saved.
bool FrmCadCliente::carrega()
{
    centraliza_form(window());
    limpa_campos(window());
    SSTab1->setCurrentIndex(0);
    if (!binclusao) {
        mostra_dados();
        return true;
    }
    try {
        Text11->setText(conexao.executeReturning(data::SqlStatement(InsereProvisorio)).toString());
    } catch (const data::DbError &e) {
        // Without its row there is no client to enter: tell why and leave.
        trata_erro(e);
        close();
        return false;
    }
    Combo1->setCurrentIndex(0);
    Combo1_Click();
    return true;
}

void FrmCadCliente::mostra_dados()
{
    window();
    if (!abre_registro(rs, data::SqlStatement(LeCliente, {codigo_cliente})))
        return;
    if (rs.eof()) {
        rs.close();
        return;
    }
    const auto campo = [](const char *nome) { return rs.field(QString::fromLatin1(nome)).toString(); };
    Text11->setText(campo("ncodigo"));
    Text1->setText(campo("cfantasia"));
    Text2->setText(campo("crazao"));
    const QString cidade = campo("ncidade");
    const QString ccep = campo("ccep"), cendereco = campo("cendereco"), cbairro = campo("cbairro");
    const QString cfone = campo("cfone"), cfax = campo("cfax"), ccnpj = campo("ccnpj"), cie = campo("cie");
    const QString cobs = campo("cobs"), cemail = campo("cemail"), ccontato = campo("ccontato");
    const qint64 natureza = rs.field(u"nfisica_juridica").toInt();
    rs.close();
    Text3->setText(cidade);
    Text3_Validate();
    Text12->setText(ccep);
    Text4->setText(cendereco);
    Text5->setText(cbairro);
    Text6->setText(cfone);
    Text7->setText(cfax);
    Text8->setText(ccnpj);
    Text9->setText(cie);
    Text10->setText(cobs);
    Text13->setText(cemail);
    Combo1->setCurrentIndex(natureza == 1 ? 1 : 0);
    Combo1_Click();
    Text14->setText(ccontato);
}

void FrmCadCliente::Combo1_Click()
{
    const bool fisica = Combo1->currentIndex() == 0;
    Label1->setText(fisica ? QStringLiteral("Nome") : QStringLiteral("Fantasia"));
    Label2->setText(fisica ? QStringLiteral("Apelido") : QStringLiteral("Razão"));
    Label8->setText(fisica ? QStringLiteral("Cpf") : QStringLiteral("Cnpj"));
    Label9->setText(fisica ? QStringLiteral("Rg") : QStringLiteral("Ie"));
}

void FrmCadCliente::Text8_LostFocus(bool &cancel)
{
    const QString documento = Text8->text();
    if (documento.isEmpty())
        return;
    const bool fisica = Combo1->currentIndex() == 0;
    if (fisica ? FU_ValidaCPF(documento) : FU_ValidaCNPJ(documento))
        return;
    cancel = true;
    Text8->setFocus(Qt::OtherFocusReason);
    msg::box(fisica ? QStringLiteral("O número de cpf informado está incorreto!")
                    : QStringLiteral("O número de cnpj informado está incorreto!"),
             msg::Buttons::Ok, msg::Icon::Information, Titulo);
    Text8->selectAll();
}

void FrmCadCliente::Text3_Validate()
{
    if (Text3->text().isEmpty()) {
        Textcidade->clear();
        return;
    }
    bool numero = false;
    Text3->text().toLongLong(&numero);
    if (!numero)
        return; // the name stays; leaving the box empties the code
    int codigo = 0;
    if (!codigoDaCaixa(Text3, codigo)) {
        Textcidade->clear(); // a number beyond every key names no city
        return;
    }
    if (!abre_registro(rs2, data::SqlStatement(LeCidade, {codigo})))
        return;
    Textcidade->setText(rs2.eof() ? QString() : rs2.field(u"cnome").toString());
    rs2.close();
}

void FrmCadCliente::consultaCidade()
{
    FrmConsulta &consulta = instance<FrmConsulta>();
    consulta.cTipoConsula = QStringLiteral("Cidades");
    consulta.showModal();
    if (isLoaded())
        devolve_consulta(Text3, [this] { Text3_Validate(); });
}

void FrmCadCliente::CmdOk_Click()
{
    if (!verifica_obrigatorios(window()))
        return;
    int codigo = 0;
    int cidade = 0;
    if (!codigoDaCaixa(Text11, codigo) || !codigoDaCaixa(Text3, cidade)) {
        msg::box(QStringLiteral("Registro não localizado!"), msg::Buttons::Ok, msg::Icon::Information, Titulo);
        return;
    }
    const data::SqlStatement grava(
        GravaCliente,
        {proper_case(Text1->text()), proper_case(Text2->text()), Text8->text(), Text9->text(), cidade,
         Text12->text(), Text6->text(), Text7->text(), proper_case(Text13->text()), proper_case(Text4->text()),
         proper_case(Text14->text()), proper_case(Text5->text()), qMax(0, Combo1->currentIndex()), Text10->text(),
         codigo});
    try {
        if (conexao.execute(grava) == 0) {
            // The row is gone (another workstation deleted it): nothing was saved.
            msg::box(QStringLiteral("Registro não localizado!"), msg::Buttons::Ok, msg::Icon::Information, Titulo);
            return;
        }
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    if (!binclusao) {
        close();
        return;
    }
    if (carrega())
        Text1->setFocus(Qt::OtherFocusReason);
}

void FrmCadCliente::CmdSair_Click()
{
    close();
}

// Every way out of a new client deletes its row. A row that other rows
// already refer to (equipment registered for the client) cannot go: the
// window stays open, nothing is deleted, and the user is told why.
bool FrmCadCliente::queryUnload()
{
    if (!binclusao || !Text11 || Text11->text().isEmpty())
        return true;
    return excluiProvisorio();
}

bool FrmCadCliente::excluiProvisorio()
{
    int codigo = 0;
    if (!codigoDaCaixa(Text11, codigo))
        return true;
    try {
        conexao.execute(data::SqlStatement(ExcluiProvisorio, {codigo}));
    } catch (const data::DbError &e) {
        if (e.sqlCode() == -530) {
            msg::box(MensagemClienteComEquipamentos, msg::Buttons::Ok, msg::Icon::Information, Titulo);
            return false;
        }
        // Any other failure is reported, and the window still closes: it must
        // never hold the user. The row is left behind.
        trata_erro(e);
    }
    Text11->clear();
    return true;
}

void FrmCadCliente::keyDown(int &keyCode, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift)
    foca_com_f5(keyCode, CmdOk);
}

void FrmCadCliente::keyPress(int &keyAscii)
{
    bloqueia_apostrofo(keyAscii);
    if (keyAscii == key::Return && QApplication::focusWidget() == Text14) {
        // From the last box of the first tab to the city code on the second.
        keyAscii = 0;
        SSTab1->setCurrentIndex(1);
        Text3->setFocus(Qt::TabFocusReason);
        return;
    }
    avanca_com_enter(*this, keyAscii);
}
