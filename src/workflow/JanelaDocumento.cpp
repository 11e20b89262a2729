/*
 * Builds and runs a window that edits one document, a header row with its list of items, entirely
 * from the Configuracao a derived window supplies. build() creates the controls, carrega() fills
 * them, either by inserting a provisional header row or through mostra_dados, and the item methods
 * write one item at a time straight to the database and then reload the grid. Two pieces of state
 * steer it: m_chave, the key of the header row, and the pair bInclusaoItem and m_itemEscolhido,
 * which decide whether confirming inserts or updates. Saving the header is left to the derived
 * window; queryUnload removes a new document that is abandoned.
 */
#include "JanelaDocumento.h"

#include "forms/DatePicker.h"
#include "forms/Grid.h"
#include "forms/MessageBox.h"
#include "frame/Consulta.h"
#include "frame/FrmConsulta.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "registrations/FrmCadCliente.h"
#include "registrations/FrmCadCondicaoPagto.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace forms;

namespace {

const QString Titulo = QString::fromUtf8(TituloAplicacao);

// The machines of one client, as the lookup lists them.
const char *const MaquinasDoCliente =
    "select equipamento_cliente.ncodigo, "
    "equipamento.cdescricao || ' - ' || equipamento_cliente.cidentificacao as cnome "
    "from equipamento_cliente join equipamento on equipamento.ncodigo = equipamento_cliente.nequipamento "
    "where equipamento_cliente.ncliente = ? "
    "order by equipamento.cdescricao, equipamento_cliente.cidentificacao";

// The price box selects its whole text when it gets the focus, however it
// gets it (what is typed then replaces the amount), and shows its text as
// money when the focus leaves it for another control of the window.
class CaixaDePreco : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returns false on every path, so the box still handles the event itself; the filter only adds
    // to the normal focus behaviour.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (!box)
            return false;
        if (event->type() == QEvent::FocusIn) {
            box->selectAll();
            // A click places the caret after the focus came: select again once it has.
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    box->selectAll();
            });
        } else if (event->type() == QEvent::FocusOut) {
            // Switching to another window or opening a popup menu is not leaving the field.
            // Formatting then would rewrite an amount the user is still typing.
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                formata_campo(box, CampoDecimal);
        }
        return false;
    }
};

// A multi-line box holds at most `maximo` characters: what is typed or pasted
// beyond that is cut from what was just put in, as a one-line box does.
void limitaTexto(QPlainTextEdit *box, int maximo)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maximo] {
        // characterCount includes the document's closing paragraph mark, hence the 1: with a
        // maximum of 1000, a text of 1003 characters counts 1004 and the excess is 3.
        const int excesso = box->document()->characterCount() - 1 - maximo;
        if (excesso <= 0)
            return;
        QTextCursor cursor = box->textCursor();
        // After typing or pasting, the caret stands at the end of what was put in, so selecting
        // leftwards takes the excess from the new text and spares what follows. The removal fires
        // textChanged again; that inner call finds no excess and returns.
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excesso);
        cursor.removeSelectedText();
        box->setTextCursor(cursor);
    });
}

QLabel *rotulo(QWidget *pai, const QString &texto, QWidget *companheiro)
{
    auto *label = new QLabel(texto, pai);
    label->setBuddy(companheiro);
    return label;
}

// Focus by click only: Tab passes the box by, yet its text can still be selected and copied.
QLineEdit *somenteLeitura(QLineEdit *box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

} // namespace

JanelaDocumento::JanelaDocumento(const QString &className, Configuracao configuracao)
    : Form(className), m_cfg(std::move(configuracao))
{
}

// Finds a box by object name among those registered during build: the number, the item boxes with
// their descriptions, and the total. The client's and the condition's boxes are not in the map and
// are reached through m_cliente and m_condicao. The map is emptied in formUnload, so this is for a
// loaded window; an unknown name asserts in a debug build and otherwise gives null.
QLineEdit *JanelaDocumento::caixa(const QString &nome) const
{
    QLineEdit *box = m_caixas.value(nome);
    Q_ASSERT_X(box, "JanelaDocumento::caixa", qPrintable(nome));
    return box;
}

// ---------------------------------------------------------------- the window

void JanelaDocumento::build(QWidget *window)
{
    // The tab chain at the end finds its controls by name, so the header, the items and the
    // buttons all have to exist before it.
    auto *corpo = cria_moldura(window, m_cfg.cabecalho, m_cfg.icone, m_cfg.reserva, 8);

    auto *cabecalho = new QGroupBox(window);
    cabecalho->setObjectName(QStringLiteral("Frame1"));
    auto *gradeCabecalho = new QGridLayout(cabecalho);
    gradeCabecalho->setHorizontalSpacing(8);
    gradeCabecalho->setVerticalSpacing(6);
    gradeCabecalho->setColumnStretch(1, 1);
    montaCabecalho(cabecalho, gradeCabecalho);
    corpo->addWidget(cabecalho);

    auto *itens = new QGroupBox(window);
    itens->setObjectName(QStringLiteral("Frame2"));
    auto *gradeItens = new QGridLayout(itens);
    gradeItens->setHorizontalSpacing(8);
    gradeItens->setVerticalSpacing(6);
    gradeItens->setColumnStretch(1, 1);
    montaItens(itens, gradeItens);
    corpo->addWidget(itens);
    // The boxes of both frames start at one line.
    int rotulos = 0;
    for (QGridLayout *g : {gradeCabecalho, gradeItens})
        for (int r = 0; r < g->rowCount(); ++r)
            if (QLayoutItem *item = g->itemAtPosition(r, 0); item && qobject_cast<QLabel *>(item->widget()))
                rotulos = qMax(rotulos, item->widget()->sizeHint().width());
    for (QGridLayout *g : {gradeCabecalho, gradeItens})
        g->setColumnMinimumWidth(0, rotulos);

    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(8);
    // Check1 exists only when the configuration gives it a caption; a derived window that reads it
    // must set rotuloMarca.
    if (!m_cfg.rotuloMarca.isEmpty()) {
        auto *check = new QCheckBox(m_cfg.rotuloMarca, window);
        check->setObjectName(QStringLiteral("Check1"));
        botoes->addWidget(check);
    }
    botoes->addStretch(1);
    Command5 = new QPushButton(QStringLiteral("&Gravar"), window);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command7 = new QPushButton(QStringLiteral("&Cancelar"), window);
    Command7->setObjectName(m_cfg.nomeCancelar);
    for (QPushButton *b : {Command5, Command7}) {
        b->setMinimumWidth(twips(1400));
        botoes->addWidget(b);
    }
    corpo->addLayout(botoes);

    // Each control is chained to the last one found. In a build without assertions a name that
    // matches nothing is passed over and the chain goes on from the control before it.
    QWidget *anterior = nullptr;
    for (const QString &nome : m_cfg.ordemTab) {
        QWidget *w = window->findChild<QWidget *>(nome);
        Q_ASSERT_X(w, "JanelaDocumento::build", qPrintable(nome));
        if (anterior && w)
            QWidget::setTabOrder(anterior, w);
        if (w)
            anterior = w;
    }

    // Lets the window's keyPress deal with Enter for the controls inside it.
    setKeyPreview(true);
    setCancelButton(Command7);
    connect(Command7, &QPushButton::clicked, this, &JanelaDocumento::Command7_Click);
}

// linha is raised as rows are added and ends as the first free one. completaCabecalho receives it,
// so a derived window's own controls land below the notes.
void JanelaDocumento::montaCabecalho(QWidget *pai, QGridLayout *grade)
{
    int linha = 0;
    auto *codigo = somenteLeitura(new QLineEdit(pai));
    codigo->setObjectName(QStringLiteral("Text1"));
    codigo->setFixedWidth(90);
    define_tag(codigo, QStringLiteral("*"));
    m_caixas.insert(codigo->objectName(), codigo);
    grade->addWidget(rotulo(pai, QStringLiteral("Código"), codigo), linha, 0);
    grade->addWidget(codigo, linha++, 1, Qt::AlignLeft);

    // Client 1, the placeholder owner, names no client here.
    CaixaCodigo::Configuracao cliente = FrmCadCliente::caixaCodigo(
        QStringLiteral("Text4"), QStringLiteral("Text8"), QStringLiteral("Command3"),
        CaixaCodigo::Regra::RegistroNaoLocalizado);
    cliente.obrigatorio = true;
    m_cliente = new CaixaCodigo(*this, pai, cliente);
    grade->addWidget(rotulo(pai, QStringLiteral("Cliente"), m_cliente->codigo()), linha, 0);
    grade->addLayout(m_cliente->linha(), linha++, 1);

    // Without a condition m_condicao stays null, and the code that uses it tests for that;
    // confereGravacao then asks for none.
    if (m_cfg.temCondicao) {
        m_condicao = new CaixaCodigo(*this, pai,
                                     FrmCadCondicaoPagto::caixaCodigo(QStringLiteral("Text10"), QStringLiteral("Text11"),
                                                                      QStringLiteral("Command8"),
                                                                      CaixaCodigo::Regra::RegistroNaoLocalizado));
        // The terms are marked, though the box is not checked at an item's confirmation.
        QHBoxLayout *linhaCondicao = m_condicao->linha();
        linhaCondicao->insertWidget(linhaCondicao->indexOf(m_condicao->botao()), asterisco(pai));
        grade->addWidget(rotulo(pai, QStringLiteral("Condição"), m_condicao->codigo()), linha, 0);
        grade->addLayout(linhaCondicao, linha++, 1);
    }

    m_obs = new QPlainTextEdit(pai);
    m_obs->setObjectName(m_cfg.nomeObs);
    // Tab moves on instead of entering a tab character, and keyPress does the same with Enter, so
    // the notes behave like the one-line boxes around them.
    m_obs->setTabChangesFocus(true);
    m_obs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_obs->setFixedHeight(m_obs->fontMetrics().lineSpacing() * 3 + 2 * m_obs->frameWidth() + 8);
    if (m_cfg.tamanhoObs > 0)
        limitaTexto(m_obs, m_cfg.tamanhoObs);
    grade->addWidget(rotulo(pai, m_cfg.rotuloObs, m_obs), linha, 0, Qt::AlignTop);
    grade->addWidget(m_obs, linha++, 1);

    completaCabecalho(pai, grade, linha);
}

// Lays out one row for each configured field, then the toolbar, the grid and the total. The boxes
// go into m_caixas as they are made; configura_grid, called further down, already looks up the
// price box there.
void JanelaDocumento::montaItens(QWidget *pai, QGridLayout *grade)
{
    int linha = 0;
    for (int i = 0; i < m_cfg.campos.size(); ++i) {
        const CampoItem &c = m_cfg.campos[i];
        if (c.tipo == CampoItem::Tipo::Referencia) {
            montaReferencia(pai, grade, linha++, i);
            continue;
        }
        auto *box = new QLineEdit(pai);
        box->setObjectName(c.nome);
        if (c.tamanho > 0)
            box->setMaxLength(c.tamanho);
        if (c.obrigatorio)
            define_tag(box, QStringLiteral("*"));
        if (c.tipo == CampoItem::Tipo::Preco) {
            box->setFixedWidth(c.largura > 0 ? c.largura : 140);
            // The filter is a child of the box, so it is destroyed together with it.
            box->installEventFilter(new CaixaDePreco(box));
            // This filters typed keys. Pasted text does not come through here, which is why
            // confereItem reads the amount again before an item is written.
            onKeyPress(box, [box](int &k) { filtra_tecla(box, CampoDecimal, k); });
        } else if (c.largura > 0) {
            box->setFixedWidth(c.largura);
        }
        m_caixas.insert(c.nome, box);
        auto *fila = new QHBoxLayout;
        fila->setSpacing(6);
        // A box of fixed width takes no stretch and is followed by an empty one; any other box
        // fills the row.
        fila->addWidget(box, c.largura > 0 || c.tipo == CampoItem::Tipo::Preco ? 0 : 1);
        if (c.obrigatorio)
            fila->addWidget(asterisco(pai));
        if (c.largura > 0 || c.tipo == CampoItem::Tipo::Preco)
            fila->addStretch(1);
        grade->addWidget(rotulo(pai, c.rotulo, box), linha, 0);
        grade->addLayout(fila, linha++, 1);
    }

    m_barra = new QToolBar(pai);
    m_barra->setObjectName(QStringLiteral("Toolbar1"));
    m_barra->setIconSize(QSize(16, 16));
    m_barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_barra->setContextMenuPolicy(Qt::PreventContextMenu);
    struct Botao { QString texto; QString icone; QStyle::StandardPixmap reserva; };
    const QList<Botao> botoes = {
        {QStringLiteral("Confirmar"), QStringLiteral("dialog-ok-apply"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("Excluir    "), QStringLiteral("edit-delete"), QStyle::SP_TrashIcon},
        {QStringLiteral("Cancelar "), QStringLiteral("edit-undo"), QStyle::SP_DialogCancelButton},
    };
    for (int i = 0; i < botoes.size(); ++i) {
        // Toolbar1_ButtonClick counts from 1: Confirmar is 1, Excluir 2, Cancelar 3. Changing the
        // order of the list above changes what the buttons do.
        const int indice = i + 1;
        QAction *acao = m_barra->addAction(icone_tema(botoes[i].icone, botoes[i].reserva), botoes[i].texto);
        acao->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(indice));
        acao->setIconText(botoes[i].texto); // the captions as they stand, trailing blanks too
        connect(acao, &QAction::triggered, this, [this, indice] { Toolbar1_ButtonClick(indice); });
        // The buttons are reached with Tab too, and pressed with Space or Enter.
        QWidget *botao = m_barra->widgetForAction(acao);
        // The button takes over the action's name because the tab order is resolved with findChild
        // on QWidget, and a QAction is not a widget.
        botao->setObjectName(acao->objectName());
        botao->setFocusPolicy(Qt::TabFocus);
    }
    grade->addWidget(m_barra, linha++, 0, 1, 2);

    m_grade = new Grid(pai);
    m_grade->setObjectName(QStringLiteral("Grid1"));
    m_grade->setFocusPolicy(Qt::ClickFocus);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setCols(int(m_cfg.colunasGrade.size()));
    m_grade->setMinimumRows(m_cfg.linhasMinimas);
    // Runs before the total box is created below; escreveTotal skips a null m_total, so this early
    // call is harmless.
    configura_grid();
    // The grid shows its columns whole and its minimum rows without scrolling.
    int largura = 0;
    for (const JanelaPesquisa::Coluna &c : m_cfg.colunasGrade)
        largura += twips(c.largura);
    const int moldura = 2 * m_grade->frameWidth();
    // linhasMinimas includes the title row, so 11 gives the header's height plus ten rows.
    // Zero-width columns add nothing to the width, and the scroll bar's width is reserved from the
    // start, so that its appearing covers no column.
    m_grade->setFixedSize(largura + moldura + m_grade->verticalScrollBar()->sizeHint().width(),
                          m_grade->horizontalHeader()->sizeHint().height()
                              + (m_cfg.linhasMinimas - 1) * m_grade->verticalHeader()->defaultSectionSize()
                              + moldura);
    grade->addWidget(m_grade, linha++, 0, 1, 2);
    connect(m_grade, &Grid::doubleClicked, this, &JanelaDocumento::escolheItem);

    if (!m_cfg.colunaTotal.isEmpty()) {
        // This box is the only place where the sum is kept. A derived window that saves a total
        // reads it back from here, which requires colunaTotal to be set.
        m_total = new QLineEdit(pai);
        m_total->setObjectName(QStringLiteral("Text9"));
        m_total->setReadOnly(true);
        m_total->setFixedWidth(160);
        m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        define_tag(m_total, QStringLiteral("*"));
        QFont negrito = m_total->font();
        negrito.setBold(true);
        m_total->setFont(negrito);
        QPalette cores = m_total->palette();
        cores.setColor(QPalette::Base, QColor(0xff, 0xff, 0x80));
        cores.setColor(QPalette::Text, Qt::black);
        m_total->setPalette(cores);
        m_caixas.insert(m_total->objectName(), m_total);
        auto *fila = new QHBoxLayout;
        fila->addStretch(1);
        fila->addWidget(rotulo(pai, QStringLiteral("Total"), m_total));
        fila->addWidget(m_total);
        grade->addLayout(fila, linha++, 0, 1, 2);
    }
}

// A record of another table: its description, the red "*", the "..." button,
// and the hidden box that holds its key.
void JanelaDocumento::montaReferencia(QWidget *pai, QGridLayout *grade, int linha, int indice)
{
    const CampoItem &campo = m_cfg.campos[indice];
    // The key in this hidden box is the real value of the field; the description is derived from
    // it. Writing the key is enough for any caller, since the textChanged connection below looks
    // the description up.
    auto *chave = new QLineEdit(pai);
    chave->setObjectName(campo.nome);
    chave->setVisible(false);
    auto *descricao = somenteLeitura(new QLineEdit(pai));
    descricao->setObjectName(campo.nomeDescricao);
    auto *botao = new QPushButton(QStringLiteral("..."), pai);
    botao->setObjectName(campo.nomeBotao);
    botao->setFixedWidth(32);
    if (campo.obrigatorio) {
        define_tag(chave, QStringLiteral("*"));
        define_tag(descricao, QStringLiteral("*"));
    }
    m_caixas.insert(campo.nome, chave);
    m_caixas.insert(campo.nomeDescricao, descricao);

    auto *fila = new QHBoxLayout;
    fila->setSpacing(6);
    fila->addWidget(chave);
    fila->addWidget(descricao, 1);
    if (campo.obrigatorio)
        fila->addWidget(asterisco(pai));
    fila->addWidget(botao);
    grade->addWidget(rotulo(pai, campo.rotulo, descricao), linha, 0);
    grade->addLayout(fila, linha, 1);

    connect(chave, &QLineEdit::textChanged, this, [this, indice] { referenciaMudou(m_cfg.campos[indice]); });
    connect(botao, &QPushButton::clicked, this, [this, indice] { consultaReferencia(m_cfg.campos[indice]); });
}

void JanelaDocumento::formLoad()
{
    carrega();
}

// Brings the window to a fresh start, both when it opens and after a new document has been saved.
// The boxes are emptied first, then either a provisional row is inserted or the stored document is
// read over the blank state.
void JanelaDocumento::carrega()
{
    QWidget *janela = window();
    centraliza_form(janela);
    limpa_campos(janela);
    m_obs->clear();
    modoInclusao();
    if (const CampoItem *preco = campoPreco())
        m_caixas.value(preco->nome)->setText(regional::currency(data::Decimal()));
    for (QCheckBox *check : janela->findChildren<QCheckBox *>())
        check->setChecked(false);
    for (DatePicker *data : janela->findChildren<DatePicker *>())
        data->setValue(QDate::currentDate());

    if (novoDocumento()) {
        configura_grid();
        // Cleared before the insert: if the insert fails, the key of the document saved just
        // before must not remain, or queryUnload would delete that document.
        m_chave = 0;
        const QDateTime agora = QDateTime::currentDateTime();
        // Rebuilt from hour, minute and second to drop the milliseconds.
        const QTime hora(agora.time().hour(), agora.time().minute(), agora.time().second());
        try {
            // The configured statement must take these two values, date then time, and return the
            // new row's key.
            m_chave = int(conexao.executeReturning(data::SqlStatement(m_cfg.insereProvisorio, {agora.date(), hora}))
                              .toInt());
        } catch (const data::DbError &e) {
            // The window stays open with no number: no item can be confirmed
            // (the number is required) and "&Cancelar" has nothing to delete.
            trata_erro(e);
        }
        if (m_chave != 0)
            caixa(QStringLiteral("Text1"))->setText(QString::number(m_chave));
        if (m_condicao)
            m_condicao->defineCodigo(QStringLiteral("1"));
    } else {
        mostra_dados();
    }
    // Comes last because the steps above can move the focus themselves, for instance a reference
    // that sends it on.
    m_cliente->codigo()->setFocus(Qt::OtherFocusReason);
}

// Reads the header row in one query and shares its values out by the kind of each control. The
// columns are selected in the order of m_cfg.colunas, so value i belongs to control i. When the
// query is refused or the row is gone, the method returns before the items are loaded.
void JanelaDocumento::mostra_dados()
{
    QWidget *janela = window();
    m_chave = codigoDocumento();
    QStringList colunas;
    for (const ColunaCabecalho &c : m_cfg.colunas)
        colunas << c.coluna;
    if (!abre_registro(rs, data::SqlStatement(QStringLiteral("select %1 from %2 where ncodigo = ?")
                                                  .arg(colunas.join(QStringLiteral(", ")), m_cfg.tabela),
                                              {m_chave})))
        return;
    if (rs.eof()) {
        // Deleted at another workstation: the window stays empty.
        rs.close();
        registro_nao_localizado(nullptr);
        return;
    }
    QList<data::Value> valores;
    for (int i = 0; i < colunas.size(); ++i)
        valores << rs.field(i);
    // Closed before the boxes are filled: the code boxes read their names meanwhile.
    rs.close();

    QList<CaixaCodigo *> codigos;
    for (int i = 0; i < m_cfg.colunas.size(); ++i) {
        QWidget *w = janela->findChild<QWidget *>(m_cfg.colunas[i].controle);
        Q_ASSERT_X(w, "JanelaDocumento::mostra_dados", qPrintable(m_cfg.colunas[i].controle));
        const data::Value &valor = valores[i];
        // The client's and the condition's code boxes have to be recognised before the QLineEdit
        // test, which they would pass as well. They get their text here and are collected, so that
        // their names can be looked up after the loop.
        CaixaCodigo *codigo = m_cliente->codigo() == w                   ? m_cliente
                              : m_condicao && m_condicao->codigo() == w ? m_condicao
                                                                         : nullptr;
        if (codigo) {
            codigo->codigo()->setText(valor.toString());
            codigos << codigo;
        } else if (auto *box = qobject_cast<QLineEdit *>(w)) {
            box->setText(valor.toString());
        } else if (auto *texto = qobject_cast<QPlainTextEdit *>(w)) {
            texto->setPlainText(valor.toString());
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            // Only a stored 1 ticks the box; any other value leaves it clear.
            check->setChecked(valor.toInt() == 1);
        } else if (auto *data = qobject_cast<DatePicker *>(w)) {
            data->setValue(valor.toDate());
        }
    }
    // The names, once every box holds its value: the client's, then the condition's.
    for (CaixaCodigo *codigo : codigos)
        codigo->valida();
    carrega_itens();
}

// Clears the grid and writes its titles, widths and alignments again. It also sets the price box
// and the total back to zero, so a caller that wants an amount there has to write it after this
// call.
void JanelaDocumento::configura_grid()
{
    m_grade->clear();
    for (int c = 0; c < m_cfg.colunasGrade.size(); ++c) {
        const JanelaPesquisa::Coluna &coluna = m_cfg.colunasGrade[c];
        m_grade->setTextMatrix(0, c, coluna.titulo);
        // A width of 0 hides the column but keeps its text, which is how the keys travel with each
        // row for escolheItem and itemDaLinha.
        m_grade->setColWidth(c, coluna.largura);
        m_grade->setColAlignment(c, coluna.alinhamento);
    }
    if (const CampoItem *preco = campoPreco())
        m_caixas.value(preco->nome)->setText(regional::currency(data::Decimal()));
    escreveTotal(data::Decimal());
}

// Makes the grid and the total show what is stored. The total is added up from the same rows that
// are listed; when the query is refused the grid stays empty and the total is zero.
void JanelaDocumento::carrega_itens()
{
    configura_grid();
    data::Decimal total;
    if (abre_registro(rs, data::SqlStatement(m_cfg.consultaItens, {m_chave}))) {
        // The query's columns are found once by name, then read by position.
        QList<int> campos;
        // Stays -1 when the query has no such field, and the total then remains zero.
        int campoTotal = -1;
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.fieldName(i).compare(m_cfg.colunaTotal, Qt::CaseInsensitive) == 0)
                campoTotal = i;
        for (const JanelaPesquisa::Coluna &coluna : m_cfg.colunasGrade) {
            int indice = -1;
            for (int i = 0; i < rs.fieldCount() && indice < 0; ++i)
                if (rs.fieldName(i).compare(coluna.campo, Qt::CaseInsensitive) == 0)
                    indice = i;
            // A grid column without a matching field is recorded as -1 and its cells are left
            // blank.
            campos << indice;
        }
        m_grade->beginUpdate();
        // Row 0 holds the titles, so three items need four rows and fill rows 1 to 3.
        m_grade->setRows(rs.recordCount() + 1); // never below the window's minimum
        for (int linha = 1; !rs.eof(); ++linha, rs.moveNext()) {
            for (int c = 0; c < campos.size(); ++c) {
                if (campos[c] < 0)
                    continue;
                const data::Value valor = rs.field(campos[c]);
                const auto &formato = m_cfg.colunasGrade[c].formato;
                m_grade->setTextMatrix(linha, c, formato ? formato(valor) : valor.toString());
            }
            if (campoTotal >= 0)
                total += rs.field(campoTotal).toDecimal();
        }
        rs.close();
        // With linhasMinimas at 11, ten items make 11 rows and fit; the eleventh makes 12, and
        // from there the list scrolls to its end if the configuration asks for it.
        m_grade->endUpdate();
        // Once the grid is laid out (a window that loads is not shown yet); as far as it goes.
        if (m_cfg.rolaAteOUltimo && m_grade->rows() > m_cfg.linhasMinimas)
            QTimer::singleShot(0, m_grade, [grade = m_grade] { grade->scrollToBottom(); });
    }
    escreveTotal(total);
    // A reload also ends any update in progress: the next confirmation inserts, whatever item had
    // been chosen before.
    modoInclusao();
}

void JanelaDocumento::escreveTotal(data::Decimal total)
{
    if (m_total)
        m_total->setText(regional::currency(total));
}

// Gives the first field of the price type, or null for a document whose items have none. The
// pointer leads into m_cfg and is valid as long as that list is unchanged.
const JanelaDocumento::CampoItem *JanelaDocumento::campoPreco() const
{
    for (const CampoItem &c : m_cfg.campos)
        if (c.tipo == CampoItem::Tipo::Preco)
            return &c;
    return nullptr;
}

// Returns false, with preco untouched, when there is no price field or its text is not an amount.
// Rounding happens here so that the checks and the database see the same figure: 12,344 is
// compared and stored as 12,34.
bool JanelaDocumento::lePreco(data::Decimal &preco) const
{
    const CampoItem *campo = campoPreco();
    data::Decimal valor;
    if (!campo || !regional::readsAsCurrency(m_caixas.value(campo->nome)->text(), &valor))
        return false;
    // Money is in cents, as the box shows it once it is left.
    preco = valor.rounded(2);
    return true;
}

void JanelaDocumento::avisaValorDoServico()
{
    avisa(QStringLiteral("Informe o valor do serviço!"));
}

// The gate before a header is saved: a client with a name, at least one stored item, and a valid
// condition where the document has one. chave only receives the parsed numbers and is not used
// further.
bool JanelaDocumento::confereGravacao()
{
    int chave = 0;
    const bool clienteOk = !m_cliente->codigo()->text().isEmpty() && !m_cliente->nome()->text().isEmpty();
    // Items fill the grid from row 1 without gaps, so a key in that row's first cell is enough to
    // show that the list is not empty.
    const bool temItem = le_codigo(m_grade->textMatrix(1, 0), chave);
    // An empty condition, or one whose code names none (its terms are empty), is no condition.
    const bool condicaoOk = !m_condicao || (m_condicao->chave(chave) && !m_condicao->nome()->text().isEmpty());
    if (clienteOk && temItem && condicaoOk)
        return true;
    avisa(QStringLiteral("Verique se os campos foram preenchidos corretamente!"));
    return false;
}

QString JanelaDocumento::observacao() const
{
    return m_obs->toPlainText();
}

// The general check for any document. A derived window adds its own rule after calling this one,
// and may then count on a readable price.
bool JanelaDocumento::confereItem()
{
    if (!verifica_obrigatorios(window()))
        return false;
    // A price that reads as no amount (typed "1,2,3", or pasted) is not written.
    data::Decimal preco;
    if (campoPreco() && !lePreco(preco)) {
        avisaValorDoServico();
        return false;
    }
    return true;
}

// Turns a box's text into the value to be written: an amount in cents for a price, a number for a
// reference, the text as typed for the rest. It expects confereItem to have passed; an unreadable
// price would come out as zero.
data::Value JanelaDocumento::valorGravado(const CampoItem &campo) const
{
    const QString texto = m_caixas.value(campo.nome)->text();
    switch (campo.tipo) {
    case CampoItem::Tipo::Preco: {
        data::Decimal preco;
        lePreco(preco);
        return preco;
    }
    case CampoItem::Tipo::Referencia: {
        int chave = 0;
        if (le_codigo(texto, chave))
            return chave;
        return texto;
    }
    case CampoItem::Tipo::Texto:
        break;
    }
    return texto;
}

// Inserts or updates one item, as bInclusaoItem says, and then reloads the list. The statement is
// put together from the configured fields, so names and values must be collected in the same
// order. After a database error the boxes and the mode stay as they are, and the user can correct
// and confirm again.
void JanelaDocumento::grava_item()
{
    if (!confereItem())
        return;
    QStringList colunas;
    QList<data::Value> valores;
    for (const CampoItem &c : m_cfg.campos) {
        // A field without a column serves the window alone and takes no part in the statement.
        if (c.coluna.isEmpty())
            continue;
        colunas << c.coluna;
        valores << valorGravado(c);
    }
    try {
        if (bInclusaoItem) {
            // One mark more than the fields, for the document's key, which is put in front of the
            // values to match colunaDocumento. The order's four fields thus give five columns and
            // five marks.
            QStringList marcas(colunas.size() + 1, QStringLiteral("?"));
            valores.prepend(m_chave);
            conexao.execute(data::SqlStatement(QStringLiteral("insert into %1 (%2, %3) values (%4)")
                                                   .arg(m_cfg.tabelaItens, m_cfg.colunaDocumento,
                                                        colunas.join(QStringLiteral(", ")),
                                                        marcas.join(QStringLiteral(", "))),
                                               valores));
        } else {
            // The item's key goes last, for the where clause. Joining the columns with " = ?, "
            // leaves the last one without its mark, and the statement text supplies it: two
            // columns a and b become "a = ?, b = ?".
            valores << m_itemEscolhido;
            const qint64 gravados = conexao.execute(data::SqlStatement(
                QStringLiteral("update %1 set %2 = ? where ncodigo = ?")
                    .arg(m_cfg.tabelaItens, colunas.join(QStringLiteral(" = ?, "))),
                valores));
            if (gravados == 0) {
                // The item was deleted at another workstation meanwhile: the
                // user is told, and the list shows what is stored.
                registro_nao_localizado(nullptr);
                limpa_item();
                carrega_itens();
                return;
            }
        }
    } catch (const data::DbError &e) {
        // Writing an item deletes nothing: a refused reference is a record the
        // item names (its document, machine or technician) deleted at another
        // workstation meanwhile. The boxes keep the item.
        if (e.sqlCode() == -530)
            registro_nao_localizado(nullptr);
        else
            trata_erro(e);
        return;
    }
    limpa_item();
    carrega_itens();
}

// Empties the item boxes and returns the focus to the start of the item. It does not touch the
// insert or update mode, so callers pair it with modoInclusao or with carrega_itens, which ends in
// it.
void JanelaDocumento::limpa_item()
{
    for (const CampoItem &c : m_cfg.campos) {
        QLineEdit *box = m_caixas.value(c.nome);
        if (c.tipo == CampoItem::Tipo::Preco)
            box->setText(regional::currency(data::Decimal()));
        else
            box->clear(); // a reference's description follows its key
    }
    if (QWidget *foco = window()->findChild<QWidget *>(m_cfg.focoItem))
        foco->setFocus(Qt::OtherFocusReason);
}

void JanelaDocumento::Toolbar1_ButtonClick(int index)
{
    switch (index) {
    case 1:
        grava_item();
        break;
    case 2:
        excluiItem();
        break;
    // This cancels the item being edited and nothing else. The mode has to be reset along with the
    // boxes, or the next confirmation would overwrite the item that was given up.
    case 3:
        limpa_item();
        modoInclusao();
        break;
    default:
        break;
    }
}

// From here a confirmation creates a new item. escolheItem is the counterpart that sets both
// members for an update.
void JanelaDocumento::modoInclusao()
{
    bInclusaoItem = true;
    m_itemEscolhido = 0;
}

// The key in column 0 of the grid's current row; false on an empty row (or on none).
bool JanelaDocumento::itemDaLinha(int &item) const
{
    // Row 0 is the title row and is excluded, as is a grid with no current row. Rows that only pad
    // the grid to its minimum have no key and fail the second test.
    return m_grade->row() >= 1 && le_codigo(m_grade->textMatrix(m_grade->row(), 0), item);
}

// The item in the grid's current row is deleted; on an empty row nothing happens.
void JanelaDocumento::excluiItem()
{
    int item = 0;
    if (!itemDaLinha(item))
        return;
    try {
        conexao.execute(data::SqlStatement(QStringLiteral("delete from %1 where ncodigo = ?").arg(m_cfg.tabelaItens),
                                           {item}));
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    // The reload returns to insert mode and the boxes are emptied after it, so an item that was
    // being edited, perhaps the very one deleted, cannot be updated afterwards.
    carrega_itens();
    limpa_item();
}

// A double click on an item: its values into the boxes, and update mode for it.
void JanelaDocumento::escolheItem()
{
    int item = 0;
    if (!itemDaLinha(item))
        return;
    const int linha = m_grade->row();
    // Fields with a negative colunaGrade have no cell to copy from. For a reference the cell holds
    // its key, and setting it triggers referenciaMudou, which fetches the description.
    for (const CampoItem &c : m_cfg.campos)
        if (c.colunaGrade >= 0)
            m_caixas.value(c.nome)->setText(m_grade->textMatrix(linha, c.colunaGrade));
    m_itemEscolhido = item;
    bInclusaoItem = false;
    // Set at the end on purpose: looking up the references may already have sent the focus to
    // their focoDepois, and this has the last word.
    if (QWidget *foco = window()->findChild<QWidget *>(m_cfg.focoEscolha))
        foco->setFocus(Qt::OtherFocusReason);
}

// The hidden key box of a reference changed (a lookup, a double click, the
// emptying of the boxes): its description follows. A key that names its record
// sends the focus on; one that names none leaves the description empty.
void JanelaDocumento::referenciaMudou(const CampoItem &campo)
{
    QLineEdit *descricao = m_caixas.value(campo.nomeDescricao);
    int chave = 0;
    // Emptied boxes come through here too. Without a readable key there is nothing to ask the
    // database, and the old description must not stay beside an empty key.
    if (!le_codigo(m_caixas.value(campo.nome)->text(), chave)) {
        descricao->clear();
        return;
    }
    QString texto;
    bool achou = false;
    if (abre_registro(rs2, data::SqlStatement(campo.consultaDescricao, {chave}))) {
        achou = !rs2.eof();
        if (achou)
            texto = rs2.field(0).toString();
        rs2.close();
    }
    descricao->setText(texto);
    descricao->setCursorPosition(0); // a long description is read from its start
    if (achou && !campo.focoDepois.isEmpty())
        if (QWidget *foco = window()->findChild<QWidget *>(campo.focoDepois))
            foco->setFocus(Qt::OtherFocusReason);
}

void JanelaDocumento::consultaReferencia(const CampoItem &campo)
{
    // The lookup may be absent or may decline, as the machine lookup does without a client. It is
    // also modal, so this window can have been unloaded by the time it returns; its boxes are
    // touched only after isLoaded confirms it.
    if (!campo.consulta || !campo.consulta(*this) || !isLoaded())
        return;
    QLineEdit *chave = m_caixas.value(campo.nome);
    // QLineEdit emits textChanged only when the text differs. Keeping the old text lets the
    // callback notice an unchanged key and refresh the description by hand. campo refers to an
    // entry of m_cfg, which outlives this call.
    const QString antes = chave->text();
    // The same record chosen again is loaded again.
    devolve_consulta(chave, [this, chave, antes, &campo] {
        if (chave->text() == antes)
            referenciaMudou(campo);
    });
}

// Machines belong to a client, so the client must be known first, with both a code and a name; a
// code that names nobody is not enough. False tells consultaReferencia that no lookup took place.
bool JanelaDocumento::consultaMaquinasDoCliente(JanelaDocumento &janela)
{
    int cliente = 0;
    if (janela.m_cliente->codigo()->text().isEmpty() || janela.m_cliente->nome()->text().isEmpty()
        || !janela.m_cliente->chave(cliente)) {
        avisa(QStringLiteral("Informe o cliente!"));
        return false;
    }
    FrmConsulta &consulta = forms::instance<FrmConsulta>();
    consulta.cTipoConsula = QString();
    // The shared statement must be in place before Command1_Click is called and the window shown.
    sql = data::SqlStatement(MaquinasDoCliente, {cliente});
    consulta.Command1_Click();
    consulta.showModal();
    return true;
}

// Describes the machine field shared by the document windows; they differ only in the grid column
// that carries its key and in where the focus goes once a machine is found. The description here
// is written like the lookup's, so the box shows the text the user picked.
JanelaDocumento::CampoItem JanelaDocumento::campoMaquina(int colunaGrade, const QString &focoDepois)
{
    return CampoItem{
        .nome = QStringLiteral("Text5"), .rotulo = QStringLiteral("Equipamento"), .tipo = CampoItem::Tipo::Referencia,
        .coluna = QStringLiteral("nequipamento_cliente"), .colunaGrade = colunaGrade,
        .nomeDescricao = QStringLiteral("Text2"), .nomeBotao = QStringLiteral("Command4"),
        .consultaDescricao = QStringLiteral(
            "select equipamento.cdescricao || ' - ' || equipamento_cliente.cidentificacao "
            "from equipamento_cliente join equipamento on equipamento.ncodigo = equipamento_cliente.nequipamento "
            "where equipamento_cliente.ncodigo = ?"),
        .consulta = consultaMaquinasDoCliente, .focoDepois = focoDepois};
}

JanelaDocumento::CampoItem JanelaDocumento::campoServico(int colunaGrade)
{
    // As long as an order item's service.
    return CampoItem{.nome = QStringLiteral("Text6"), .rotulo = QStringLiteral("Serviço"),
                     .coluna = QStringLiteral("cservico"), .colunaGrade = colunaGrade, .tamanho = 255};
}

JanelaDocumento::CampoItem JanelaDocumento::campoPreco(int colunaGrade)
{
    return CampoItem{.nome = QStringLiteral("Text7"), .rotulo = QStringLiteral("Preço"), .tipo = CampoItem::Tipo::Preco,
                     .coluna = QStringLiteral("nvalor"), .colunaGrade = colunaGrade};
}

// Technicians do not depend on the document, so the window is not consulted and the lookup is
// never declined.
bool JanelaDocumento::consultaTecnicos(JanelaDocumento &janela)
{
    Q_UNUSED(janela)
    CaixaCodigo::consultaGenerica(QStringLiteral("Tecnicos"))();
    return true;
}

void JanelaDocumento::pulaCampo(int &KeyAscii)
{
    if (KeyAscii != key::Return)
        return;
    // Zero marks the key as used, so the control that had the focus does not act on it as well.
    KeyAscii = 0;
    focusNext();
}

// Gives Enter its meaning by the control in focus: it confirms the item in the box named by
// confirmaComEnter, presses a button, and otherwise moves on from an editable box or the notes.
// Read-only boxes keep the key as it came. The apostrophe filter runs first and applies to every
// key.
void JanelaDocumento::keyPress(int &keyAscii)
{
    bloqueia_apostrofo(keyAscii);
    if (keyAscii != key::Return)
        return;
    QWidget *foco = QApplication::focusWidget();
    if (!foco || !window()->isAncestorOf(foco))
        return;
    // Has to come before the general line edit case, which would only move the focus on. When
    // confirmaComEnter is empty the map gives null, which the focused widget cannot equal.
    if (foco == m_caixas.value(m_cfg.confirmaComEnter)) {
        keyAscii = 0;
        grava_item();
    } else if (qobject_cast<QPushButton *>(foco) || qobject_cast<QToolButton *>(foco)) {
        keyAscii = 0;
        static_cast<QAbstractButton *>(foco)->click();
    } else if (auto *box = qobject_cast<QLineEdit *>(foco); (box && !box->isReadOnly()) || foco == m_obs) {
        pulaCampo(keyAscii);
    }
}

void JanelaDocumento::Command7_Click()
{
    close();
}

// Every way out of a new document deletes its header row; the database
// deletes its items with it. A refused delete is reported and the window stays.
bool JanelaDocumento::queryUnload()
{
    // Existing documents close untouched, and so does a new one whose provisional row was not
    // created, as the key is then 0.
    if (!novoDocumento() || m_chave == 0)
        return true;
    try {
        conexao.execute(
            data::SqlStatement(QStringLiteral("delete from %1 where ncodigo = ?").arg(m_cfg.tabela), {m_chave}));
    } catch (const data::DbError &e) {
        trata_erro(e);
        return false;
    }
    // With the key at 0 a second pass through here finds nothing left to delete.
    m_chave = 0;
    caixa(QStringLiteral("Text1"))->clear();
    return true;
}

// The pointers are for a loaded window only. build() assigns the controls anew at the next
// opening, and until then a null is easier to test for than a pointer to a control that is gone.
// Derived windows clear their own pointers and call this as well.
void JanelaDocumento::formUnload()
{
    m_cliente = nullptr;
    m_condicao = nullptr;
    m_obs = nullptr;
    m_total = nullptr;
    m_grade = nullptr;
    m_barra = nullptr;
    m_caixas.clear();
    Command5 = nullptr;
    Command7 = nullptr;
}
