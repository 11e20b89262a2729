/*
 * Describes the residential page as a list of fields that a registration window appends to its
 * own, so its boxes, limits and columns are kept in one place.
 */
#include "CamposPessoa.h"

#include "FrmCadCidades.h"

// The columns belong to the table of the window that uses the list, so that table needs ncidade,
// ccep, cendereco, cbairro, cfone, cfax and cobs. The object names are taken too: Text3 to Text7,
// Text10, Text12, Textcidade and Command1 must not be used again in the window's own fields,
// because boxes are looked up by name.
QList<JanelaCadastro::Campo> campos_residenciais(int pagina, CaixaCodigo::Regra regraCidade)
{
    using C = JanelaCadastro::Campo;
    using Conversao = JanelaCadastro::Conversao;
    return {
        C{.nome = QStringLiteral("Text3"), .rotulo = QStringLiteral("Cidade"), .tipo = JanelaCadastro::Tipo::Codigo,
          .pagina = pagina, .tamanho = 50, .obrigatorio = true, .coluna = QStringLiteral("ncidade"),
          .codigo = FrmCadCidades::caixaCodigo(QStringLiteral("Text3"), QStringLiteral("Textcidade"),
                                               QStringLiteral("Command1"), regraCidade)},
        C{.nome = QStringLiteral("Text12"), .rotulo = QStringLiteral("Cep"), .pagina = pagina, .tamanho = 20,
          .coluna = QStringLiteral("ccep"), .largura = 180},
        C{.nome = QStringLiteral("Text4"), .rotulo = QStringLiteral("Endereço"), .pagina = pagina, .tamanho = 40,
          .coluna = QStringLiteral("cendereco"), .conversao = Conversao::Proper},
        C{.nome = QStringLiteral("Text5"), .rotulo = QStringLiteral("Bairro"), .pagina = pagina, .tamanho = 30,
          .coluna = QStringLiteral("cbairro"), .conversao = Conversao::Proper},
        C{.nome = QStringLiteral("Text6"), .rotulo = QStringLiteral("Fone"), .pagina = pagina, .tamanho = 20,
          .coluna = QStringLiteral("cfone"), .largura = 180},
        C{.nome = QStringLiteral("Text7"), .rotulo = QStringLiteral("Fax"), .pagina = pagina, .tamanho = 20,
          .coluna = QStringLiteral("cfax"), .largura = 180, .aoLado = true},
        C{.nome = QStringLiteral("Text10"), .rotulo = QStringLiteral("Obs"), .pagina = pagina, .tamanho = 100,
          .coluna = QStringLiteral("cobs")},
    };
}
