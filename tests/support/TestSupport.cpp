/*
 * Gives each database test its own copy of a template database and stands in for the person at the
 * program's windows and boxes. The fixture's init() copies the template and opens the shared
 * connection on it, and cleanup() closes that connection before the copy is removed. Boxes go
 * through one global responder: a live BoxScript holds it, and its destructor hands it back to the
 * unscripted answer. initProgramEnvironment() must run first, since it decides whether an
 * unscripted box fails the test and starts the timer that frees a failed test from its modal
 * loops. The remaining helpers send key and mouse events to the windows and read or insert rows
 * through the connection.
 */
#include "TestSupport.h"

#include <algorithm>

#include "forms/Grid.h"
#include "forms/Style.h"
#include "frame/Inicio.h"
#include "locale/Regional.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace testing {

namespace {

// Turned on by initProgramEnvironment() inside a test program and read each time the responder is
// set back; while false, an empty responder is installed instead.
bool unscriptedBoxesFail = false;

// The button a box gets when nothing in the test chose one: No, Cancel or OK.
forms::msg::Response safestAnswer(const forms::msg::Box &box)
{
    using forms::msg::Answer;
    using forms::msg::Buttons;
    // A yes/no box has no Cancel, so it gets No. In the default case an input box gets Cancel,
    // because OK would hand the program an empty entry as if it had been typed.
    switch (box.buttons) {
    case Buttons::YesNo: return {Answer::No, {}};
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return {Answer::Cancel, {}};
    default: return {box.kind == forms::msg::Box::Kind::Input ? Answer::Cancel : Answer::Ok, {}};
    }
}

forms::msg::Response unscriptedBox(const forms::msg::Box &box)
{
    const QString text = QStringLiteral("a box was shown with no BoxScript to answer it: \"%1\"").arg(box.text);
    // The failure is reported at this line, not where the test opened the box, so the message
    // carries the box's text to identify it. qFail only records the failure; the program still
    // needs an answer to go on.
    QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    return safestAnswer(box);
}

// How boxes are answered while no BoxScript is alive.
void answerUnscriptedBoxes()
{
    if (unscriptedBoxesFail)
        forms::msg::setResponder(unscriptedBox);
    else
        forms::msg::setResponder({});
}

// Closes the popups and modal windows that are open, the topmost first. A
// window that refuses to close is hidden, which ends its modal loop as well.
void closeOpenWindows()
{
    // The bound ends the loop even if closing one window keeps opening another. Popups come before
    // modal windows because they lie on top of them.
    for (int left = 100; left > 0; --left) {
        QPointer<QWidget> w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (!w)
            return;
        // The QPointer turns null if the window deletes itself while closing, which the check
        // below relies on before hiding it.
        if (auto *dialog = qobject_cast<QDialog *>(w.data()))
            dialog->reject();
        else
            w->close();
        if (w && w->isVisible())
            w->hide();
    }
}

// Watches the running test: once it has failed, nothing it left open may keep
// it waiting.
void installFailedTestGuard()
{
    // Becomes null when the application that owns the timer is destroyed, so a later application
    // gets a new guard while repeated calls under the same one do nothing.
    static QPointer<QTimer> guard;
    if (guard || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    guard = new QTimer(QCoreApplication::instance());
    guard->setInterval(50);
    // A modal window's own event loop still fires timers, so this runs even while the test
    // function is blocked inside that window.
    QObject::connect(guard, &QTimer::timeout, [] {
        if (QTest::currentTestFailed())
            closeOpenWindows();
    });
    guard->start();
}

} // namespace

QString templateDatabase()
{
    const QString path = qEnvironmentVariable("MIRVANTA_TEMPLATE_DB");
    if (path.isEmpty() || !QFile::exists(path))
        qFatal("MIRVANTA_TEMPLATE_DB does not name the template database (run the tests through ctest)");
    return path;
}

FreshDatabase::FreshDatabase() : m_dir(std::make_unique<QTemporaryDir>())
{
    if (!m_dir->isValid())
        qFatal("cannot create a temporary folder");
    m_folder = m_dir->path();
    m_path = m_folder + QStringLiteral("/mirvanta.fdb");
    if (!QFile::copy(templateDatabase(), m_path))
        qFatal("cannot copy the template database");
    // QFile::copy carries the template's permissions over, so a read-only template would otherwise
    // give a copy the tests cannot write to.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

void FreshDatabase::connectProgram() const
{
    // The shared recordsets are closed first, so that neither stays open across the change of
    // connection.
    rs.close();
    rs2.close();
    connectWorkstation(conexao);
}

void FreshDatabase::connectWorkstation(data::Connection &outra) const
{
    outra.open(m_path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
}

// The database exists only between init() and cleanup(), so the reference must not be kept beyond
// the running test.
const FreshDatabase &ProgramTest::banco() const
{
    if (!m_db)
        qFatal("no database outside a test");
    return *m_db;
}

void ProgramTest::initTestCase() { initProgramEnvironment(); }

void ProgramTest::init()
{
    m_db = std::make_unique<FreshDatabase>();
    m_db->connectProgram();
}

// The order matters: recordsets, then their connection, then the folder. Resetting m_db deletes
// the database file, which must no longer be open by then.
void ProgramTest::cleanup()
{
    rs.close();
    rs2.close();
    conexao.close();
    m_db.reset();
}

BoxScript::BoxScript()
{
    // The responder keeps a pointer to this object, so the script must stay where it was built.
    // Use one at a time: a second script takes over the responder, and its end brings back the
    // unscripted answer, not the first script.
    forms::msg::setResponder([this](const forms::msg::Box &b) { return answer(b); });
}

BoxScript::~BoxScript() { answerUnscriptedBoxes(); }

BoxScript &BoxScript::expect(const QString &text, forms::msg::Answer a)
{
    m_expected.append({text, a, QString(), false});
    return *this;
}

BoxScript &BoxScript::expectContaining(const QString &part, forms::msg::Answer a)
{
    m_expected.append({part, a, QString(), true});
    return *this;
}

BoxScript &BoxScript::expectInput(const QString &prompt, const QString &typed)
{
    m_expected.append({prompt, forms::msg::Answer::Ok, typed, false});
    return *this;
}

// Boxes are matched by position, and a mismatch uses up its expectation. With A and B expected and
// X, A, B shown, box 1 fails against A, box 2 fails against B and box 3 is unexpected: three
// failures from one extra box.
forms::msg::Response BoxScript::answer(const forms::msg::Box &box)
{
    m_shown.append(box);
    const int index = m_shown.size() - 1;
    if (index < m_expected.size()) {
        const Expected &e = m_expected[index];
        const bool match = e.partial ? box.text.contains(e.text) : box.text == e.text;
        if (match)
            return {e.answer, e.typed};
        m_failures.append(QStringLiteral("box %1: expected \"%2\", shown \"%3\"").arg(index + 1).arg(e.text, box.text));
    } else {
        m_failures.append(QStringLiteral("unexpected box %1: \"%2\"").arg(index + 1).arg(box.text));
    }
    return safestAnswer(box);
}

// Ask only after the action has finished, since expectations not yet reached count as failures.
// With three expected and one shown, boxes 2 and 3 are listed as never shown.
QString BoxScript::problems() const
{
    QStringList all = m_failures;
    if (m_shown.size() < m_expected.size())
        for (int i = int(m_shown.size()); i < m_expected.size(); ++i)
            all.append(QStringLiteral("box %1 never shown: \"%2\"").arg(i + 1).arg(m_expected[i].text));
    return all.join(u'\n');
}

void writePathFile(const QString &folder, const QByteArray &content)
{
    QFile f(folder + QStringLiteral("/path.txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        qFatal("cannot write path.txt");
}

double median(QList<double> timings)
{
    // Sorts its own copy, so the caller's list keeps its order. An even count takes the upper of
    // the two middle values: 4, 1, 3, 2 gives 3. An empty list gives 0.
    std::sort(timings.begin(), timings.end());
    return timings.isEmpty() ? 0 : timings[timings.size() / 2];
}

void initProgramEnvironment()
{
    QCoreApplication::setApplicationName(QStringLiteral("Mirvanta"));
    regional::install(*QCoreApplication::instance());
    // The windows are drawn as the program draws them.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        forms::installStyle();
    // Only a test program has a test running; a benchmark keeps the real boxes.
    if (QTest::currentTestFunction()) {
        installFailedTestGuard();
        // Must be set before answerUnscriptedBoxes(), which reads it to choose the responder.
        unscriptedBoxesFail = true;
        answerUnscriptedBoxes();
    }
}

void mostra(forms::Form &janela)
{
    QWidget *w = janela.window();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Returns null when no modal window is open, so callers polling from a timer can simply try again.
// A window that does not become active only causes a warning and is still returned.
QWidget *modalAtivo()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && !QTest::qWaitForWindowActive(modal))
        qWarning("the modal window did not become active");
    return modal;
}

QWidget *foco() { return QApplication::focusWidget(); }

void digita(QWidget *w, const QString &texto)
{
    // ASCII characters go as ordinary key clicks. Others have no such key, so they are sent as an
    // unknown key carrying the text: in "Zé" the "é" takes that path.
    for (const QChar ch : texto) {
        if (ch == u'\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void preenche(forms::Form &janela, const char *name, const QString &texto) { preenche(ctl(janela, name), texto); }

void preenche(QLineEdit *box, const QString &texto)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    // Typing nothing would leave the selected text in place, so the empty case needs a key that
    // deletes the selection.
    if (texto.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        digita(box, texto);
}

void cola(QLineEdit *box, const QString &texto)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    box->insert(texto);
}

// Row 0 holds the headings. Keys 7 and 9 followed by an empty row give {7, 9}, so the key at index
// i stands in grid row i + 1, which escolhe_pelo_teclado() relies on.
QList<int> listados(forms::Grid *g)
{
    QList<int> keys;
    for (int r = 1; r < g->rows() && !g->textMatrix(r, 0).isEmpty(); ++r)
        keys << g->textMatrix(r, 0).toInt();
    return keys;
}

void clicaLinha(forms::Grid *g, int linha, bool duplo)
{
    // On the first shown column after the key (a hidden column has no place to click).
    int coluna = 1;
    // Stops at the last column even if that one is hidden. With columns 1 and 2 of five hidden, it
    // settles on 3.
    while (coluna + 1 < g->cols() && g->isColumnHidden(coluna))
        ++coluna;
    clicaCelula(g, linha, coluna, duplo);
}

void clicaCelula(forms::Grid *g, int linha, int coluna, bool duplo)
{
    // Grid rows count from 1 below the headings and model rows from 0, so grid row 1 is model row
    // 0; columns are not shifted. Scrolling comes before the position is taken, because a cell out
    // of view has no clickable point in the viewport.
    const QModelIndex i = g->model()->index(linha - 1, coluna);
    g->scrollTo(i);
    const QPoint p = g->visualRect(i).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    if (duplo)
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
}

data::Value valor(data::Connection &c, const QString &sql, const QList<data::Value> &params)
{
    const auto t = c.query(data::SqlStatement(sql, params));
    return t->rows.isEmpty() ? data::Value() : t->rows.first().first();
}

data::Value valor(const QString &sql, const QList<data::Value> &params) { return valor(conexao, sql, params); }

int conta(const QString &sql, const QList<data::Value> &params) { return int(valor(sql, params).toInt()); }

int insere(const char *sql, const QList<data::Value> &params)
{
    return int(conexao.executeReturning(data::SqlStatement(sql, params)).toInt());
}

int insereCidade(const QString &nome, const QString &uf)
{
    return insere("insert into cidade (cnome, cuf) values (?, ?) returning ncodigo", {nome, uf});
}

int insereEquipamento(const QString &descricao)
{
    return insere("insert into equipamento (cdescricao) values (?) returning ncodigo", {descricao});
}

// The keys come back in the order of the names, so chaves[i] belongs to nomes[i]; an empty list
// inserts nothing.
QList<int> inserePropriedades(int equipamento, const QStringList &nomes)
{
    QList<int> chaves;
    for (const QString &nome : nomes)
        chaves << insere("insert into propriedade (nequipamento, cdescricao) values (?, ?) returning ncodigo",
                         {equipamento, nome});
    return chaves;
}

int insereMaquina(int cliente, int equipamento, const QString &identificacao)
{
    return insere("insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) values (?, ?, ?) "
                  "returning ncodigo",
                  {cliente, equipamento, identificacao});
}

QString textoPdf(const QString &pdf, int pagina)
{
    QStringList args{QStringLiteral("-layout")};
    // First and last page are set to the same number to read just that page; 0 leaves the whole
    // document.
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // A failure comes back as text rather than ending the program, so a test comparing the
    // contents shows the tool's error message.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext falhou: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

void casos_saida()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Sair") << QStringLiteral("sair");
    QTest::newRow("Esc") << QStringLiteral("esc");
    QTest::newRow("close box") << QStringLiteral("close");
}

void sai_do_cadastro(forms::Form &janela, const QString &how, QWidget *caixa)
{
    // The names are those of casos_saida(); anything other than "sair" or "esc" closes the window
    // directly.
    if (how == QLatin1String("sair"))
        QTest::mouseClick(ctl<QPushButton>(janela, "CmdSair"), Qt::LeftButton);
    else if (how == QLatin1String("esc"))
        QTest::keyClick(caixa, Qt::Key_Escape);
    else
        janela.window()->close();
    // Polls instead of checking once, because unloading may finish only after further events are
    // processed.
    QTRY_VERIFY(!janela.isLoaded());
}

bool centrada(const QWidget *janela)
{
    const QPoint fora = janela->screen()->geometry().center() - janela->frameGeometry().center();
    // QRect::center() rounds to whole pixels, so a difference of one pixel either way still counts
    // as centred.
    return qAbs(fora.x()) <= 1 && qAbs(fora.y()) <= 1;
}

QString emOrdem(const QString &texto, const QStringList &partes)
{
    qsizetype de = 0;
    for (const QString &p : partes) {
        const qsizetype i = texto.indexOf(p, de);
        if (i < 0)
            return QStringLiteral("missing or out of order: \"%1\" in:\n%2").arg(p, texto);
        // The next search starts after the text just found, so a repeated part needs its own
        // occurrence: "a", "a" is found in "a b a" but not in "a b".
        de = i + p.size();
    }
    return QString();
}

} // namespace testing
