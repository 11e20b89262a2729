/*
 * Builds the shared parts of data windows (header strip, body, list, button bar), handles their
 * common keys and reads records for them. A window normally starts with cria_moldura, puts its
 * controls in the returned body and passes that body to cria_barra_gravar. Lists go from
 * cria_lista, which fixes size and column count, to preenche_lista, which writes the headings and
 * then lets the grid pull rows from an open cursor. Database failures are caught here and end in
 * trata_erro, so callers see a bool or an unchanged box. Queries run on the shared conexao, and
 * mostra_proximo_codigo also uses the shared rs.
 */
#include "Janelas.h"

#include "Inicio.h"
#include "Rotinas.h"
#include "data/DbError.h"
#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/SqlStatement.h"
#include "forms/Form.h"
#include "forms/Grid.h"
#include "locale/Regional.h"

#include <QApplication>
#include <QHash>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <vector>

using namespace forms;

void avanca_com_enter(forms::Form &janela, int &keyAscii)
{
    if (keyAscii != key::Return)
        return;
    // Zero marks the key as consumed; it is set before the click, whose handler may open another
    // window.
    keyAscii = 0;
    // focusWidget covers the whole application and may be null or something other than a button,
    // in which case the cast gives null. The ancestor test then keeps a button of another window
    // from being pressed by this window's Enter. isLoaded is checked before window() is used.
    auto *botao = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if (botao && janela.isLoaded() && janela.window()->isAncestorOf(botao))
        botao->click();
    else
        janela.focusNext();
}

// `alvo` is used without a test, so it must point to a living widget.
void foca_com_f5(int &keyCode, QWidget *alvo)
{
    if (keyCode != key::F5)
        return;
    keyCode = 0;
    alvo->setFocus(Qt::OtherFocusReason);
}

std::function<void(int &keyCode, Qt::KeyboardModifiers shift)>
teclas_de_consulta(std::function<void()> consulta, std::function<void()> cadastro)
{
    // The handler owns both callbacks and can outlive this call, so whatever they capture by
    // reference must live as long as the handler. Both must be callable: invoking an empty
    // std::function throws.
    return [consulta = std::move(consulta), cadastro = std::move(cadastro)](int &k, Qt::KeyboardModifiers) {
        if (k == key::F12) {
            // The key is consumed before the callback runs, because the callback may show a window
            // and return much later.
            k = 0;
            consulta();
        } else if (k == key::F11) {
            k = 0;
            cadastro();
        }
    };
}

QIcon icone_tema(const QString &nome, QStyle::StandardPixmap reserva)
{
    // Found once: looking an icon up and reading its picture files takes longer
    // than building the window that shows it.
    static QHash<QString, QIcon> achados;
    // The fallback is part of the key, since one name asked for with two different fallbacks can
    // give two different icons when the theme has neither form.
    const QString chave = nome + u'/' + QString::number(int(reserva));
    if (const auto i = achados.constFind(chave); i != achados.cend())
        return *i;
    QIcon icone;
    for (const QString &n : {nome, nome + QStringLiteral("-symbolic")}) {
        if (!QIcon::hasThemeIcon(n))
            continue;
        // A theme may list a name and still yield a null icon; the loop then goes on to the
        // "-symbolic" form.
        icone = QIcon::fromTheme(n);
        if (!icone.isNull())
            break;
    }
    if (icone.isNull())
        icone = QApplication::style()->standardIcon(reserva);
    // Fallbacks are stored too, so a theme changed while the program runs does not alter icons
    // already looked up.
    achados.insert(chave, icone);
    return icone;
}

bool le_codigo(const QString &texto, int &codigo)
{
    if (texto.isEmpty())
        return false;
    // toInt alone would accept a sign or surrounding blanks, such as "+7" or " 7 ", so the
    // characters are tested first. "007" passes and gives 7.
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    const int n = texto.toInt(&ok);
    // Digits can still overflow an int: "2147483648" fails here, and `codigo` keeps the caller's
    // value.
    if (!ok)
        return false;
    codigo = n;
    return true;
}

QWidget *cria_cabecalho(QWidget *pai, const QString &texto, const QString &icone,
                        QStyle::StandardPixmap reserva, const EstiloCabecalho &estilo)
{
    auto *faixa = new QFrame(pai);
    faixa->setObjectName(QStringLiteral("Cabecalho"));
    // Without this a child widget does not paint its own Window colour, and the strip would show
    // the parent's background.
    faixa->setAutoFillBackground(true);
    QPalette pal = faixa->palette();
    pal.setColor(QPalette::Window, estilo.fundo);
    pal.setColor(QPalette::WindowText, estilo.letra);
    faixa->setPalette(pal);
    faixa->setFrameShape(QFrame::NoFrame);
    auto *layout = new QHBoxLayout(faixa);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);
    auto *imagem = new QLabel(faixa);
    imagem->setObjectName(QStringLiteral("CabecalhoImagem"));
    imagem->setPixmap(icone_tema(icone, reserva).pixmap(estilo.icone, estilo.icone));
    auto *titulo = new QLabel(texto, faixa);
    titulo->setObjectName(QStringLiteral("CabecalhoTexto"));
    QFont f = titulo->font();
    f.setPointSize(16);
    f.setBold(true);
    titulo->setFont(f);
    layout->addWidget(imagem);
    // The stretch gives the title all the spare width, which keeps the picture at its own size on
    // the left.
    layout->addWidget(titulo, 1);
    return faixa;
}

QVBoxLayout *cria_moldura(QWidget *janela, const QString &cabecalho, const QString &icone,
                          QStyle::StandardPixmap reserva, int espacamento)
{
    janela->setWindowTitle(QStringLiteral("Mirvanta"));
    // Installs the window's top layout, so the window must not have one yet.
    auto *raiz = new QVBoxLayout(janela);
    // No margins or spacing here, so the header strip touches the window's edges; the body brings
    // its own margins.
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    // The window keeps to the size its contents ask for: the user cannot resize it, and it adapts
    // when controls are added to or hidden in the body.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    raiz->addWidget(cria_cabecalho(janela, cabecalho, icone, reserva));

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(espacamento);
    raiz->addLayout(corpo);
    return corpo;
}

QLabel *asterisco(QWidget *pai)
{
    auto *label = new QLabel(QStringLiteral("*"), pai);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(pal);
    return label;
}

// The column count is settled here from `larguras`; configura_lista writes into these columns and
// does not add any.
forms::Grid *cria_lista(QWidget *janela, const QList<int> &larguras, int linhas)
{
    auto *lista = new Grid(janela);
    lista->setObjectName(QStringLiteral("Grid1"));
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setCols(int(larguras.size()));
    lista->setMinimumRows(linhas);
    // Each width is converted before adding, so the total is the sum of the converted columns and
    // not one conversion of the whole.
    int largura = 0;
    for (int l : larguras)
        largura += twips(l);
    const int moldura = 2 * lista->frameWidth();
    // Room for the vertical scroll bar is set aside from the start, so its appearance does not
    // cover the last column. The heading counts as one of `linhas`: with 10, the height is the
    // header plus 9 rows plus the frame at top and bottom.
    lista->setFixedSize(largura + moldura + lista->verticalScrollBar()->sizeHint().width(),
                        lista->horizontalHeader()->sizeHint().height()
                            + (linhas - 1) * lista->verticalHeader()->defaultSectionSize() + moldura);
    return lista;
}

void configura_lista(forms::Grid *lista, const QList<ColunaLista> &colunas)
{
    // The headings are cells of row 0, so clearing has to come before they are written.
    lista->clear();
    for (int c = 0; c < colunas.size(); ++c) {
        const ColunaLista &coluna = colunas[c];
        lista->setTextMatrix(0, c, coluna.titulo);
        lista->setColWidth(c, coluna.largura);
        lista->setColAlignment(c, coluna.alinhamento);
    }
}

namespace {

// How many rows a list takes at once: those on screen and a good many more.
constexpr int LinhasDeUmaVez = 128;

// What the list reads from the cursor while it is shown.
struct Leitura
{
    // How a list column is written from the cursor.
    struct Campo
    {
        int indice;                     // the cursor's column, -1 for none
        std::function<QString(const data::Value &)> formato;
        bool bytes;                     // text shown as it stands: its bytes go in whole
    };
    data::Cursor cursor;
    std::vector<Campo> campos;          // one a list column
    std::optional<data::DbError> erro;  // a failure met while the first rows were read
    // True until setRowFeed returns; it tells the feed whether a failure can still be handed back
    // to preenche or has to be reported by the feed itself.
    bool primeiras = true;
};

} // namespace

namespace {
std::optional<data::DbError> preenche(forms::Grid *lista, const data::SqlStatement &consulta,
                                      const QList<ColunaLista> &colunas);
} // namespace

bool preenche_lista(forms::Grid *lista, const data::SqlStatement &consulta, const QList<ColunaLista> &colunas)
{
    // The view takes the new rows at once at the end, and the current row stays where it was.
    lista->beginUpdate();
    // The failure is kept until endUpdate has run, because trata_erro shows a message box and the
    // list should be out of its update by then.
    const std::optional<data::DbError> erro = preenche(lista, consulta, colunas);
    lista->endUpdate();
    if (erro)
        trata_erro(*erro);
    return !erro;
}

namespace {

// The list filled, or the failure that left it empty.
std::optional<data::DbError> preenche(forms::Grid *lista, const data::SqlStatement &consulta,
                                      const QList<ColunaLista> &colunas)
{
    configura_lista(lista, colunas);
    // Shared because the feed outlives this call, while this function still sets `primeiras` and
    // reads `erro` after handing the feed over.
    auto leitura = std::make_shared<Leitura>();
    // The single way out for failures: closes the cursor, wipes any rows already written, restores
    // the headings and the minimum of rows, and returns the error.
    auto vazia = [&](const data::DbError &e) {
        leitura->cursor.close();
        configura_lista(lista, colunas);
        lista->setRows(lista->minimumRows());
        return std::optional<data::DbError>(e);
    };
    try {
        leitura->cursor.open(consulta, conexao);
        // The query's columns are found once by name, then read by position.
        for (const ColunaLista &coluna : colunas) {
            // -1 stands for a list column without a query column; its cells are not written by the
            // feed. A name that is given but not found throws, and the catch below treats it like
            // a query the database refused.
            const int indice = coluna.campo.isEmpty() ? -1 : leitura->cursor.columnIndex(coluna.campo);
            if (indice < 0 && !coluna.campo.isEmpty())
                throw data::DbError::withCode(-206, QStringLiteral("Campo não encontrado: %1").arg(coluna.campo));
            // An entry is added even for a column without a field, so the position in `campos`
            // equals the list column. A column with a formatter is not read as bytes, since the
            // formatter needs the Value.
            leitura->campos.push_back({indice, coluna.formato, !coluna.formato && leitura->cursor.isText(indice)});
        }
    } catch (const data::DbError &e) {
        return vazia(e);
    }
    // The feed holds the cursor; it closes when the list is read to its end,
    // searched again or closed.
    lista->setRowFeed(
        [leitura](forms::GridRow &linha) {
            // One call fills one row and returns true; false tells the list there are no more,
            // either at the end of the cursor or after a failure.
            try {
                if (!leitura->cursor.next())
                    return false;
            } catch (const data::DbError &e) {
                // While setRowFeed is still running, the error is stored and preenche returns it.
                // Later the list is asking for rows in the middle of its own work, so the message
                // waits for the event loop; the lambda copies `e` because the caught object is
                // gone by then.
                if (leitura->primeiras)
                    leitura->erro = e;
                else
                    QTimer::singleShot(0, [e] { trata_erro(e); });
                return false;
            }
            const data::Cursor &cursor = leitura->cursor;
            for (int c = 0; c < int(leitura->campos.size()); ++c) {
                const Leitura::Campo &campo = leitura->campos[size_t(c)];
                if (campo.indice < 0)
                    continue;
                if (campo.bytes) {
                    linha.setUtf8(c, cursor.utf8(campo.indice));
                    continue;
                }
                // A formatter takes precedence over the value's type and is also called for null
                // values, so it has to cope with them. Without one, integers go in as numbers and
                // the rest as text.
                const data::Value &valor = cursor.value(campo.indice);
                if (campo.formato)
                    linha.setText(c, campo.formato(valor));
                else if (valor.type() == data::Value::Type::Int)
                    linha.setNumber(c, valor.toInt());
                else
                    linha.setText(c, valor.toString());
            }
            return true;
        },
        qMax(LinhasDeUmaVez, lista->minimumRows()));
    // The first batch, 128 rows or the list's minimum if that is larger, has been read by now.
    // From here on the feed reports its own failures.
    leitura->primeiras = false;
    // Rows read before the failure are dropped as well, so a partial list is not mistaken for a
    // complete one.
    if (leitura->erro)
        return vazia(*leitura->erro);
    return std::nullopt;
}

} // namespace

// Both pointers are overwritten with new buttons that `janela` owns.
QHBoxLayout *cria_barra_gravar(QWidget *janela, QVBoxLayout *corpo, QPushButton *&CmdOk, QPushButton *&CmdSair)
{
    auto *linha = new QFrame(janela);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    corpo->addWidget(linha);

    auto *botoes = new QHBoxLayout;
    CmdOk = new QPushButton(QStringLiteral("&Gravar"), janela);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdSair = new QPushButton(QStringLiteral("&Sair"), janela);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    for (QPushButton *b : {CmdOk, CmdSair})
        b->setMinimumWidth(twips(1400));
    botoes->addWidget(CmdOk);
    // The stretch sits at index 1 and pushes "&Sair" to the right edge; a button inserted at index
    // 1 lands beside "&Gravar".
    botoes->addStretch(1);
    botoes->addWidget(CmdSair);
    corpo->addLayout(botoes);
    return botoes;
}

void mostra_proximo_codigo(QLineEdit *box, const data::SqlStatement &previa)
{
    try {
        // Uses the shared rs, so a caller must not be in the middle of reading it.
        rs.open(previa, conexao);
        // `previa` must return a column named gen_id. An increment of 0 reads the generator
        // without advancing it, hence the + 1: a stored 41 shows "42". Nothing is reserved, so the
        // saved record may get another code.
        box->setText(QString::number(rs.field(u"gen_id").toInt() + 1));
        rs.close();
    } catch (const data::DbError &e) {
        rs.close();
        trata_erro(e);
    }
}

// On success `registros` stays open and the caller closes it. A query without rows also gives
// true, so eof() has to be checked before reading a field.
bool abre_registro(data::Recordset &registros, const data::SqlStatement &consulta)
{
    try {
        registros.open(consulta, conexao);
    } catch (const data::DbError &e) {
        registros.close();
        trata_erro(e);
        return false;
    }
    return true;
}

QString formato_moeda(const data::Value &valor)
{
    return regional::currency(valor.toDecimal());
}

QString formato_data(const data::Value &valor)
{
    // toDate drops the time of day, so a moment shows as its day alone.
    return regional::shortDate(valor.toDate());
}

forms::Grid *cria_lista(QWidget *janela, const QList<ColunaLista> &colunas, int linhas)
{
    // Takes only the widths; headings and alignments appear once configura_lista or preenche_lista
    // runs with the same columns.
    QList<int> larguras;
    for (const ColunaLista &c : colunas)
        larguras << c.largura;
    return cria_lista(janela, larguras, linhas);
}
