/*
 * Describes the window that edits the establishment's data; all of its behaviour here comes from
 * the configuration handed to the base window. The window works on one fixed row, so no key is
 * passed in or chosen. The city is the one field that refers to another record, through a code box
 * borrowed from the city window and adjusted for this use.
 */
#include "FrmCadEstabelecimento.h"

#include "FrmCadCidades.h"

namespace {

JanelaCadastro::Configuracao configuracao()
{
    using C = JanelaCadastro::Campo;
    JanelaCadastro::Configuracao c;
    c.cabecalho = QStringLiteral("Estabelecimento");
    c.icone = QStringLiteral("go-home");
    c.reserva = QStyle::SP_FileDialogContentsView;
    c.tabela = QStringLiteral("estabelecimento");
    // This mode and chaveFixa go together: the key is always 1, with no generator or provisional
    // insert set up here.
    c.novaChave = JanelaCadastro::NovaChave::Fixa;
    c.chaveFixa = 1;
    c.campoChave.clear(); // the window shows no key ("Text11" is its e-mail)
    c.largura = 620; // the city name shows its 50 characters beside the code
    // The city code takes any text, with no length limit; only a plain number names a city.
    CaixaCodigo::Configuracao cidade = FrmCadCidades::caixaCodigo(
        QStringLiteral("Text8"), QStringLiteral("Text13"), QStringLiteral("Command1"),
        CaixaCodigo::Regra::NomeAcompanhaTexto);
    // Changes only this window's copy of the city configuration. It must come before the field
    // list below, which copies cidade into the "Text8" field; a later change would not reach the
    // window.
    cidade.somenteDigitos = false;
    // Every value is stored as typed.
    c.campos = {
        C{.nome = QStringLiteral("Text1"), .rotulo = QStringLiteral("Fantasia"), .tamanho = 60, .obrigatorio = true,
          .coluna = QStringLiteral("cfantasia")},
        C{.nome = QStringLiteral("Text2"), .rotulo = QStringLiteral("Razão Social"), .tamanho = 60,
          .obrigatorio = true, .coluna = QStringLiteral("crazaosocial")},
        C{.nome = QStringLiteral("Text8"), .rotulo = QStringLiteral("Cidade"), .tipo = JanelaCadastro::Tipo::Codigo,
          .obrigatorio = true, .coluna = QStringLiteral("ncidade"), .codigo = cidade},
        C{.nome = QStringLiteral("Text3"), .rotulo = QStringLiteral("Endereço"), .tamanho = 50,
          .coluna = QStringLiteral("cendereco")},
        C{.nome = QStringLiteral("text12"), .rotulo = QStringLiteral("CEP"), .tamanho = 20,
          .coluna = QStringLiteral("ccep"), .largura = 160},
        C{.nome = QStringLiteral("Text4"), .rotulo = QStringLiteral("Bairro"), .tamanho = 30,
          .coluna = QStringLiteral("cbairro")},
        C{.nome = QStringLiteral("Text5"), .rotulo = QStringLiteral("Fone"), .tamanho = 30,
          .coluna = QStringLiteral("cfone"), .largura = 200},
        C{.nome = QStringLiteral("Text9"), .rotulo = QStringLiteral("Fax"), .tamanho = 30,
          .coluna = QStringLiteral("cfax"), .largura = 200, .aoLado = true},
        C{.nome = QStringLiteral("Text6"), .rotulo = QStringLiteral("CNPJ"), .tamanho = 20,
          .coluna = QStringLiteral("ccnpj"), .largura = 200},
        C{.nome = QStringLiteral("Text10"), .rotulo = QStringLiteral("IE"), .tamanho = 20,
          .coluna = QStringLiteral("cie"), .largura = 200, .aoLado = true},
        C{.nome = QStringLiteral("Text11"), .rotulo = QStringLiteral("E-mail"), .tamanho = 50,
          .coluna = QStringLiteral("cemail")},
    };
    return c;
}

} // namespace

// The name given to the base is the class name, as in the other registration windows.
// configuracao() runs anew for each window built, so no settings are shared between instances.
FrmCadEstabelecimento::FrmCadEstabelecimento()
    : JanelaCadastro(QStringLiteral("FrmCadEstabelecimento"), configuracao())
{
}
