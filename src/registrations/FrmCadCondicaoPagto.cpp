/*
 * Sets up the window for payment conditions and the buttons that build a condition's list of
 * terms. The configuration describes the fields, and the base window is built from it. Terms are
 * not typed into the stored text: "Ok" turns the days in "Text2" into a term and appends it to
 * "Text3", and "Corrige" takes the last one off. Both then recount the terms into "Label4", so the
 * text and its count change together. The text rules themselves are in the condicao functions.
 */
#include "FrmCadCondicaoPagto.h"

#include "CondicaoPagto.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "forms/MessageBox.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// "Text2" names no column, so it is only an entry box; the key, the text and the count are the
// fields tied to columns. "Text3" and "Label4" are read-only because the buttons write them, which
// keeps nparcela in step with cdescricao.
JanelaCadastro::Configuracao configuracao()
{
    using C = JanelaCadastro::Campo;
    JanelaCadastro::Configuracao c;
    c.cabecalho = QStringLiteral("Condições de pagamento");
    c.icone = QStringLiteral("x-office-calendar");
    c.reserva = QStyle::SP_FileDialogContentsView;
    c.tabela = QStringLiteral("condicao_pagto");
    c.novaChave = JanelaCadastro::NovaChave::Previa;
    c.gerador = QStringLiteral("codigo_condicao_pagto");
    c.campos = {
        C{.nome = QStringLiteral("Text11"), .rotulo = QStringLiteral("Código"), .coluna = QStringLiteral("ncodigo"),
          .largura = 90, .somenteLeitura = true},
        // The term being entered: "Ok" adds it to the terms, "Corrige" takes the last one off.
        C{.nome = QStringLiteral("Text2"), .rotulo = QStringLiteral("Dias"), .tamanho = 3, .teclas = CampoInteiro,
          .formato = CampoInteiro, .largura = 60},
        C{.nome = QStringLiteral("Text3"), .rotulo = QStringLiteral("Prazo"), .tamanho = condicao::TamanhoMaximoPrazos,
          .obrigatorio = true, .coluna = QStringLiteral("cdescricao"), .conversao = JanelaCadastro::Conversao::Proper,
          .largura = 600, .somenteLeitura = true, .sufixo = QStringLiteral("dias")}, // wide enough for 100 characters
        C{.nome = QStringLiteral("Label4"), .rotulo = QStringLiteral("Parcelas"), .coluna = QStringLiteral("nparcela"),
          .conversao = JanelaCadastro::Conversao::Inteiro, .largura = 60, .somenteLeitura = true,
          .inicial = QStringLiteral("0")},
    };
    return c;
}

void aviso(const QString &texto)
{
    forms::msg::box(texto, forms::msg::Buttons::Ok, forms::msg::Icon::Information, QString::fromUtf8(TituloAplicacao));
}

} // namespace

FrmCadCondicaoPagto::FrmCadCondicaoPagto() : JanelaCadastro(QStringLiteral("FrmCadCondicaoPagto"), configuracao()) {}

// The caller chooses the object names of the three widgets and the rule, so one window can hold
// several code boxes without a clash. The name query takes the code as its single parameter, and
// the name box gets the same length limit as the stored text.
CaixaCodigo::Configuracao FrmCadCondicaoPagto::caixaCodigo(const QString &codigo, const QString &nome,
                                                           const QString &botao, CaixaCodigo::Regra regra)
{
    CaixaCodigo::Configuracao c;
    c.nomeCodigo = codigo;
    c.nomeNome = nome;
    c.nomeBotao = botao;
    c.consultaNome = QStringLiteral("select cdescricao from condicao_pagto where ncodigo = ?");
    c.consulta = CaixaCodigo::consultaGenerica(QStringLiteral("Condições"));
    c.cadastro = abre_novo<FrmCadCondicaoPagto>;
    c.regra = regra;
    c.tamanhoNome = condicao::TamanhoMaximoPrazos;
    c.dica = QStringLiteral("Código da condição de pagamento: F12 consulta as condições, F11 cadastra uma nova");
    return c;
}

// Acts only on the row of "Text2", so the two buttons are created once and stand beside the days
// they work on. carregado() later uses the pointers kept here.
void FrmCadCondicaoPagto::completaLinha(const QString &campo, QWidget *pai, QBoxLayout *linha)
{
    if (campo != QLatin1String("Text2"))
        return;
    Command1 = new QPushButton(QStringLiteral("Ok"), pai);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Inclui o prazo digitado em \"Dias\" (0 = entrada)"));
    Command2 = new QPushButton(QStringLiteral("Corrige"), pai);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Focus by click only: Tab passes this button by.
    Command2->setFocusPolicy(Qt::ClickFocus);
    Command2->setToolTip(QStringLiteral("Retira o último prazo"));
    linha->addWidget(Command1);
    linha->addWidget(Command2);
    connect(Command1, &QPushButton::clicked, this, &FrmCadCondicaoPagto::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmCadCondicaoPagto::Command2_Click);
}

void FrmCadCondicaoPagto::carregado()
{
    // The test reads the code shown in "Text11", so it needs the record's fields filled in first.
    // A new condition is left editable whatever code it previews.
    if (binclusao || caixa(QStringLiteral("Text11"))->text() != QLatin1String("1"))
        return;
    // The cash condition keeps its terms.
    for (QWidget *w : {static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command2),
                       static_cast<QWidget *>(caixa(QStringLiteral("Text2"))),
                       static_cast<QWidget *>(caixa(QStringLiteral("Text3")))})
        w->setEnabled(false);
}

void FrmCadCondicaoPagto::conta_parcelas()
{
    // Counts from the whole text instead of adding or subtracting one, so the number is right
    // after either button and does not depend on its former value.
    caixa(QStringLiteral("Label4"))->setText(QString::number(condicao::conta_prazos(caixa(QStringLiteral("Text3"))->text())));
}

// "Ok": adds the term of "Dias" after the last one.
void FrmCadCondicaoPagto::Command1_Click()
{
    QLineEdit *Text2 = caixa(QStringLiteral("Text2"));
    QLineEdit *Text3 = caixa(QStringLiteral("Text3"));
    const QString termo = condicao::termo_dos_dias(Text2->text());
    if (termo.isEmpty())
        return;
    // The longer text is built apart and measured before "Text3" is touched. With the limit of
    // 100, a result of exactly 100 characters is accepted and one of 101 is refused.
    const QString prazos = condicao::acrescenta_prazo(Text3->text(), termo);
    if (prazos.size() > condicao::TamanhoMaximoPrazos) {
        // The column holds 100 characters: the term is not added, and the text stays whole.
        aviso(QStringLiteral("Não é possível incluir este prazo: o texto do prazo passaria de %1 caracteres!")
                  .arg(condicao::TamanhoMaximoPrazos));
        // After a refusal the days stay in the box, selected, so that typing replaces them.
        Text2->setFocus(Qt::OtherFocusReason);
        Text2->selectAll();
        return;
    }
    Text3->setText(prazos);
    conta_parcelas();
    // The empty box with the focus is ready for the next term, so several can be entered in a row.
    Text2->clear();
    Text2->setFocus(Qt::OtherFocusReason);
}

// "Corrige": removes the last term.
void FrmCadCondicaoPagto::Command2_Click()
{
    QLineEdit *Text3 = caixa(QStringLiteral("Text3"));
    Text3->setText(condicao::remove_ultimo_prazo(Text3->text()));
    conta_parcelas();
}
