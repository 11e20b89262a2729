/*
 * Builds a search window from its Configuracao and runs it: the derived window supplies the query
 * and the record window, and the code here fills the grid and acts on its current row. Every
 * search goes through procura, whether it comes from the search button, the opening of the window
 * or relista after a record was shown or deleted. The grid holds the only state of the selection:
 * the key is read from column 0 each time it is needed, and an empty key means that no row is
 * chosen. build must have run before the other methods, because they use the grid and buttons it
 * creates.
 */
#include "JanelaPesquisa.h"

#include "Inicio.h"
#include "Rotinas.h"
#include "forms/Grid.h"
#include "forms/MessageBox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace forms;

JanelaPesquisa::JanelaPesquisa(const QString &className, Configuracao configuracao)
    : Form(className), m_cfg(std::move(configuracao))
{
}

QLineEdit *JanelaPesquisa::filtro(QWidget *janela, QBoxLayout *linha, const QString &nome, const QString &rotulo,
                                  int largura)
{
    // With a width the box is fixed and its column gets stretch 0; with 0 the column gets stretch
    // 1, so two such filters share the space that the fixed ones leave.
    auto *coluna = new QVBoxLayout;
    coluna->setSpacing(2);
    auto *label = new QLabel(rotulo, janela);
    auto *box = new QLineEdit(janela);
    box->setObjectName(nome);
    // The buddy lets an "&" in the label text act as a keyboard shortcut to the box.
    label->setBuddy(box);
    if (largura > 0)
        box->setFixedWidth(twips(largura));
    coluna->addWidget(label);
    coluna->addWidget(box);
    linha->addLayout(coluna, largura > 0 ? 0 : 1);
    return box;
}

QPushButton *JanelaPesquisa::botaoLinha(QWidget *janela, QBoxLayout *linha, const QString &nome,
                                        const QString &texto)
{
    auto *b = new QPushButton(texto, janela);
    b->setObjectName(nome);
    b->setMinimumWidth(twips(1300));
    // A null linha creates the button without placing it, which lets build decide the positions
    // later.
    if (linha)
        linha->addWidget(b);
    return b;
}

void JanelaPesquisa::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, m_cfg.cabecalho, QStringLiteral("system-search"),
                               QStyle::SP_FileDialogContentsView, 8);

    QList<QWidget *> filtros;
    if (!m_cfg.listaFixa) {
        auto *linhaFiltros = new QHBoxLayout;
        linhaFiltros->setSpacing(8);
        // The filters are recognised as the children the window gains during criaFiltros, so a
        // filter must have the window itself as parent to get its place in the tab order. Labels
        // take no focus and are left out.
        const qsizetype antesDosFiltros = window->children().size();
        criaFiltros(window, linhaFiltros);
        for (QObject *o : window->children().mid(antesDosFiltros))
            if (auto *w = qobject_cast<QWidget *>(o); w && w->focusPolicy() != Qt::NoFocus)
                filtros << w;
        botaoProcurar = new QPushButton(m_cfg.textoProcurar, window);
        botaoProcurar->setObjectName(m_cfg.nomeProcurar);
        linhaFiltros->addWidget(botaoProcurar, 0, Qt::AlignBottom);
        corpo->addLayout(linhaFiltros);
    }

    Grid1 = cria_lista(window, m_cfg.colunas, m_cfg.linhasMinimas);
    configura_grid();
    corpo->addWidget(Grid1);

    auto *linha = new QFrame(window);
    linha->setObjectName(QStringLiteral("Line1"));
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    corpo->addWidget(linha);

    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(8);
    auto botao = [this, window](const QString &nome, const QString &texto) {
        return botaoLinha(window, nullptr, nome, texto);
    };
    if (m_cfg.devolveCodigo)
        botaoAceitar = botao(m_cfg.nomeAceitar, QStringLiteral("&Aceitar"));
    if (m_cfg.temDetalhes)
        botaoDetalhes = botao(m_cfg.nomeDetalhes, m_cfg.textoDetalhes);
    if (m_cfg.temExcluir)
        botaoExcluir = botao(m_cfg.nomeExcluir, QStringLiteral("&Excluir"));
    botaoSair = botao(m_cfg.nomeSair, QStringLiteral("&Sair"));
    // Buttons switched off in the configuration stay null, so this loop and the later ones test
    // each pointer before using it.
    for (QPushButton *b : {botaoAceitar, botaoDetalhes, botaoExcluir})
        if (b)
            botoes->addWidget(b);
    // Position of the first extra button in the row. With "&Detalhes" and "&Excluir" but no
    // "&Aceitar" it is 2, and the tab order below picks up the extras from there.
    const int antesDosExtras = botoes->count();
    criaBotoesLinha(window, botoes);
    botoes->addStretch(1);
    botoes->addWidget(botaoSair);
    corpo->addLayout(botoes);

    // Tab order: the filters as created, the search button, the grid, the row buttons, "&Sair".
    QWidget *anterior = nullptr;
    const QList<QWidget *> ordem = [&] {
        QList<QWidget *> lista = filtros;
        if (botaoProcurar)
            lista << botaoProcurar;
        lista << Grid1;
        for (QPushButton *b : {botaoAceitar, botaoDetalhes, botaoExcluir})
            if (b)
                lista << b;
        // The stretch has no widget and is skipped; "&Sair" is passed over here because it is
        // appended last. An extra placed inside a nested layout would not be found.
        for (int i = antesDosExtras; i < botoes->count(); ++i)
            if (QWidget *w = botoes->itemAt(i)->widget(); w && w != botaoSair)
                lista << w;
        lista << botaoSair;
        return lista;
    }();
    for (QWidget *w : ordem) {
        if (anterior)
            QWidget::setTabOrder(anterior, w);
        anterior = w;
    }

    setKeyPreview(true);
    setCancelButton(botaoSair);
    if (botaoProcurar)
        connect(botaoProcurar, &QPushButton::clicked, this, [this] {
            // Only a click checks the filters; the searches made at opening and by relista call
            // procura directly.
            if (confereFiltros())
                procura();
        });
    if (botaoDetalhes)
        connect(botaoDetalhes, &QPushButton::clicked, this, &JanelaPesquisa::detalhes);
    if (botaoExcluir)
        connect(botaoExcluir, &QPushButton::clicked, this, &JanelaPesquisa::exclui);
    if (botaoAceitar)
        connect(botaoAceitar, &QPushButton::clicked, this, &JanelaPesquisa::aceita);
    connect(botaoSair, &QPushButton::clicked, this, &JanelaPesquisa::sai);
    connect(Grid1, &Grid::clicked, this, &JanelaPesquisa::atualiza_botoes);
    connect(Grid1, &Grid::currentCellChanged, this, &JanelaPesquisa::atualiza_botoes);
    // Double clicks do not depend on the buttons being enabled, so detalhes has to test for an
    // empty row itself.
    connect(Grid1, &Grid::doubleClicked, this, [this] {
        if (modoConsulta())
            aceita();
        else
            detalhes();
    });
}

void JanelaPesquisa::formLoad()
{
    m_devolucao.abre(false);
    centraliza_form(window());
    configura_grid();
    atualiza_botoes();
    if (m_cfg.procuraAoAbrir)
        procura();
    if (botaoAceitar)
        botaoAceitar->setVisible(modoConsulta());
    atualiza_botoes();
}

void JanelaPesquisa::formUnload()
{
    // A lookup hands 0 back on every way out but "&Aceitar".
    if (m_cfg.devolveCodigo)
        m_devolucao.fecha();
}

void JanelaPesquisa::configura_grid()
{
    configura_lista(Grid1, m_cfg.colunas);
}

void JanelaPesquisa::pesquisa()
{
    preenche_lista(Grid1, consulta(), m_cfg.colunas);
}

void JanelaPesquisa::procura()
{
    // The row buttons are not simply switched back on afterwards: atualiza_botoes decides from the
    // row that is current after the search, so an empty result leaves them off.
    for (QPushButton *b : {botaoProcurar, botaoDetalhes, botaoExcluir, botaoSair})
        if (b)
            b->setEnabled(false);
    pesquisa();
    atualiza_botoes();
    if (botaoProcurar)
        botaoProcurar->setEnabled(true);
    botaoSair->setEnabled(true);
    if (m_cfg.focaGrade)
        Grid1->setFocus(Qt::OtherFocusReason);
}

void JanelaPesquisa::relista()
{
    // Nothing is listed again if the window is no longer loaded when the record window or the
    // delete returns.
    if (!isLoaded())
        return;
    if (m_cfg.listaFixa)
        centraliza_form(window());
    procura();
}

QString JanelaPesquisa::codigoAtual() const
{
    // Row 0 holds the headings, so a current row below 1 gives an empty key, and linhaPreenchida
    // is then false.
    if (!isLoaded() || Grid1->row() < 1)
        return QString();
    return Grid1->textMatrix(Grid1->row(), 0);
}

QString JanelaPesquisa::nomeAtual() const
{
    if (!isLoaded() || Grid1->row() < 1)
        return QString();
    return Grid1->textMatrix(Grid1->row(), 1);
}

void JanelaPesquisa::atualiza_botoes()
{
    if (!isLoaded())
        return;
    const bool preenchida = linhaPreenchida();
    for (QPushButton *b : {botaoAceitar, botaoDetalhes, botaoExcluir})
        if (b)
            b->setEnabled(preenchida);
    habilitaBotoesLinha(preenchida);
}

void JanelaPesquisa::detalhes()
{
    if (!linhaPreenchida())
        return;
    // The key is read before the record window opens, and relista runs only after abreCadastro
    // returns, so that call has to be modal for the list to show the changes.
    abreCadastro(codigoAtual().toInt());
    if (m_cfg.relistaAposDetalhes)
        relista();
}

void JanelaPesquisa::exclui()
{
    if (!linhaPreenchida())
        return;
    const bool sim = m_cfg.perguntaExclusao.isEmpty()
                         ? confirma_exclusao(m_cfg.artigo, nomeExclusao())
                         : msg::box(m_cfg.perguntaExclusao, msg::Buttons::YesNo, msg::Icon::None,
                                    QString::fromUtf8(TituloAplicacao))
                               == msg::Answer::Yes;
    if (!sim)
        return;
    try {
        // A table name cannot be a bound parameter, so it is put into the text from the
        // configuration, while the key is bound.
        conexao.execute(data::SqlStatement(QStringLiteral("delete from %1 where ncodigo = ?").arg(m_cfg.tabela),
                                           {codigoAtual().toInt()}));
    } catch (const data::DbError &e) {
        trata_erro(e);
        // After a refused delete the list is not read again, so the row stays current.
        return;
    }
    relista();
}

void JanelaPesquisa::aceita()
{
    if (m_cfg.devolveCodigo)
        m_devolucao.aceita(*this, codigoAtual());
}

void JanelaPesquisa::sai()
{
    if (m_cfg.devolveCodigo)
        m_devolucao.sai(*this);
    else
        close();
}

void JanelaPesquisa::keyDown(int &keyCode, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift)
    if (QWidget *alvo = alvoF5())
        foca_com_f5(keyCode, alvo);
}

QWidget *JanelaPesquisa::alvoF5() const
{
    // Null in a window with a fixed list, which has no search button; keyDown then leaves F5
    // alone.
    return botaoProcurar;
}

void JanelaPesquisa::keyPress(int &keyAscii)
{
    if (m_cfg.bloqueiaApostrofo && !m_cfg.listaFixa)
        bloqueia_apostrofo(keyAscii);
    // Without Enter handling a focused button still takes Enter, as buttons do.
    if (!m_cfg.listaFixa || qobject_cast<QPushButton *>(QApplication::focusWidget()))
        avanca_com_enter(*this, keyAscii);
}
