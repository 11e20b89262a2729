/*
 * Builds a row of a code box, a read-only name box and a search button, and keeps the name in step
 * with the code by querying the database. The configured rule decides when: on each change of the
 * text, or when the box is validated. Both ways go through buscaNome, which tells a missing record
 * from a refused query, so that only the former can hold the user in the box.
 */
#include "CaixaCodigo.h"

#include "Consulta.h"
#include "FrmConsulta.h"
#include "Inicio.h"
#include "Janelas.h"
#include "Rotinas.h"
#include "data/Recordset.h"
#include "data/SqlStatement.h"
#include "forms/Form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// The widgets and this object belong to `pai`. The configuration is moved into m_cfg first, so the
// body must read m_cfg and not the parameter.
CaixaCodigo::CaixaCodigo(forms::Form &janela, QWidget *pai, Configuracao configuracao)
    : QObject(pai), m_janela(janela), m_cfg(std::move(configuracao))
{
    m_codigo = new QLineEdit(pai);
    m_codigo->setObjectName(m_cfg.nomeCodigo);
    if (m_cfg.tamanho > 0)
        m_codigo->setMaxLength(m_cfg.tamanho);
    if (m_cfg.largura > 0)
        m_codigo->setFixedWidth(m_cfg.largura);
    m_codigo->setToolTip(m_cfg.dica);

    m_nome = new QLineEdit(pai);
    m_nome->setObjectName(m_cfg.nomeNome);
    m_nome->setReadOnly(true);
    // Focus by click only, here and on the button, so Tab goes from the code straight past both.
    m_nome->setFocusPolicy(Qt::ClickFocus);
    if (m_cfg.tamanhoNome > 0)
        m_nome->setMaxLength(m_cfg.tamanhoNome);

    m_botao = new QPushButton(QStringLiteral("..."), pai);
    m_botao->setObjectName(m_cfg.nomeBotao);
    m_botao->setFocusPolicy(Qt::ClickFocus);
    m_botao->setFixedWidth(32);
    m_botao->setToolTip(m_cfg.dica);

    if (m_cfg.obrigatorio) {
        define_tag(m_codigo, QStringLiteral("*"));
        define_tag(m_nome, QStringLiteral("*"));
    }

    // Has no parent yet; it gains an owner when it is placed in another layout or on a widget.
    m_linha = new QHBoxLayout;
    m_linha->setSpacing(6);
    m_linha->addWidget(m_codigo);
    m_linha->addWidget(m_nome, 1);
    if (m_cfg.obrigatorio)
        m_linha->addWidget(asterisco(pai));
    m_linha->addWidget(m_botao);

    connect(m_botao, &QPushButton::clicked, this, &CaixaCodigo::consulta);
    janela.onKeyDown(m_codigo, teclas_de_consulta([this] { consulta(); }, [this] { cadastra(); }));
    if (m_cfg.somenteDigitos)
        janela.onKeyPress(m_codigo, [this](int &k) { filtra_tecla(m_codigo, CampoInteiro, k); });
    if (m_cfg.regra == Regra::NomeAcompanhaTexto) {
        connect(m_codigo, &QLineEdit::textChanged, this, &CaixaCodigo::acompanhaTexto);
    } else {
        janela.onValidate(m_codigo, [this](bool &cancel) {
            // A refusal returns before formatting, which leaves the text as the user typed it.
            if (!valida()) {
                cancel = true;
                return;
            }
            if (m_cfg.somenteDigitos)
                formata_campo(m_codigo, CampoInteiro);
        });
    }
}

bool CaixaCodigo::chave(int &codigo) const
{
    return le_codigo(m_codigo->text(), codigo);
}

// Looks up the name of the record the box names into `nome` (empty when it
// names none). A refused query has been reported when this returns.
CaixaCodigo::Busca CaixaCodigo::buscaNome(QString &nome)
{
    nome.clear();
    int codigo = 0;
    // Runs on every path without a record, so that the other fields can drop what an earlier one
    // left there.
    const auto nenhum = [this] {
        if (m_cfg.outrosCampos)
            m_cfg.outrosCampos(nullptr);
    };
    if (!chave(codigo)) {
        nenhum();
        return Busca::NaoAchou;
    }
    if (!abre_registro(rs2, data::SqlStatement(m_cfg.consultaNome, {codigo}))) {
        nenhum();
        return Busca::Falhou;
    }
    const bool achou = !rs2.eof();
    if (achou) {
        // The query must return the name as its first column.
        nome = rs2.field(0).toString();
        if (m_cfg.outrosCampos)
            m_cfg.outrosCampos(&rs2);
    }
    // Closed only after outrosCampos has read its fields from the open record.
    rs2.close();
    if (!achou)
        nenhum();
    return achou ? Busca::Achou : Busca::NaoAchou;
}

// A name longer than its box is read from its start.
void CaixaCodigo::mostraNome(const QString &nome)
{
    m_nome->setText(nome);
    m_nome->setCursorPosition(0);
}

// Runs at each change, so typing 123 looks up 1, 12 and 123. It reports no missing record, since a
// half-typed code is normal.
void CaixaCodigo::acompanhaTexto()
{
    QString nome;
    buscaNome(nome);
    mostraNome(nome);
}

// False only when no record was found; a refused query also returns true, with the name left
// empty.
bool CaixaCodigo::atualizaNome()
{
    QString nome;
    const Busca busca = buscaNome(nome);
    mostraNome(nome);
    return busca != Busca::NaoAchou;
}

bool CaixaCodigo::valida()
{
    QString nome;
    const Busca busca = buscaNome(nome);
    mostraNome(nome);
    // An empty box names nothing and asks for nothing; a refused query does not hold the user in the box.
    if (m_codigo->text().isEmpty() || busca != Busca::NaoAchou || m_cfg.regra != Regra::RegistroNaoLocalizado)
        return true;
    registro_nao_localizado(m_codigo);
    return false;
}

// setText signals only a real change. Setting "5" over "5" would look nothing up, so that case
// asks for the name itself; doing so always would query twice.
void CaixaCodigo::defineCodigo(const QString &texto)
{
    const bool mudou = m_codigo->text() != texto;
    m_codigo->setText(texto);
    if (m_cfg.regra != Regra::NomeAcompanhaTexto)
        valida();
    else if (!mudou)
        acompanhaTexto();
}

void CaixaCodigo::consulta()
{
    if (!m_cfg.consulta)
        return;
    QPointer<CaixaCodigo> viva(this);
    m_cfg.consulta();
    // The window may have closed meanwhile, taking this box with it.
    if (!viva || !m_janela.isLoaded())
        return;
    if (m_cfg.regra == Regra::NomeAcompanhaTexto)
        devolve_consulta(m_codigo, {}); // the change of the text looks the name up
    else
        devolve_consulta(m_codigo, [this] { valida(); });
}

void CaixaCodigo::cadastra()
{
    if (m_cfg.cadastro)
        m_cfg.cadastro();
}

// The closure keeps its own copy of `tipo`, since it runs after this function has returned. The
// form is fetched at that moment, and its type must be set before showModal blocks.
std::function<void()> CaixaCodigo::consultaGenerica(const QString &tipo)
{
    return [tipo] {
        FrmConsulta &consulta = forms::instance<FrmConsulta>();
        consulta.cTipoConsula = tipo;
        consulta.showModal();
    };
}
