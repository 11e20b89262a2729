#include "FrmCadEstabelecimento.h"

#include "FrmCadCidades.h"
#include "frame/FrmConsulta.h"
#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "forms/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace forms;

namespace {

const char *const LeEstabelecimento =
    "select cfantasia, crazaosocial, ncidade, cendereco, cbairro, cfone, ccnpj, cfax, cie, cemail, ccep "
    "from estabelecimento where ncodigo = 1";
const char *const LeCidade = "select cnome from cidade where ncodigo = ?";
const char *const GravaEstabelecimento =
    "update estabelecimento set cfantasia = ?, crazaosocial = ?, ncidade = ?, cendereco = ?, cbairro = ?, "
    "cfone = ?, ccnpj = ?, cfax = ?, cie = ?, cemail = ?, ccep = ? where ncodigo = 1";

// The city code box takes any text; only a plain number (digits alone) names a
// city. Anything else names none, so the name stays empty and the save is
// refused as for a missing city, instead of storing a code the user never meant.
bool codigoDaCidade(const QString &texto, int &codigo)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    codigo = texto.toInt(&ok);
    return ok;
}

} // namespace

FrmCadEstabelecimento::FrmCadEstabelecimento() : Form(QStringLiteral("FrmCadEstabelecimento")) {}

void FrmCadEstabelecimento::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, QStringLiteral("Estabelecimento"), QStringLiteral("go-home"));

    auto caixa = [window](const QString &nome, int tamanho, int largura) {
        auto *box = new QLineEdit(window);
        box->setObjectName(nome);
        if (tamanho > 0)
            box->setMaxLength(tamanho);
        if (largura > 0)
            box->setFixedWidth(largura);
        return box;
    };
    const QString obrigatorio = QStringLiteral("*");
    Text1 = caixa(QStringLiteral("Text1"), 60, 0);
    define_tag(Text1, obrigatorio);
    Text2 = caixa(QStringLiteral("Text2"), 60, 0);
    define_tag(Text2, obrigatorio);
    Text8 = caixa(QStringLiteral("Text8"), 0, 90);
    define_tag(Text8, obrigatorio);
    Text8->setToolTip(QStringLiteral("Código da cidade: F12 consulta as cidades, F11 cadastra uma nova"));
    Text13 = caixa(QStringLiteral("Text13"), 0, 0);
    define_tag(Text13, obrigatorio);
    Text13->setReadOnly(true);
    Text13->setFocusPolicy(Qt::ClickFocus);
    Command1 = new QPushButton(QStringLiteral("..."), window);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFocusPolicy(Qt::ClickFocus);
    Command1->setFixedWidth(32);
    Command1->setToolTip(QStringLiteral("Consultar cidades (F12)"));
    Text3 = caixa(QStringLiteral("Text3"), 50, 0);
    text12 = caixa(QStringLiteral("text12"), 20, 160);
    Text4 = caixa(QStringLiteral("Text4"), 30, 0);
    Text5 = caixa(QStringLiteral("Text5"), 30, 200);
    Text9 = caixa(QStringLiteral("Text9"), 30, 200);
    Text6 = caixa(QStringLiteral("Text6"), 20, 200);
    Text10 = caixa(QStringLiteral("Text10"), 20, 200);
    Text11 = caixa(QStringLiteral("Text11"), 50, 0);

    auto *campos = new QGridLayout;
    campos->setHorizontalSpacing(8);
    campos->setVerticalSpacing(8);
    auto rotulo = [window](const QString &texto, QLineEdit *box) {
        auto *label = new QLabel(texto, window);
        label->setBuddy(box);
        return label;
    };
    // Columns: label, box, asterisk or second label, second box.
    int r = 0;
    campos->addWidget(rotulo(QStringLiteral("Fantasia"), Text1), r, 0);
    campos->addWidget(Text1, r, 1, 1, 3);
    campos->addWidget(asterisco(window), r++, 4);
    campos->addWidget(rotulo(QStringLiteral("Razão Social"), Text2), r, 0);
    campos->addWidget(Text2, r, 1, 1, 3);
    campos->addWidget(asterisco(window), r++, 4);
    auto *cidade = new QHBoxLayout;
    cidade->setSpacing(6);
    cidade->addWidget(Text8);
    cidade->addWidget(Command1);
    cidade->addWidget(Text13, 1);
    campos->addWidget(rotulo(QStringLiteral("Cidade"), Text8), r, 0);
    campos->addLayout(cidade, r, 1, 1, 3);
    campos->addWidget(asterisco(window), r++, 4);
    campos->addWidget(rotulo(QStringLiteral("Endereço"), Text3), r, 0);
    campos->addWidget(Text3, r++, 1, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("CEP"), text12), r, 0);
    campos->addWidget(text12, r++, 1, Qt::AlignLeft);
    campos->addWidget(rotulo(QStringLiteral("Bairro"), Text4), r, 0);
    campos->addWidget(Text4, r++, 1, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("Fone"), Text5), r, 0);
    campos->addWidget(Text5, r, 1, Qt::AlignLeft);
    campos->addWidget(rotulo(QStringLiteral("Fax"), Text9), r, 2, Qt::AlignRight);
    campos->addWidget(Text9, r++, 3, Qt::AlignLeft);
    campos->addWidget(rotulo(QStringLiteral("CNPJ"), Text6), r, 0);
    campos->addWidget(Text6, r, 1, Qt::AlignLeft);
    campos->addWidget(rotulo(QStringLiteral("IE"), Text10), r, 2, Qt::AlignRight);
    campos->addWidget(Text10, r++, 3, Qt::AlignLeft);
    campos->addWidget(rotulo(QStringLiteral("E-mail"), Text11), r, 0);
    campos->addWidget(Text11, r++, 1, 1, 3);
    campos->setColumnStretch(3, 1);
    campos->setColumnMinimumWidth(3, 200);
    campos->setColumnMinimumWidth(4, 12);
    corpo->addLayout(campos);

    cria_barra_gravar(window, corpo, CmdOk, CmdSair);

    // Tab order as the fields are listed; the city name and "..." have no tab stop.
    const QList<QWidget *> ordem = {Text1, Text2, Text8, Text3, text12, Text4, Text5,
                                    Text9, Text6, Text10, Text11, CmdOk, CmdSair};
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    setKeyPreview(true);
    setCancelButton(CmdSair);
    connect(CmdOk, &QPushButton::clicked, this, &FrmCadEstabelecimento::CmdOk_Click);
    connect(CmdSair, &QPushButton::clicked, this, [this] { close(); });
    connect(Command1, &QPushButton::clicked, this, &FrmCadEstabelecimento::Command1_Click);
    connect(Text8, &QLineEdit::textChanged, this, &FrmCadEstabelecimento::Text8_Change);
    onKeyDown(Text8, teclas_de_consulta([this] { Command1_Click(); }, abre_novo<FrmCadCidades>));
}

void FrmCadEstabelecimento::formLoad()
{
    centraliza_form(window());
    // A refused read leaves the window open with empty boxes; nothing is written unless the user saves.
    if (!abre_registro(rs, data::SqlStatement(LeEstabelecimento)))
        return;
    if (!rs.eof()) {
        Text1->setText(rs.field(u"cfantasia").toString());
        Text2->setText(rs.field(u"crazaosocial").toString());
        Text8->setText(rs.field(u"ncidade").toString());
        Text3->setText(rs.field(u"cendereco").toString());
        Text4->setText(rs.field(u"cbairro").toString());
        Text5->setText(rs.field(u"cfone").toString());
        Text6->setText(rs.field(u"ccnpj").toString());
        Text9->setText(rs.field(u"cfax").toString());
        Text10->setText(rs.field(u"cie").toString());
        Text11->setText(rs.field(u"cemail").toString());
        text12->setText(rs.field(u"ccep").toString());
    }
    rs.close();
}

// Whenever the code changes (typed, loaded or picked), the name of its city, or nothing.
void FrmCadEstabelecimento::Text8_Change()
{
    int codigo = 0;
    if (!codigoDaCidade(Text8->text(), codigo)) {
        Text13->clear();
        return;
    }
    try {
        rs2.open(data::SqlStatement(LeCidade, {codigo}), conexao);
    } catch (const data::DbError &e) {
        rs2.close();
        Text13->clear();
        trata_erro(e);
        return;
    }
    Text13->setText(rs2.eof() ? QString() : rs2.field(u"cnome").toString());
    rs2.close();
}

void FrmCadEstabelecimento::Command1_Click()
{
    FrmConsulta &consulta = instance<FrmConsulta>();
    consulta.cTipoConsula = QStringLiteral("Cidades");
    consulta.showModal();
    // The code box's change handling looks the name up.
    if (isLoaded())
        devolve_consulta(Text8, {});
}

void FrmCadEstabelecimento::CmdOk_Click()
{
    if (!verifica_obrigatorios(window()))
        return;
    int cidade = 0;
    if (!codigoDaCidade(Text8->text(), cidade)) {
        // The name is filled only for a plain code, so this is the same refusal.
        msg::box(QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!"),
                 msg::Buttons::Ok, msg::Icon::Information, QString::fromUtf8(TituloAplicacao));
        return;
    }
    const data::SqlStatement grava(GravaEstabelecimento,
                                   {Text1->text(), Text2->text(), cidade, Text3->text(), Text4->text(),
                                    Text5->text(), Text6->text(), Text9->text(), Text10->text(), Text11->text(),
                                    text12->text()});
    try {
        if (conexao.execute(grava) == 0) {
            // The row is missing from the database: nothing was saved.
            msg::box(QStringLiteral("Registro não localizado!"), msg::Buttons::Ok, msg::Icon::Information,
                     QString::fromUtf8(TituloAplicacao));
            return;
        }
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    close();
}

void FrmCadEstabelecimento::keyDown(int &keyCode, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift)
    foca_com_f5(keyCode, CmdOk);
}

void FrmCadEstabelecimento::keyPress(int &keyAscii)
{
    bloqueia_apostrofo(keyAscii);
    avanca_com_enter(*this, keyAscii);
}
