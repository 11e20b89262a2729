#include "JanelaCadastro.h"

#include "Inicio.h"
#include "Rotinas.h"
#include "data/Decimal.h"
#include "data/Recordset.h"
#include "data/SqlStatement.h"
#include "forms/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Characters as the database counts them (a letter outside the basic plane is one).
qsizetype caracteres(const QString &texto)
{
    return texto.toUcs4().size();
}

QString semAtalho(QString texto)
{
    return texto.remove(u'&');
}

// The controls that `cria` makes under `raiz` and that take the focus by Tab, in their order.
template<class F>
QList<QWidget *> criadosComTab(QWidget *raiz, F cria)
{
    const QList<QWidget *> antes = raiz->findChildren<QWidget *>();
    const QSet<QWidget *> existentes(antes.begin(), antes.end());
    cria();
    QList<QWidget *> novos;
    for (QWidget *w : raiz->findChildren<QWidget *>())
        if (!existentes.contains(w) && (w->focusPolicy() & Qt::TabFocus))
            novos << w;
    return novos;
}

} // namespace

JanelaCadastro::JanelaCadastro(const QString &className, Configuracao configuracao)
    : Form(className), m_cfg(std::move(configuracao))
{
}

// The field's control, placed into its row; `estica` tells whether it
// stretches across the row (its "*" then goes to the grid's last column).
QWidget *JanelaCadastro::criaControle(const Campo &c, QWidget *pai, QHBoxLayout *linha, bool &estica)
{
    estica = c.largura == 0;
    switch (c.tipo) {
    case Tipo::Texto: {
        auto *box = new QLineEdit(pai);
        box->setObjectName(c.nome);
        if (c.tamanho > 0)
            box->setMaxLength(c.tamanho);
        if (c.largura > 0)
            box->setFixedWidth(c.largura);
        if (c.obrigatorio)
            define_tag(box, QStringLiteral("*"));
        if (c.somenteLeitura) {
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::ClickFocus);
        }
        if (c.teclas != 0)
            onKeyPress(box, [box, tipo = c.teclas](int &k) { filtra_tecla(box, tipo, k); });
        if (c.formato != 0)
            onValidate(box, [box, tipo = c.formato](bool &) { formata_campo(box, tipo); });
        m_caixas.insert(c.nome, box);
        linha->addWidget(box, estica ? 1 : 0);
        return box;
    }
    case Tipo::Lista: {
        auto *combo = new QComboBox(pai);
        combo->setObjectName(c.nome);
        combo->setEditable(false);
        combo->addItems(c.itens);
        combo->setCurrentIndex(-1);
        if (c.largura > 0)
            combo->setFixedWidth(c.largura);
        m_listas.insert(c.nome, combo);
        linha->addWidget(combo, estica ? 1 : 0);
        return combo;
    }
    case Tipo::Codigo: {
        CaixaCodigo::Configuracao cfg = c.codigo;
        cfg.nomeCodigo = c.nome;
        cfg.obrigatorio = cfg.obrigatorio || c.obrigatorio;
        if (c.tamanho > 0)
            cfg.tamanho = c.tamanho;
        if (c.largura > 0)
            cfg.largura = c.largura;
        if (!c.dica.isEmpty())
            cfg.dica = c.dica;
        auto *codigo = new CaixaCodigo(*this, pai, cfg);
        m_codigos.insert(c.nome, codigo);
        linha->addLayout(codigo->linha(), 1);
        estica = false; // the name box stretches, and the row brings its own "*"
        return codigo->codigo();
    }
    }
    return nullptr;
}

void JanelaCadastro::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, m_cfg.cabecalho, m_cfg.icone, m_cfg.reserva);

    // Where the fields go: one grid per tab page, or one grid in the body.
    // Columns: the label, the box, a second label and box for a field beside
    // it, the red "*" of a box that stretches across the row.
    QList<QWidget *> folhas;
    if (m_cfg.paginas.isEmpty()) {
        QWidget *campos = m_cfg.quadro.isEmpty() ? new QWidget(window) : new QGroupBox(m_cfg.quadro, window);
        campos->setObjectName(QStringLiteral("Campos"));
        folhas << campos;
        corpo->addWidget(campos);
    } else {
        m_abas = new QTabWidget(window);
        m_abas->setObjectName(m_cfg.nomePaginas);
        m_abas->tabBar()->setFocusPolicy(Qt::ClickFocus);
        for (const QString &titulo : m_cfg.paginas) {
            auto *pagina = new QWidget;
            m_abas->addTab(pagina, titulo);
            folhas << pagina;
        }
        corpo->addWidget(m_abas);
    }
    QList<QGridLayout *> grades;
    for (QWidget *folha : folhas) {
        auto *grade = new QGridLayout(folha);
        grade->setHorizontalSpacing(8);
        grade->setVerticalSpacing(8);
        if (!m_abas && m_cfg.quadro.isEmpty())
            grade->setContentsMargins(0, 0, 0, 0);
        // The right half takes the spare width, so that a second label stands right after the box before it.
        grade->setColumnStretch(3, 1);
        grade->setColumnMinimumWidth(4, 12);
        grades << grade;
    }
    if (m_cfg.largura > 0)
        (m_abas ? static_cast<QWidget *>(m_abas) : folhas.first())->setMinimumWidth(m_cfg.largura);

    QList<QWidget *> ordem; // the tab order
    QList<int> linhas(grades.size(), 0);
    for (int i = 0; i < m_cfg.campos.size(); ++i) {
        const Campo &c = m_cfg.campos[i];
        const int p = qBound(0, c.pagina, int(folhas.size()) - 1);
        QWidget *pai = folhas[p];
        QGridLayout *grade = grades[p];

        auto *linha = new QHBoxLayout;
        linha->setSpacing(6);
        bool estica = false;
        QWidget *controle = criaControle(c, pai, linha, estica);
        if (!c.dica.isEmpty())
            controle->setToolTip(c.dica);
        if (!c.sufixo.isEmpty())
            linha->addWidget(new QLabel(c.sufixo, pai));
        if (c.obrigatorio && c.tipo != Tipo::Codigo && !estica)
            linha->addWidget(asterisco(pai));
        if (controle->focusPolicy() & Qt::TabFocus)
            ordem << controle;
        ordem << criadosComTab(pai, [&] { completaLinha(c.nome, pai, linha); });
        if (c.tipo != Tipo::Codigo && !estica)
            linha->addStretch(1);

        QLabel *label = nullptr;
        if (!c.rotulo.isEmpty() || !c.nomeRotulo.isEmpty()) {
            label = new QLabel(c.rotulo, pai);
            label->setObjectName(c.nomeRotulo);
            label->setBuddy(controle);
            m_rotulos.insert(c.nome, label);
        }
        const bool temAoLado = i + 1 < m_cfg.campos.size() && m_cfg.campos[i + 1].aoLado
                               && m_cfg.campos[i + 1].pagina == c.pagina;
        if (c.aoLado && linhas[p] > 0) {
            const int r = linhas[p] - 1;
            if (label)
                grade->addWidget(label, r, 2, Qt::AlignRight);
            grade->addLayout(linha, r, 3);
        } else {
            const int r = linhas[p]++;
            if (label)
                grade->addWidget(label, r, 0);
            grade->addLayout(linha, r, 1, 1, temAoLado ? 1 : 3);
        }
        if (c.obrigatorio && estica)
            grade->addWidget(asterisco(pai), linhas[p] - 1, 4);
    }
    for (int p = 0; p < grades.size(); ++p)
        grades[p]->setRowStretch(linhas[p], 1);

    ordem << criadosComTab(window, [&] { criaExtras(window, corpo); });

    QHBoxLayout *botoes = cria_barra_gravar(window, corpo, CmdOk, CmdSair);
    auto *proprios = new QHBoxLayout;
    proprios->setSpacing(8);
    botoes->insertLayout(1, proprios);
    const QList<QWidget *> botoesProprios = criadosComTab(window, [&] { criaBotoes(window, proprios); });
    ordem << CmdOk << CmdSair << botoesProprios;
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    setKeyPreview(true);
    setCancelButton(CmdSair);
    connect(CmdOk, &QPushButton::clicked, this, &JanelaCadastro::CmdOk_Click);
    connect(CmdSair, &QPushButton::clicked, this, &JanelaCadastro::CmdSair_Click);
    montado();
}

void JanelaCadastro::formLoad()
{
    carrega();
}

// The loading: when the window opens, and again after a new record has been saved.
bool JanelaCadastro::carrega()
{
    QWidget *janela = window();
    centraliza_form(janela);
    limpa_campos(janela);
    if (m_abas)
        m_abas->setCurrentIndex(0);
    for (const Campo &c : m_cfg.campos)
        if (!c.inicial.isEmpty())
            if (QLineEdit *box = m_caixas.value(c.nome))
                box->setText(c.inicial);
    m_chave = 0;
    QLineEdit *mostraChave = m_caixas.value(m_cfg.campoChave);
    if (m_cfg.novaChave == NovaChave::Fixa || !novoRegistro()) {
        mostra_dados();
    } else if (m_cfg.novaChave == NovaChave::Provisoria) {
        try {
            m_chave = int(conexao.executeReturning(data::SqlStatement(m_cfg.insereProvisorio)).toInt());
        } catch (const data::DbError &e) {
            // Without its row there is no record to enter: tell why and leave.
            trata_erro(e);
            close();
            return false;
        }
        if (mostraChave)
            mostraChave->setText(QString::number(m_chave));
        novoPreparado();
    } else {
        if (mostraChave && !m_cfg.gerador.isEmpty())
            mostra_proximo_codigo(mostraChave, QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(m_cfg.gerador));
        novoPreparado();
    }
    carregado();
    // Opening, the first field takes the focus as the window comes up; after a
    // save the next record starts there too.
    if (QWidget *primeiro = primeiroCampo(); primeiro && janela->isVisible())
        primeiro->setFocus(Qt::OtherFocusReason);
    return true;
}

void JanelaCadastro::mostra_dados()
{
    window();
    QStringList colunas;
    QList<const Campo *> campos;
    for (const Campo &c : m_cfg.campos) {
        if (c.coluna.isEmpty())
            continue;
        colunas << c.coluna;
        campos << &c;
    }
    const int chave = m_cfg.novaChave == NovaChave::Fixa ? m_cfg.chaveFixa : codigoRegistro();
    const data::SqlStatement le(
        QStringLiteral("select %1 from %2 where ncodigo = ?").arg(colunas.join(QStringLiteral(", ")), m_cfg.tabela),
        {chave});
    if (!abre_registro(rs, le))
        return;
    if (rs.eof()) {
        rs.close();
        return;
    }
    QList<data::Value> valores;
    for (int i = 0; i < colunas.size(); ++i)
        valores << rs.field(i);
    // Closed before the fields are filled: a code box reads its name meanwhile.
    rs.close();
    for (int i = 0; i < campos.size(); ++i)
        escreve(*campos[i], valores[i]);
}

void JanelaCadastro::escreve(const Campo &campo, const data::Value &valor)
{
    switch (campo.tipo) {
    case Tipo::Texto: {
        // A loaded text longer than its box is shown from its start.
        QLineEdit *box = m_caixas.value(campo.nome);
        box->setText(valor.toString());
        box->setCursorPosition(0);
        break;
    }
    case Tipo::Lista: {
        QComboBox *combo = m_listas.value(campo.nome);
        const qint64 posicao = valor.toInt();
        combo->setCurrentIndex(posicao >= 0 && posicao < combo->count() ? int(posicao) : 0);
        break;
    }
    case Tipo::Codigo:
        m_codigos.value(campo.nome)->defineCodigo(valor.toString());
        break;
    }
}

int JanelaCadastro::chaveDoRegistro() const
{
    if (m_cfg.novaChave == NovaChave::Fixa)
        return m_cfg.chaveFixa;
    if (!novoRegistro())
        return codigoRegistro();
    return m_chave;
}

QWidget *JanelaCadastro::controle(const Campo &campo) const
{
    switch (campo.tipo) {
    case Tipo::Texto: return m_caixas.value(campo.nome);
    case Tipo::Lista: return m_listas.value(campo.nome);
    case Tipo::Codigo: {
        const CaixaCodigo *codigo = m_codigos.value(campo.nome);
        return codigo ? codigo->codigo() : nullptr;
    }
    }
    return nullptr;
}

// Brings the field's page forward and puts the focus into it, its text selected.
void JanelaCadastro::mostraCampo(const Campo &campo)
{
    if (m_abas)
        m_abas->setCurrentIndex(campo.pagina);
    QWidget *w = controle(campo);
    w->setFocus(Qt::OtherFocusReason);
    if (auto *box = qobject_cast<QLineEdit *>(w))
        box->selectAll();
}

void JanelaCadastro::recusaCampo(const Campo &campo, const QString &texto)
{
    msg::box(texto, msg::Buttons::Ok, msg::Icon::Information, QString::fromUtf8(TituloAplicacao));
    mostraCampo(campo);
}

// The stored fields' columns and their values as they are written: every
// conversion done, and each text checked against its column's width, so that
// a refusal comes before any statement and names the field.
bool JanelaCadastro::valoresGravados(QStringList &colunas, QList<data::Value> &valores)
{
    for (const Campo &c : m_cfg.campos) {
        if (c.coluna.isEmpty() || c.nome == m_cfg.campoChave)
            continue;
        const QLabel *label = m_rotulos.value(c.nome);
        const QString nome = semAtalho(label && !label->text().isEmpty() ? label->text() : c.rotulo);
        data::Value valor;
        switch (c.tipo) {
        case Tipo::Lista:
            valor = qMax(0, m_listas.value(c.nome)->currentIndex());
            break;
        case Tipo::Codigo: {
            CaixaCodigo *codigo = m_codigos.value(c.nome);
            int chave = 0;
            if (!codigo->chave(chave)) {
                if (m_abas)
                    m_abas->setCurrentIndex(c.pagina);
                registro_nao_localizado(codigo->codigo());
                return false;
            }
            valor = chave;
            break;
        }
        case Tipo::Texto: {
            const QString texto = m_caixas.value(c.nome)->text();
            const QString numeroInvalido =
                QStringLiteral("O campo \"%1\" não contém um número válido. Por favor verifique!").arg(nome);
            switch (c.conversao) {
            case Conversao::Inteiro: {
                bool ok = false;
                const int n = texto.toInt(&ok);
                if (!ok) {
                    recusaCampo(c, numeroInvalido);
                    return false;
                }
                valor = n;
                break;
            }
            case Conversao::Decimal: {
                QString copia = texto;
                data::Decimal numero;
                try {
                    data::Decimal::parse(formata_decimal_sql(copia), &numero);
                } catch (const TextoNaoNumerico &) {
                    recusaCampo(c, numeroInvalido);
                    return false;
                }
                valor = numero;
                break;
            }
            case Conversao::ComoDigitado:
            case Conversao::Proper:
            case Conversao::Maiusculas: {
                const QString gravado = c.conversao == Conversao::Proper       ? proper_case(texto)
                                        : c.conversao == Conversao::Maiusculas ? texto.toUpper()
                                                                               : texto;
                // Upper case can lengthen a text ("ß" is "SS"): what does not fit its column is not cut.
                if (c.tamanho > 0 && caracteres(gravado) > c.tamanho) {
                    recusaCampo(c, QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres, mas ao ser gravado "
                                                  "ficaria com %3 (\"%4\"). Por favor verifique!")
                                       .arg(nome)
                                       .arg(c.tamanho)
                                       .arg(caracteres(gravado))
                                       .arg(gravado));
                    return false;
                }
                valor = gravado;
                break;
            }
            }
            break;
        }
        }
        colunas << c.coluna;
        valores << valor;
    }
    return true;
}

void JanelaCadastro::CmdOk_Click()
{
    if (m_cfg.verificaObrigatorios && !verifica_obrigatorios(window()))
        return;
    QStringList colunas;
    QList<data::Value> valores;
    if (!valoresGravados(colunas, valores))
        return;
    const bool insere = m_cfg.novaChave == NovaChave::Previa && novoRegistro();
    if (!preparaGravacao(insere, colunas, valores))
        return;
    bool achou = true;
    try {
        // The record and what the window writes with it stand or fall together.
        data::Transaction transacao(conexao);
        int chave = 0;
        if (insere) {
            QStringList marcas;
            for (qsizetype i = 0; i < colunas.size(); ++i)
                marcas << QStringLiteral("?");
            chave = int(conexao
                            .executeReturning(data::SqlStatement(
                                QStringLiteral("insert into %1 (%2) values (%3) returning ncodigo")
                                    .arg(m_cfg.tabela, colunas.join(QStringLiteral(", ")),
                                         marcas.join(QStringLiteral(", "))),
                                valores))
                            .toInt());
        } else {
            chave = chaveDoRegistro();
            valores << chave;
            const data::SqlStatement grava(QStringLiteral("update %1 set %2 = ? where ncodigo = ?")
                                               .arg(m_cfg.tabela, colunas.join(QStringLiteral(" = ?, "))),
                                           valores);
            achou = conexao.execute(grava) > 0;
        }
        if (achou) {
            gravaJunto(chave);
            transacao.commit();
            if (insere)
                m_chave = chave;
        }
    } catch (const data::DbError &e) {
        // A save deletes nothing that others refer to: a refused reference is a
        // record that the window names and that is gone (deleted at another
        // workstation), not a record in use.
        if (e.sqlCode() == -530)
            referenciaAusente();
        else
            trata_erro(e);
        return;
    }
    if (!achou) {
        // The row is gone (deleted at another workstation): nothing was saved.
        registro_nao_localizado(nullptr);
        return;
    }
    if (m_cfg.novaChave == NovaChave::Fixa || !novoRegistro() || !m_cfg.proximoAposGravar) {
        close();
        return;
    }
    carrega();
}

// Names the code box whose record is gone, with its name emptied, and puts the focus there.
void JanelaCadastro::referenciaAusente()
{
    for (const Campo &c : m_cfg.campos) {
        CaixaCodigo *codigo = c.tipo == Tipo::Codigo ? m_codigos.value(c.nome) : nullptr;
        if (!codigo || codigo->atualizaNome())
            continue;
        if (m_abas)
            m_abas->setCurrentIndex(c.pagina);
        registro_nao_localizado(codigo->codigo());
        return;
    }
    registro_nao_localizado(nullptr);
}

void JanelaCadastro::CmdSair_Click()
{
    close();
}

// Every way out of a new record deletes its placeholder row. A row that
// other rows already refer to cannot go where the window says so: it stays
// open, nothing is deleted, and the user is told why.
bool JanelaCadastro::queryUnload()
{
    if (m_cfg.novaChave != NovaChave::Provisoria || !novoRegistro() || m_chave == 0)
        return true;
    try {
        conexao.execute(data::SqlStatement(QStringLiteral("delete from %1 where ncodigo = ?").arg(m_cfg.tabela),
                                           {m_chave}));
    } catch (const data::DbError &e) {
        if (e.sqlCode() == -530 && !m_cfg.provisorioEmUso.isEmpty()) {
            msg::box(m_cfg.provisorioEmUso, msg::Buttons::Ok, msg::Icon::Information,
                     QString::fromUtf8(TituloAplicacao));
            return false;
        }
        // Any other failure is reported, and the window still closes: it must
        // never hold the user. The row is left behind.
        trata_erro(e);
    }
    m_chave = 0;
    if (QLineEdit *mostraChave = m_caixas.value(m_cfg.campoChave))
        mostraChave->clear();
    return true;
}

void JanelaCadastro::formUnload()
{
    m_abas = nullptr;
    m_caixas.clear();
    m_listas.clear();
    m_codigos.clear();
    m_rotulos.clear();
    CmdOk = nullptr;
    CmdSair = nullptr;
}

namespace {

template<class T>
T *achado(const QHash<QString, T *> &controles, const QString &campo)
{
    T *controle = controles.value(campo);
    Q_ASSERT_X(controle, "JanelaCadastro", qPrintable(QStringLiteral("no field %1").arg(campo)));
    return controle;
}

} // namespace

QLineEdit *JanelaCadastro::caixa(const QString &campo) const { return achado(m_caixas, campo); }
QComboBox *JanelaCadastro::lista(const QString &campo) const { return achado(m_listas, campo); }
CaixaCodigo *JanelaCadastro::caixaCodigo(const QString &campo) const { return achado(m_codigos, campo); }
QLabel *JanelaCadastro::rotulo(const QString &campo) const { return achado(m_rotulos, campo); }

// The first field that takes the focus from the keyboard, where a new or loaded record starts.
QWidget *JanelaCadastro::primeiroCampo() const
{
    for (const Campo &c : m_cfg.campos) {
        QWidget *w = controle(c);
        if (w && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            return w;
    }
    return nullptr;
}

// Enter in a field that ends its page: the next page comes forward, with the
// focus on its first field (the box being left runs its leave actions).
void JanelaCadastro::vaiParaProximaPagina(int indice)
{
    const Campo &atual = m_cfg.campos[indice];
    for (int i = indice + 1; i < m_cfg.campos.size(); ++i) {
        const Campo &c = m_cfg.campos[i];
        QWidget *w = controle(c);
        if (c.pagina <= atual.pagina || !w || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled())
            continue;
        if (m_abas)
            m_abas->setCurrentIndex(c.pagina);
        w->setFocus(Qt::TabFocusReason);
        return;
    }
    focusNext();
}

void JanelaCadastro::keyDown(int &keyCode, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift)
    if (m_cfg.teclaF5)
        foca_com_f5(keyCode, CmdOk);
}

void JanelaCadastro::keyPress(int &keyAscii)
{
    if (m_cfg.bloqueiaApostrofo)
        bloqueia_apostrofo(keyAscii);
    if (keyAscii == key::Return) {
        QWidget *foco = QApplication::focusWidget();
        for (int i = 0; i < m_cfg.campos.size(); ++i) {
            if (m_cfg.campos[i].mudaPagina && controle(m_cfg.campos[i]) == foco) {
                keyAscii = 0;
                vaiParaProximaPagina(i);
                return;
            }
        }
    }
    avanca_com_enter(*this, keyAscii);
}
