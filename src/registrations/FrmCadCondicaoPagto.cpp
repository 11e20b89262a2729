#include "FrmCadCondicaoPagto.h"

#include "CondicaoPagto.h"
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

const char *const PreviaCodigo = "select gen_id(codigo_condicao_pagto,0) from rdb$database";
const char *const LeCondicao = "select ncodigo, cdescricao, nparcela from condicao_pagto where ncodigo = ?";
const char *const InsereCondicao = "insert into condicao_pagto (cdescricao, nparcela) values (?, ?)";
const char *const GravaCondicao = "update condicao_pagto set cdescricao = ?, nparcela = ? where ncodigo = ?";

void aviso(const QString &texto)
{
    msg::box(texto, msg::Buttons::Ok, msg::Icon::Information, QString::fromUtf8(TituloAplicacao));
}

} // namespace

FrmCadCondicaoPagto::FrmCadCondicaoPagto() : Form(QStringLiteral("FrmCadCondicaoPagto")) {}

void FrmCadCondicaoPagto::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, QStringLiteral("Condições de pagamento"),
                               QStringLiteral("x-office-calendar"));

    auto caixa = [window](const QString &nome, int largura) {
        auto *box = new QLineEdit(window);
        box->setObjectName(nome);
        box->setFixedWidth(largura);
        return box;
    };
    auto somenteLeitura = [](QLineEdit *box) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
    };
    Text11 = caixa(QStringLiteral("Text11"), 90);
    somenteLeitura(Text11);
    Text2 = caixa(QStringLiteral("Text2"), 60);
    Text2->setMaxLength(3);
    Text3 = caixa(QStringLiteral("Text3"), 520);
    Text3->setMaxLength(condicao::TamanhoMaximoPrazos);
    define_tag(Text3, QStringLiteral("*"));
    somenteLeitura(Text3);
    Label4 = caixa(QStringLiteral("Label4"), 60);
    somenteLeitura(Label4);

    Command1 = new QPushButton(QStringLiteral("Ok"), window);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Inclui o prazo digitado em \"Dias\" (0 = entrada)"));
    Command2 = new QPushButton(QStringLiteral("Corrige"), window);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFocusPolicy(Qt::ClickFocus);
    Command2->setToolTip(QStringLiteral("Retira o último prazo"));

    auto *campos = new QGridLayout;
    campos->setHorizontalSpacing(8);
    campos->setVerticalSpacing(8);
    int r = 0;
    campos->addWidget(new QLabel(QStringLiteral("Código"), window), r, 0);
    campos->addWidget(Text11, r++, 1, Qt::AlignLeft);
    auto *dias = new QHBoxLayout;
    dias->setSpacing(8);
    dias->addWidget(Text2);
    dias->addWidget(Command1);
    dias->addWidget(Command2);
    dias->addStretch(1);
    auto *rotuloDias = new QLabel(QStringLiteral("Dias"), window);
    rotuloDias->setBuddy(Text2);
    campos->addWidget(rotuloDias, r, 0);
    campos->addLayout(dias, r++, 1);
    auto *prazo = new QHBoxLayout;
    prazo->setSpacing(6);
    prazo->addWidget(Text3);
    prazo->addWidget(new QLabel(QStringLiteral("dias"), window));
    prazo->addWidget(asterisco(window));
    prazo->addStretch(1);
    campos->addWidget(new QLabel(QStringLiteral("Prazo"), window), r, 0);
    campos->addLayout(prazo, r++, 1);
    campos->addWidget(new QLabel(QStringLiteral("Parcelas"), window), r, 0);
    campos->addWidget(Label4, r++, 1, Qt::AlignLeft);
    campos->setColumnStretch(1, 1);
    corpo->addLayout(campos);

    cria_barra_gravar(window, corpo, CmdOk, CmdSair);

    // Tab order: "Dias", "Ok", "&Gravar", "&Sair"; the other controls have no tab stop.
    QWidget::setTabOrder(Text2, Command1);
    QWidget::setTabOrder(Command1, CmdOk);
    QWidget::setTabOrder(CmdOk, CmdSair);

    setKeyPreview(true);
    setCancelButton(CmdSair);
    connect(Command1, &QPushButton::clicked, this, &FrmCadCondicaoPagto::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmCadCondicaoPagto::Command2_Click);
    connect(CmdOk, &QPushButton::clicked, this, &FrmCadCondicaoPagto::CmdOk_Click);
    connect(CmdSair, &QPushButton::clicked, this, [this] { close(); });
    onKeyPress(Text2, [this](int &k) { filtra_tecla(Text2, CampoInteiro, k); });
    onValidate(Text2, [this](bool &) { formata_campo(Text2, CampoInteiro); });
}

void FrmCadCondicaoPagto::formLoad()
{
    carrega();
}

// The loading: run when the window opens, and again after a new condition has been saved.
void FrmCadCondicaoPagto::carrega()
{
    centraliza_form(window());
    limpa_campos(window());
    Label4->setText(QStringLiteral("0"));
    if (!binclusao) {
        mostra_dados();
        if (Text11->text() == QLatin1String("1")) {
            // The cash condition keeps its terms.
            for (QWidget *w : {static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command2),
                               static_cast<QWidget *>(Text2), static_cast<QWidget *>(Text3)})
                w->setEnabled(false);
        }
        return;
    }
    mostra_proximo_codigo(Text11, PreviaCodigo);
}

void FrmCadCondicaoPagto::mostra_dados()
{
    window();
    if (!abre_registro(rs, data::SqlStatement(LeCondicao, {codigo_condicao})))
        return;
    if (!rs.eof()) {
        Text3->setText(rs.field(u"cdescricao").toString());
        Text11->setText(rs.field(u"ncodigo").toString());
        Label4->setText(rs.field(u"nparcela").toString());
    }
    rs.close();
}

void FrmCadCondicaoPagto::conta_parcelas()
{
    Label4->setText(QString::number(condicao::conta_prazos(Text3->text())));
}

// "Ok": adds the term of "Dias" after the last one.
void FrmCadCondicaoPagto::Command1_Click()
{
    const QString termo = condicao::termo_dos_dias(Text2->text());
    if (termo.isEmpty())
        return;
    const QString prazos = condicao::acrescenta_prazo(Text3->text(), termo);
    if (prazos.size() > condicao::TamanhoMaximoPrazos) {
        // The column holds 100 characters: the term is not added, and the text stays whole.
        aviso(QStringLiteral("Não é possível incluir este prazo: o texto do prazo passaria de %1 caracteres!")
                  .arg(condicao::TamanhoMaximoPrazos));
        Text2->setFocus(Qt::OtherFocusReason);
        Text2->selectAll();
        return;
    }
    Text3->setText(prazos);
    conta_parcelas();
    Text2->clear();
    Text2->setFocus(Qt::OtherFocusReason);
}

// "Corrige": removes the last term.
void FrmCadCondicaoPagto::Command2_Click()
{
    Text3->setText(condicao::remove_ultimo_prazo(Text3->text()));
    conta_parcelas();
}

void FrmCadCondicaoPagto::CmdOk_Click()
{
    if (!verifica_obrigatorios(window()))
        return;
    const QString prazos = proper_case(Text3->text());
    const int parcelas = Label4->text().toInt();
    try {
        if (binclusao) {
            conexao.execute(data::SqlStatement(InsereCondicao, {prazos, parcelas}));
        } else if (conexao.execute(data::SqlStatement(GravaCondicao, {prazos, parcelas, codigo_condicao})) == 0) {
            // The condition is gone (deleted at another workstation): nothing was saved.
            aviso(QStringLiteral("Registro não localizado!"));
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
    carrega();
    Text2->setFocus(Qt::OtherFocusReason);
}

void FrmCadCondicaoPagto::keyDown(int &keyCode, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift)
    foca_com_f5(keyCode, CmdOk);
}

void FrmCadCondicaoPagto::keyPress(int &keyAscii)
{
    bloqueia_apostrofo(keyAscii);
    avanca_com_enter(*this, keyAscii);
}
