#include "FrmCadCidades.h"

#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "forms/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace forms;

namespace {

const char *const PreviaCodigo = "select gen_id(codigo_cidade,0) from rdb$database";
const char *const LeCidade = "select ncodigo, cnome, cuf from cidade where ncodigo = ?";
const char *const InsereCidade = "insert into cidade (cnome, cuf) values (?, ?)";
const char *const GravaCidade = "update cidade set cnome = ?, cuf = ? where ncodigo = ?";

} // namespace

FrmCadCidades::FrmCadCidades() : Form(QStringLiteral("FrmCadCidades")) {}

void FrmCadCidades::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, QStringLiteral("Cadastro de cidades"),
                               QStringLiteral("accessories-text-editor"), QStyle::SP_FileDialogDetailedView);

    auto *campos = new QGridLayout;
    campos->setHorizontalSpacing(8);
    campos->setVerticalSpacing(8);
    Text11 = new QLineEdit(window);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text11->setReadOnly(true);
    Text11->setFocusPolicy(Qt::ClickFocus);
    Text11->setFixedWidth(90);
    Text1 = new QLineEdit(window);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(50);
    Text1->setProperty("tag", QStringLiteral("*"));
    Text1->setFixedWidth(340);
    Text2 = new QLineEdit(window);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(2);
    Text2->setProperty("tag", QStringLiteral("*"));
    Text2->setFixedWidth(50);
    campos->addWidget(new QLabel(QStringLiteral("Código"), window), 0, 0);
    campos->addWidget(Text11, 0, 1, Qt::AlignLeft);
    campos->addWidget(new QLabel(QStringLiteral("Nome"), window), 1, 0);
    campos->addWidget(Text1, 1, 1);
    campos->addWidget(asterisco(window), 1, 2);
    campos->addWidget(new QLabel(QStringLiteral("UF"), window), 2, 0);
    campos->addWidget(Text2, 2, 1, Qt::AlignLeft);
    campos->addWidget(asterisco(window), 2, 2);
    campos->setColumnStretch(3, 1);
    corpo->addLayout(campos);

    cria_barra_gravar(window, corpo, CmdOk, CmdSair);

    QWidget::setTabOrder(Text1, Text2);
    QWidget::setTabOrder(Text2, CmdOk);
    QWidget::setTabOrder(CmdOk, CmdSair);

    setKeyPreview(true);
    setCancelButton(CmdSair);
    connect(CmdOk, &QPushButton::clicked, this, &FrmCadCidades::CmdOk_Click);
    connect(CmdSair, &QPushButton::clicked, this, [this] { close(); });
}

void FrmCadCidades::formLoad()
{
    carrega();
}

// The loading: run when the window opens, and again after a new city has been saved.
void FrmCadCidades::carrega()
{
    centraliza_form(window());
    if (!binclusao) {
        mostra_dados();
        return;
    }
    mostra_proximo_codigo(Text11, PreviaCodigo);
}

void FrmCadCidades::mostra_dados()
{
    window();
    if (!abre_registro(rs, data::SqlStatement(LeCidade, {codigo_cidade})))
        return;
    if (!rs.eof()) {
        Text11->setText(rs.field(u"ncodigo").toString());
        Text1->setText(rs.field(u"cnome").toString());
        Text2->setText(rs.field(u"cuf").toString());
    }
    rs.close();
}

void FrmCadCidades::CmdOk_Click()
{
    if (!verifica_obrigatorios(window()))
        return;
    const QString nome = proper_case(Text1->text());
    const QString uf = Text2->text().toUpper();
    try {
        if (binclusao) {
            conexao.execute(data::SqlStatement(InsereCidade, {nome, uf}));
        } else if (conexao.execute(data::SqlStatement(GravaCidade, {nome, uf, codigo_cidade})) == 0) {
            // The city is gone (deleted at another workstation): nothing was saved.
            msg::box(QStringLiteral("Registro não localizado!"), msg::Buttons::Ok, msg::Icon::Information,
                     QString::fromUtf8(TituloAplicacao));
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
    limpa_campos(window());
    carrega();
    Text1->setFocus(Qt::OtherFocusReason);
}

void FrmCadCidades::keyDown(int &keyCode, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift)
    foca_com_f5(keyCode, CmdOk);
}

void FrmCadCidades::keyPress(int &keyAscii)
{
    bloqueia_apostrofo(keyAscii);
    avanca_com_enter(*this, keyAscii);
}
