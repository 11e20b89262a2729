/*
 * Describes the city table to the general registration window and gives other windows a ready
 * configuration for a city code box. The description is plain data handed to the base constructor;
 * loading and saving are left to the base.
 */
#include "FrmCadCidades.h"

#include "frame/Rotinas.h"

namespace {

JanelaCadastro::Configuracao configuracao()
{
    using C = JanelaCadastro::Campo;
    using Conversao = JanelaCadastro::Conversao;
    JanelaCadastro::Configuracao c;
    c.cabecalho = QStringLiteral("Cadastro de cidades");
    c.tabela = QStringLiteral("cidade");
    // The number shown beforehand is only a forecast from the generator named next, so nothing may
    // refer to it before the insert.
    c.novaChave = JanelaCadastro::NovaChave::Previa;
    c.gerador = QStringLiteral("codigo_cidade");
    c.campos = {
        C{.nome = QStringLiteral("Text11"), .rotulo = QStringLiteral("Código"), .coluna = QStringLiteral("ncodigo"),
          .largura = 90, .somenteLeitura = true},
        C{.nome = QStringLiteral("Text1"), .rotulo = QStringLiteral("Nome"), .tamanho = 50, .obrigatorio = true,
          .coluna = QStringLiteral("cnome"), .conversao = Conversao::Proper, .largura = 340},
        // Any character but the apostrophe can be typed.
        C{.nome = QStringLiteral("Text2"), .rotulo = QStringLiteral("UF"), .tamanho = 2, .obrigatorio = true,
          .coluna = QStringLiteral("cuf"), .conversao = Conversao::Maiusculas, .largura = 50},
    };
    return c;
}

} // namespace

FrmCadCidades::FrmCadCidades() : JanelaCadastro(QStringLiteral("FrmCadCidades"), configuracao()) {}

CaixaCodigo::Configuracao FrmCadCidades::caixaCodigo(const QString &codigo, const QString &nome,
                                                     const QString &botao, CaixaCodigo::Regra regra)
{
    CaixaCodigo::Configuracao c;
    c.nomeCodigo = codigo;
    c.nomeNome = nome;
    c.nomeBotao = botao;
    // The placeholder takes the typed code. No key is held back here, so the reserved city 1 is
    // found as well.
    c.consultaNome = QStringLiteral("select cnome from cidade where ncodigo = ?");
    c.consulta = CaixaCodigo::consultaGenerica(QStringLiteral("Cidades"));
    // Passed as a function, not called: the registration window opens only when the box asks for
    // it.
    c.cadastro = abre_novo<FrmCadCidades>;
    c.regra = regra;
    c.tamanhoNome = 50;
    c.dica = QStringLiteral("Código da cidade: F12 consulta as cidades, F11 cadastra uma nova");
    return c;
}
