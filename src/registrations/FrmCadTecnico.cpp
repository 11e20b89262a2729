#include "FrmCadTecnico.h"

#include "CamposPessoa.h"
#include "ValidaDocumento.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "forms/MessageBox.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace forms;

namespace {

JanelaCadastro::Configuracao configuracao()
{
    using C = JanelaCadastro::Campo;
    using Conversao = JanelaCadastro::Conversao;
    JanelaCadastro::Configuracao c;
    c.cabecalho = QStringLiteral("Técnicos");
    c.tabela = QStringLiteral("tecnico");
    c.novaChave = JanelaCadastro::NovaChave::Previa;
    c.gerador = QStringLiteral("codigo_tecnico");
    c.paginas = {QStringLiteral("Dados Principais"), QStringLiteral("Dados Residênciais")};
    c.largura = 730; // "Obs" shows its 100 characters
    c.campos = {
        // "Dados Principais"
        C{.nome = QStringLiteral("Text11"), .rotulo = QStringLiteral("Código"), .coluna = QStringLiteral("ncodigo"),
          .largura = 90, .somenteLeitura = true},
        C{.nome = QStringLiteral("Text1"), .rotulo = QStringLiteral("Nome"), .tamanho = 50, .obrigatorio = true,
          .coluna = QStringLiteral("cfantasia"), .conversao = Conversao::Proper},
        C{.nome = QStringLiteral("Text8"), .rotulo = QStringLiteral("Cpf"), .tamanho = 20, .teclas = CampoInteiro,
          .coluna = QStringLiteral("ccnpj"), .largura = 180},
        C{.nome = QStringLiteral("Text9"), .rotulo = QStringLiteral("Rg"), .tamanho = 20,
          .coluna = QStringLiteral("cie"), .largura = 180, .aoLado = true},
        C{.nome = QStringLiteral("Text13"), .rotulo = QStringLiteral("E-mail"), .tamanho = 255,
          .coluna = QStringLiteral("cemail"), .conversao = Conversao::Proper},
        C{.nome = QStringLiteral("Text14"), .rotulo = QStringLiteral("Contato"), .tamanho = 30,
          .coluna = QStringLiteral("ccontato"), .conversao = Conversao::Proper},
        // A percentage: digits and the comma; emptied when left if it is no number.
        C{.nome = QStringLiteral("Text2"), .rotulo = QStringLiteral("Comissão"), .tamanho = 4, .obrigatorio = true,
          .teclas = CampoDecimal, .formato = CampoInteiro, .coluna = QStringLiteral("ncomissao"),
          .conversao = Conversao::Decimal, .largura = 60, .mudaPagina = true, .inicial = QStringLiteral("0"),
          .sufixo = QStringLiteral("%")},
    };
    // "Dados Residênciais". A city code that names no city is refused, the focus kept in it.
    c.campos << campos_residenciais(1, CaixaCodigo::Regra::RegistroNaoLocalizado);
    return c;
}

// Selects the whole text of a box whenever it gets the focus, so that typing
// replaces it. A click places the caret after the focus has come, so then the
// selection waits for the click to be over.
class SelecionaAoEntrar : public QObject
{
public:
    explicit SelecionaAoEntrar(QLineEdit *caixa) : QObject(caixa) { caixa->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *caixa = static_cast<QLineEdit *>(watched);
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
                QTimer::singleShot(0, caixa, [caixa = QPointer<QLineEdit>(caixa)] {
                    if (caixa)
                        caixa->selectAll();
                });
            } else {
                caixa->selectAll();
            }
        }
        return false;
    }
};

} // namespace

FrmCadTecnico::FrmCadTecnico() : JanelaCadastro(QStringLiteral("FrmCadTecnico"), configuracao()) {}

void FrmCadTecnico::montado()
{
    new SelecionaAoEntrar(caixa(QStringLiteral("Text2")));
    onValidate(caixa(QStringLiteral("Text8")), [this](bool &cancel) { Text8_LostFocus(cancel); });
}

// A CPF is tested when the box is left; an empty one never is.
void FrmCadTecnico::Text8_LostFocus(bool &cancel)
{
    QLineEdit *Text8 = caixa(QStringLiteral("Text8"));
    if (Text8->text().isEmpty() || FU_ValidaCPF(Text8->text()))
        return;
    cancel = true;
    Text8->setFocus(Qt::OtherFocusReason);
    msg::box(QStringLiteral("O número de cpf informado está incorreto!"), msg::Buttons::Ok, msg::Icon::Information,
             QString::fromUtf8(TituloAplicacao));
    Text8->selectAll();
}
