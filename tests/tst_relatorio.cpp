// The report control and its engine: the reset before every print-out, the
// report files beside the program, formulas, the record selection turned into
// bound values, the preview window (pages, zoom, print, PDF), and report 002,
// the printed service order, rendered to PDF and read back.

#include "TestSupport.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "workflow/ImprimeOrdem.h"
#include "locale/Regional.h"
#include "report/Formula.h"
#include "report/PreviewWindow.h"
#include "report/ReportDocument.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// QTest keeps the values of a data column in a QVariant, so their type has to be known to Qt's
// meta-type system. selection_data has a column of QList<data::Value>, and QFETCH in selection()
// reads it back through this registration.
Q_DECLARE_METATYPE(data::Value)

using data::Decimal;
using forms::msg::Answer;

using testing::textoPdf;

namespace {

// The control belongs to the main form, and the helpers below act on it without being handed it.
// naJanela and imprime therefore show whatever report file, formulas and selection the test has
// put there beforehand.
report::ReportControl &cr() { return forms::instance<FrmPrincipal>().cr; }

// The text of the PDF with every run of blanks and line breaks made one blank.
QString textoCorrido(const QString &pdf, int pagina = 0) { return textoPdf(pdf, pagina).simplified(); }

// Asks the pdfinfo program for the page count, so it must be on the path of the machine that runs
// the tests. The line "Pages:   3" loses its first six characters and its blanks and gives 3. The
// result is -1 when no such line came back, which includes the case that pdfinfo did not start.
int paginasPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Writes UTF-8 and creates the missing folders on the way, replacing a file that is already there.
// A failure ends the whole test program through qFatal, since a test that went on without its
// input file would report a misleading result.
void escreve(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// A client with one machine, and one technician.
struct Cadastro
{
    // These are keys the database gave out through "returning ncodigo"; 0 means not inserted yet.
    // Orders take cliente, items take maquina and tecnico.
    int cliente = 0;
    int tecnico = 0;
    int maquina = 0;
};

// The order of the inserts follows the keys: the city goes before the client and the technician,
// and the client and the equipment type before the machine that links the two. The default name
// carries accents and an apostrophe, so the tests that use it also push those through the
// database, the formulas and the PDF.
Cadastro cadastra(const QString &nomeCliente = QStringLiteral("José D'Ávila Conceição"))
{
    using testing::insere;
    Cadastro c;
    const int cidade = testing::insereCidade(QStringLiteral("São João del-Rei"), QStringLiteral("MG"));
    c.cliente = insere("insert into cliente (cfantasia, crazao, ccnpj, cie, ncidade, ccep, cfone, cendereco, cbairro, "
                       "ccontato, cemail) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ncodigo",
                       {nomeCliente, QStringLiteral("J. D'Ávila Serviços ME"), QStringLiteral("111.444.777-35"),
                        QStringLiteral("MG-12.345.678"), cidade, QStringLiteral("36300-000"),
                        QStringLiteral("(32) 3371-0000"), QStringLiteral("Rua Padre José Maria, 45"),
                        QStringLiteral("Centro"), QStringLiteral("Dona Inês"), QStringLiteral("jose@exemplo.com.br")});
    c.tecnico = insere("insert into tecnico (cfantasia, ncidade, ncomissao) values (?, ?, ?) returning ncodigo",
                       {QStringLiteral("Márcio Técnico"), cidade, Decimal::fromInt(10)});
    const int tipo = insere("insert into equipamento (cdescricao) values (?) returning ncodigo",
                            {QStringLiteral("Impressora laser")});
    c.maquina = insere("insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) values (?, ?, ?) "
                       "returning ncodigo",
                       {c.cliente, tipo, QStringLiteral("HP 1020 série BR12345")});
    return c;
}

// The order goes in with value 0, and the totals the tests look for are the sums of its items. The
// fixed time 14:35 and payment condition 1 come back in serviceOrderRenderedToPdf as "Hora: 14:35"
// and "A vista", so changing them here breaks that test.
int insereOrdem(const Cadastro &c, QDate data, const QString &obs = QString())
{
    return testing::insere("insert into ordem (ncliente, ddata, thora, nvalor, cobs, ncondicao) values "
                           "(?, ?, ?, 0, ?, 1) returning ncodigo",
                           {c.cliente, data, QTime(14, 35), obs});
}

// Machine and technician are taken from c. To put an item on another machine of the same client,
// pass a copy of c with maquina changed, as groupsSubtotalsAndGrandTotal does.
void insereItem(const Cadastro &c, int ordem, const QString &servico, Decimal valor)
{
    testing::insere("insert into item_ordem (nordem, nequipamento_cliente, cservico, nvalor, ntecnico) values "
                    "(?, ?, ?, ?, ?) returning ncodigo",
                    {ordem, c.maquina, servico, valor, c.tecnico});
}

// Returns the key of the new instalment, which a settlement row needs as its nconta_receber. pago
// stays 0 for an open instalment; timestampComparedWithDateTakesWholeDay passes 1 and adds the
// settlement itself.
int insereParcela(int ordem, const QString &parcela, Decimal valor, QDate vencimento, int pago = 0)
{
    return testing::insere("insert into conta_receber (nordem, cparcela, nvalor_parcela, npago, dvencimento) "
                           "values (?, ?, ?, ?, ?) returning ncodigo",
                           {ordem, parcela, valor, pago, vencimento});
}

// Takes the amount as text with a decimal point, such as "1234.5", so it never passes through a
// binary floating-point number. Text that does not parse is a mistake in the test itself and stops
// the program.
Decimal reais(const char *plain)
{
    Decimal d;
    if (!Decimal::parse(QString::fromLatin1(plain), &d))
        qFatal("not a decimal: %s", plain);
    return d;
}

// A report over one view that lists one column, for the selection tests.
QString relatorioDe(const QString &fonte, const QString &coluna)
{
    // %2 stands twice, so the same column orders the rows and is the one thing printed for each.
    // There is no heading or footer, which lets a test read the lines of the PDF as the list of
    // rows.
    return QStringLiteral("source %1\norder %2\n[detail height=5]\nfield 0 0 40 5 %2\n").arg(fonte, coluna);
}

// The window that is modal now, once it is there.
QWidget *esperaModal(const char *objectName = nullptr)
{
    // Looks up to 200 times with 10 ms between, so it gives up after about two seconds and returns
    // null. qWait keeps the event loop running, without which the awaited window could not appear.
    // With an object name given, another modal window that is in front is passed over and the wait
    // goes on.
    QWidget *w = nullptr;
    for (int i = 0; i < 200 && !w; ++i) {
        QWidget *m = QApplication::activeModalWidget();
        if (m && (!objectName || m->objectName() == QLatin1String(objectName)))
            w = m;
        else
            QTest::qWait(10);
    }
    return w;
}

// Runs the report control's action 1 and, in the preview window it opens, does `what`; then closes it.
// Returns false when no preview window opened.
bool naJanela(const std::function<void(report::PreviewWindow *)> &what)
{
    // Stays false when the report is refused, because then no window of the expected name turns
    // up. The tests of failures rely on that and check for false.
    bool opened = false;
    // The timer goes with this call, so that a window that never opened leaves nothing behind.
    QTimer timer;
    timer.setSingleShot(true);
    // This runs inside the event loop that setAction(1) keeps going while the preview is open.
    // Capturing by reference is sound here because the timer is a local of naJanela and cannot
    // fire after the function has returned.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *w = qobject_cast<report::PreviewWindow *>(esperaModal("ModuloRelatorios"));
        if (!w)
            return;
        opened = true;
        what(w);
        // Closing the window is what lets setAction(1) return. Anything a test wants to know about
        // the window has to be read inside `what`, before this line.
        w->reject();
    });
    // The timer has to be started before action 1: the modal preview holds that call until it is
    // closed, so a line placed after it would come too late to reach the window.
    timer.start(0);
    cr().setAction(1);
    return opened;
}

// Compares the visible caption exactly and returns null when none fits. The tests trigger the
// result at once, so a caption changed in the preview window has to be changed in the tests too.
QAction *acao(QWidget *janela, const QString &texto)
{
    for (QAction *a : janela->findChildren<QAction *>())
        if (a->text() == texto)
            return a;
    return nullptr;
}

// Answers Qt's own file dialog: the file name in its box, then its save button.
void respondeArquivo(const QString &path)
{
    // Call this before triggering the action that opens the dialog. The action blocks while the
    // dialog is up, and this zero timer then fires in the dialog's own event loop. The path is
    // captured by value because respondeArquivo has returned by the time the lambda runs.
    QTimer::singleShot(0, [path] {
        auto *dialog = qobject_cast<QFileDialog *>(esperaModal());
        if (!dialog)
            return;
        // fileNameEdit and buttonBox are the object names Qt gives the parts of its own widget
        // dialog. A native desktop dialog has no such children, so it is rejected here and the
        // test goes on instead of hanging.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            dialog->reject();
            return;
        }
        edit->setText(path);
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (save)
            save->click();
        // A dialog that is still open after the click did not accept the name, or had no save
        // button to click. Rejecting it frees the blocked action, and the warning tells which path
        // was involved.
        if (dialog->isVisible()) {
            qWarning("the file dialog did not take %s", qPrintable(path));
            dialog->reject();
        }
    });
}

} // namespace

// QTest runs init, the test slot and cleanup in turn, and does so again for every row of a _data
// slot. Each row therefore starts with its own database, report folder and freshly loaded main
// form. The tests drive the control either through naJanela, with the preview window, or through
// exportPdf and document(), without it.
class TestRelatorio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { testing::initProgramEnvironment(); }
    void init();
    void cleanup();

    void resetEmptiesFormulasAndSelection();
    void reportFileUnderProgramFolder_data();
    void reportFileUnderProgramFolder();
    void formulaText_data();
    void formulaText();
    void formulaRead_data();
    void formulaRead();
    void selection_data();
    void selection();
    void selectionRefused_data();
    void selectionRefused();
    void timestampComparedWithDateTakesWholeDay_data();
    void timestampComparedWithDateTakesWholeDay();
    void apostropheInFormulaPrints();
    void report003After007CarriesNoFormula();
    void serviceOrderRenderedToPdf();
    void serviceOrderWithoutInstalmentsOrItems();
    void serviceOrderDeletedElsewherePrintsEmptyForm();
    void longTextsWrapAndLongReportBreaksIntoPages();
    void previewPagesAndZooms();
    void previewExportsPdfThroughFileDialog();
    void exportAsksBeforeReplacing();
    void exportToUnwritableFolderSaysSo();
    void previewPrintsThroughPrintDialog();
    void failuresGiveMessage_data();
    void failuresGiveMessage();
    void badReportFileNamesItsLine_data();
    void badReportFileNamesItsLine();
    void databaseFailureGivesMessage();
    void groupsSubtotalsAndGrandTotal();
    void noRowsStillPrintsHeadingAndZeroTotals();
    void computedColumn();

private:
    // Has to outlive the program's connection and the main form that reads from it; cleanup lets
    // go of those first.
    std::unique_ptr<testing::FreshDatabase> m_db;
    // cleanup leaves this folder alone, and the next init replaces it. A path from pdf() is thus
    // good until the test ends, but does not carry over to the next one.
    std::unique_ptr<QTemporaryDir> m_out;
    QString pdf(const QString &name) const { return m_out->filePath(name); }
    // The report as the control has it now, written to PDF and read back as running text.
    QString imprime(const QString &name) const
    {
        // Goes straight to the PDF without a preview window. It can also follow naJanela, as in
        // report003After007CarriesNoFormula, which relies on the control still holding its file,
        // formulas and selection after the window has closed.
        const QString out = pdf(name);
        cr().exportPdf(out);
        return textoCorrido(out);
    }
    QString fixture(const QString &name, const QString &text) const
    {
        // Puts the file where arquivo_relatorio looks, so "007.rpt" written here is found by
        // number. The full path is returned for tests that set reportFileName directly.
        const QString path = m_db->folder() + QStringLiteral("/relatorio/") + name;
        escreve(path, text);
        return path;
    }
};

// The steps depend on one another: the database comes first, then the connection to it, then the
// program folder inside the database's folder. The main form is loaded last because it reads from
// the open connection.
void TestRelatorio::init()
{
    m_db = std::make_unique<testing::FreshDatabase>();
    // MIRVANTA_REPORT_OUT keeps the PDFs the tests write there, to look at.
    const QString keep = qEnvironmentVariable("MIRVANTA_REPORT_OUT");
    // QTemporaryDir replaces the six X with characters that make the name unique, so kept output
    // from several tests lies side by side in separate folders.
    m_out = std::make_unique<QTemporaryDir>(keep.isEmpty() ? QDir::tempPath() + QStringLiteral("/tst_relatorio-XXXXXX")
                                                           : keep + QStringLiteral("/XXXXXX"));
    // With the variable set, the folders stay on disk after the run; otherwise each is deleted
    // together with its QTemporaryDir object.
    m_out->setAutoRemove(keep.isEmpty());
    m_db->connectProgram();
    // The program folder holds the report files, as installed.
    define_pasta_programa(m_db->folder());
    QDir().mkpath(m_db->folder() + QStringLiteral("/relatorio"));
    // Report 002 is the real layout from the source tree, so a change to that file can make the
    // service order tests fail. The other reports used here are written by the tests through
    // fixture().
    QFile::copy(QStringLiteral(MIRVANTA_SOURCE_DIR "/relatorio/002.rpt"), m_db->folder() + QStringLiteral("/relatorio/002.rpt"));
    forms::instance<FrmPrincipal>().load(); // reads the shop's name and the footer
}

// Undoes init in the reverse direction: the form is unloaded, the folder forgotten and the
// connection closed before the database is destroyed.
void TestRelatorio::cleanup()
{
    forms::instance<FrmPrincipal>().unload();
    define_pasta_programa(QString());
    encerra_conexao();
    m_db.reset();
}

void TestRelatorio::resetEmptiesFormulasAndSelection()
{
    // Fills every slot first, so that a reset which skips one shows up in the loop below with its
    // index as the message.
    for (int i = 0; i < report::ReportControl::FormulaCount; ++i)
        cr().formulas[i] = QStringLiteral("F%1='x'").arg(i);
    cr().selectionFormula = QStringLiteral("{view_ordem.codigo_ordem}=1");
    cr().setting24 = 7;
    limpa_relatorio();
    for (int i = 0; i < report::ReportControl::FormulaCount; ++i)
        QVERIFY2(cr().formulas[i].isEmpty(), qPrintable(QString::number(i)));
    QVERIFY(cr().selectionFormula.isEmpty());
    QCOMPARE(cr().setting24, 0);
    QCOMPARE(contador, 10);
}

void TestRelatorio::reportFileUnderProgramFolder_data()
{
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("arquivo");
    // The number is padded to three digits, so 2 becomes 002.rpt. The other two rows fix the
    // joining: a folder that already ends in a slash, the root included, must not produce a double
    // one.
    QTest::newRow("pasta comum") << "/opt/mirvanta" << 2 << "/opt/mirvanta/relatorio/002.rpt";
    QTest::newRow("raiz do disco") << "/" << 7 << "/relatorio/007.rpt";
    QTest::newRow("barra no fim") << "/opt/mirvanta/" << 3 << "/opt/mirvanta/relatorio/003.rpt";
}

void TestRelatorio::reportFileUnderProgramFolder()
{
    QFETCH(QString, pasta);
    QFETCH(int, numero);
    QFETCH(QString, arquivo);
    // Replaces the folder that init set, for this row alone; cleanup sets it back to empty. The
    // paths are compared as text, so these folders need not exist.
    define_pasta_programa(pasta);
    QCOMPARE(arquivo_relatorio(numero), arquivo);
}

// The prefix includes the equals sign and, in some rows, a blank after it, which has to survive in
// the result as it is. Apostrophes inside the value are doubled. In the last row two apostrophes
// become four, and the enclosing pair makes six.
void TestRelatorio::formulaText_data()
{
    QTest::addColumn<QString>("prefixo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("formula");
    QTest::newRow("rodapé") << "Rodape=" << "Oficina Modelo - Rua das Flores, 100" << "Rodape='Oficina Modelo - Rua das Flores, 100'";
    QTest::newRow("apóstrofo dobrado") << "Nome_empresa=" << "Oficina do Zé D'Ávila" << "Nome_empresa='Oficina do Zé D''Ávila'";
    QTest::newRow("período com o espaço") << "Periodo= " << "Periodo de 01/01/2013 a 31/01/2013" << "Periodo= 'Periodo de 01/01/2013 a 31/01/2013'";
    QTest::newRow("proprietário com o espaço") << "Proprietario= " << "7 - Ana" << "Proprietario= '7 - Ana'";
    QTest::newRow("vazio") << "Vencimentos=" << "" << "Vencimentos=''";
    QTest::newRow("só apóstrofos") << "X=" << "''" << "X=''''''";
}

void TestRelatorio::formulaText()
{
    QFETCH(QString, prefixo);
    QFETCH(QString, valor);
    QFETCH(QString, formula);
    QCOMPARE(report::formula(prefixo, valor), formula);
    report::FormulaValue lido;
    // Reads the text back, so that writing and parsing are held to the same rules. For "Periodo=
    // '...'" the name ends before the equals sign and the blank after it belongs to neither name
    // nor value.
    QVERIFY(report::parseFormula(formula, &lido));
    QCOMPARE(lido.name, prefixo.left(prefixo.indexOf(u'=')));
    QCOMPARE(lido.value, valor);
}

// A formula is one name, an equals sign and one quoted text, with nothing after it; joining texts
// with + is not supported. In 'D'Ávila' the second apostrophe already closes the value, so the
// rest counts as stray text. Blanks around the parts are allowed, as the last row shows.
void TestRelatorio::formulaRead_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("sem apóstrofos") << "Rodape=Oficina" << false;
    QTest::newRow("sem o apóstrofo final") << "Rodape='Oficina" << false;
    QTest::newRow("apóstrofo sozinho no meio") << "Rodape='D'Ávila'" << false;
    QTest::newRow("texto depois do valor") << "Rodape='a' + 'b'" << false;
    QTest::newRow("sem nome") << "='a'" << false;
    QTest::newRow("sem igual") << "Rodape 'a'" << false;
    QTest::newRow("nome inválido") << "Ro dape='a'" << false;
    QTest::newRow("espaços em volta") << "  Rodape = 'a'  " << true;
}

void TestRelatorio::formulaRead()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    report::FormulaValue lido;
    QCOMPARE(report::parseFormula(texto, &lido), aceita);
}

// condicao is a piece the SQL text must contain, and valores are the bound parameters in the order
// of their question marks. Column names come out upper-cased and quoted, whatever case the formula
// used.
void TestRelatorio::selection_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QList<data::Value>>("valores");
    QTest::newRow("ordem de serviço") << "view_ordem" << "{view_ordem.codigo_ordem}=12"
                                      << "where \"CODIGO_ORDEM\" = ?" << QList<data::Value>{qint64(12)};
    QTest::newRow("período e técnico")
        << "servico_por_tecnico"
        << "{servico_por_tecnico.data}>=date('2013-01-01') and {servico_por_tecnico.data}<=date('2013-01-31') "
           "and {servico_por_tecnico.codigo_tecnico}=3"
        << "where \"DATA\" >= ? and \"DATA\" <= ? and \"CODIGO_TECNICO\" = ?"
        << QList<data::Value>{QDate(2013, 1, 1), QDate(2013, 1, 31), qint64(3)};
    QTest::newRow("espaços e parênteses")
        << "servico_por_tecnico" << " ( {servico_por_tecnico.codigo_cliente} =  5 ) "
        << "where \"CODIGO_CLIENTE\" = ?" << QList<data::Value>{qint64(5)};
    // Parentheses group nothing that matters when comparisons are joined by and alone, so they
    // vanish from the SQL, however deep they are nested.
    QTest::newRow("AND em maiúsculas, parênteses aninhados")
        << "view_contas_a_receber"
        << "(({view_contas_a_receber.vencimento}>=Date('2013-01-01')) AND {view_contas_a_receber.codigo_cliente}<>1)"
        << "where \"VENCIMENTO\" >= ? and \"CODIGO_CLIENTE\" <> ?"
        << QList<data::Value>{QDate(2013, 1, 1), qint64(1)};
    QTest::newRow("texto com apóstrofo")
        << "view_contas_a_receber" << "{view_contas_a_receber.nome_cliente}='Zé D''Ávila'"
        << "where \"NOME_CLIENTE\" = ?" << QList<data::Value>{QStringLiteral("Zé D'Ávila")};
    // The formula says 100.50 and the expected value is 100.5, so the two must compare equal as
    // decimals whatever their trailing zeros.
    QTest::newRow("decimal") << "view_contas_a_receber" << "{view_contas_a_receber.valor_parcela}>=100.50"
                             << "where \"VALOR_PARCELA\" >= ?" << QList<data::Value>{reais("100.5")};
    // data_baixa holds a date with a time. Compared directly, 31 January at 15:00 would be greater
    // than the date 31 January, which counts as midnight, and the last day would drop out of the
    // period. The cast drops the time from the column before comparing.
    QTest::newRow("momento comparado com data")
        << "view_contas_recebidas"
        << "{view_contas_recebidas.data_baixa}>=date('2013-01-01') and {view_contas_recebidas.data_baixa}<=date('2013-01-31')"
        << "where cast(\"DATA_BAIXA\" as date) >= ? and cast(\"DATA_BAIXA\" as date) <= ?"
        << QList<data::Value>{QDate(2013, 1, 1), QDate(2013, 1, 31)};
    QTest::newRow("sem seleção") << "view_ordem" << "" << "" << QList<data::Value>{};
    // After "as" stands the name by which the formula refers to the source. The SQL still has to
    // read from the view itself, which is why this row checks the from part as well.
    QTest::newRow("fonte com o nome da seleção (as)")
        << "view_comprovante_entrada as entrada_equipamento" << "{entrada_equipamento.ncodigo}=15"
        << "from \"VIEW_COMPROVANTE_ENTRADA\" where \"NCODIGO\" = ?" << QList<data::Value>{qint64(15)};
    QTest::newRow("nome da visão em maiúsculas") << "view_ordem" << "{VIEW_ORDEM.Codigo_Ordem}<=3"
                                                 << "where \"CODIGO_ORDEM\" <= ?" << QList<data::Value>{qint64(3)};
}

void TestRelatorio::selection()
{
    QFETCH(QString, fonte);
    QFETCH(QString, formula);
    QFETCH(QString, condicao);
    QFETCH(QList<data::Value>, valores);
    // The layout lists codigo_cliente for every row of the table, so a new row needs a source that
    // has this column.
    cr().reportFileName = fixture(QStringLiteral("900.rpt"), relatorioDe(fonte, QStringLiteral("codigo_cliente")));
    cr().selectionFormula = formula;
    // Builds the report without opening a window, which gives access to the statement and its
    // bound values.
    const auto doc = cr().document();
    const data::SqlStatement &s = doc->statement();
    // An empty expected condition stands for a report without selection, whose statement must have
    // no where at all. A plain contains("") would be true for any text and prove nothing.
    if (condicao.isEmpty())
        QVERIFY2(!s.text.contains(QStringLiteral("where")), qPrintable(s.text));
    else
        QVERIFY2(s.text.contains(condicao), qPrintable(s.text));
    QCOMPARE(s.params, valores);
    // Nothing typed in the formula reaches the statement's text.
    for (const QString &literal : {QStringLiteral("2013"), QStringLiteral("Ávila"), QStringLiteral("100")})
        QVERIFY2(!s.text.contains(literal), qPrintable(s.text));
}

// The second column is a piece of the reason shown to the user. The rows mark the limits of the
// grammar: comparisons joined by and, a column of the report's own source on the left, and a
// literal of the column's kind on the right.
void TestRelatorio::selectionRefused_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("ou") << "{view_ordem.codigo_ordem}=1 or 1=1" << "não é esperado";
    QTest::newRow("comando anexado") << "{view_ordem.codigo_ordem}=1; delete from ordem" << "não é esperado";
    QTest::newRow("subconsulta") << "{view_ordem.codigo_ordem}=(select max(ncodigo) from ordem)" << "esperava um número";
    QTest::newRow("coluna que não existe") << "{view_ordem.nao_existe}=1" << "não existe";
    QTest::newRow("outra tabela") << "{ordem.ncodigo}=1" << "não é uma coluna de view_ordem";
    QTest::newRow("identificador com aspas") << "{view_ordem.\"codigo_ordem\"}=1" << "não é uma coluna";
    QTest::newRow("sem tabela") << "{codigo_ordem}=1" << "não é uma coluna";
    // The form year-month-day is right here, but February has no 30th; the next row has a real day
    // in the wrong form. Both get the same reason.
    QTest::newRow("data impossível") << "{view_ordem.data}=date('2013-02-30')" << "não é uma data";
    QTest::newRow("data noutro formato") << "{view_ordem.data}=date('30/01/2013')" << "não é uma data";
    QTest::newRow("número com texto") << "{view_ordem.codigo_ordem}='1'" << "não se compara com um texto";
    QTest::newRow("texto com número") << "{view_ordem.nome_cliente}=1" << "não se compara com um número";
    QTest::newRow("and no fim") << "{view_ordem.codigo_ordem}=1 and" << "termina antes";
    QTest::newRow("sem comparação") << "{view_ordem.codigo_ordem}" << "esperava uma comparação";
    QTest::newRow("chave não fechada") << "{view_ordem.codigo_ordem=1" << "falta o \"}\"";
    QTest::newRow("parêntese não fechado") << "({view_ordem.codigo_ordem}=1" << "falta o \")\"";
    QTest::newRow("texto não fechado") << "{view_ordem.nome_cliente}='abc" << "apóstrofo final";
    QTest::newRow("número com letras") << "{view_ordem.codigo_ordem}=12abc" << "não é um número";
    // The value is beyond the largest 64-bit integer, about 9.2 times ten to the 18th, and must be
    // refused rather than cut down to some other number.
    QTest::newRow("número grande demais") << "{view_ordem.codigo_ordem}=99999999999999999999999" << "esperava um número";
}

void TestRelatorio::selectionRefused()
{
    QFETCH(QString, formula);
    QFETCH(QString, motivo);
    const int ordens = testing::conta(QStringLiteral("select count(*) from ordem"));
    cr().reportFileName = arquivo_relatorio(2);
    cr().selectionFormula = formula;
    testing::BoxScript boxes;
    // This much of the message is the same for all rows. The reason that follows it differs and is
    // checked against motivo further down.
    boxes.expectContaining(QStringLiteral("A fórmula de seleção do relatório não pôde ser interpretada: "));
    QVERIFY2(!naJanela([](report::PreviewWindow *) {}), "a refused selection opened the report");
    QVERIFY_BOXES(boxes);
    QVERIFY2(boxes.shown().first().text.contains(motivo), qPrintable(boxes.shown().first().text));
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Quendra - Tivarel"));
    QCOMPARE(testing::conta(QStringLiteral("select count(*) from ordem")), ordens);
}

void TestRelatorio::timestampComparedWithDateTakesWholeDay_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QList<int>>("parcelas"); // which of the three settled instalments are listed
    // The numbers are positions in the list baixas of the test: 0 is the first instant of January,
    // 1 the last second of 31 January, 2 the first instant of February.
    QTest::newRow("janeiro inteiro")
        << "{view_contas_recebidas.data_baixa}>=date('2013-01-01') and {view_contas_recebidas.data_baixa}<=date('2013-01-31')"
        << QList<int>{0, 1};
    QTest::newRow("só o dia 31") << "{view_contas_recebidas.data_baixa}=date('2013-01-31')" << QList<int>{1};
    // The settlement of 31 January at 23:59:59 must not be listed here although it lies after that
    // day's midnight. Since days are compared and not moments, it still belongs to the 31st.
    QTest::newRow("depois do dia 31") << "{view_contas_recebidas.data_baixa}>date('2013-01-31')" << QList<int>{2};
    QTest::newRow("antes do dia 1º de fevereiro") << "{view_contas_recebidas.data_baixa}<date('2013-02-01')"
                                                  << QList<int>{0, 1};
}

void TestRelatorio::timestampComparedWithDateTakesWholeDay()
{
    QFETCH(QString, formula);
    QFETCH(QList<int>, parcelas);
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 1, 2));
    const QList<QDateTime> baixas = {QDateTime(QDate(2013, 1, 1), QTime(0, 0)),
                                     QDateTime(QDate(2013, 1, 31), QTime(23, 59, 59)),
                                     QDateTime(QDate(2013, 2, 1), QTime(0, 0))};
    // Filled in the same order as baixas, so that a position from the data row leads to the key
    // the database gave out.
    QList<int> contas;
    for (const QDateTime &quando : baixas) {
        const int conta = insereParcela(ordem, QStringLiteral("1/3"), Decimal::fromInt(10), QDate(2013, 1, 10), 1);
        testing::insere("insert into baixa_conta_receber (nconta_receber, nvalor_baixa, ctipo_baixa, ddata_baixa) "
                        "values (?, ?, 'I', ?) returning ncodigo",
                        {conta, Decimal::fromInt(10), quando});
        contas << conta;
    }
    cr().reportFileName =
        fixture(QStringLiteral("904.rpt"), relatorioDe(QStringLiteral("view_contas_recebidas"), QStringLiteral("codigo_conta")));
    cr().selectionFormula = formula;
    const QString out = pdf(QStringLiteral("904.pdf"));
    cr().exportPdf(out);
    // The layout prints nothing but codigo_conta, so each line that is not blank is one listed
    // account. It is also ordered by that column, which lets the expected keys be compared in the
    // order of insertion.
    const QStringList listed = textoPdf(out).split(u'\n', Qt::SkipEmptyParts);
    QStringList expected;
    for (int i : parcelas)
        expected << QString::number(contas[i]);
    QStringList got;
    for (const QString &l : listed)
        if (!l.trimmed().isEmpty())
            got << l.trimmed();
    QCOMPARE(got, expected);
}

void TestRelatorio::apostropheInFormulaPrints()
{
    // The name changes in the database only, while the program holds the one it read at load.
    // Unloading and loading the form again is what brings the new name into rodape and from there
    // into the report.
    conexao.execute(data::SqlStatement("update estabelecimento set cfantasia = ? where ncodigo = 1",
                                       {QStringLiteral("Oficina do Zé D'Ávila")}));
    forms::instance<FrmPrincipal>().unload();
    forms::instance<FrmPrincipal>().load();
    QVERIFY(rodape.contains(QStringLiteral("D'Ávila")));
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 4, 26));
    insereItem(c, ordem, QStringLiteral("Troca do rolo"), Decimal::fromInt(80));
    QVERIFY(prepara_ordem(ordem));
    // The same apostrophe is checked at two stages: doubled in the formula text here, single again
    // on the printed page below. Seeing it doubled on paper would mean that the formula was
    // printed without being parsed.
    QVERIFY(cr().formulas[1].contains(QStringLiteral("D''Ávila")));
    const QString text = imprime(QStringLiteral("apostrofo.pdf"));
    QVERIFY2(text.contains(QStringLiteral("Oficina do Zé D'Ávila - Rua das Flores, 100")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("D''Ávila")), qPrintable(text));
}

void TestRelatorio::report003After007CarriesNoFormula()
{
    // Stand-ins for the two menu reports, with the formulas their launchers set.
    fixture(QStringLiteral("007.rpt"),
            QStringLiteral("source ordem\nformula Clientes Faturamento Manutencoes NomeEmpresa Periodo Rodape\n"
                           "[reportfooter height=30]\nformula 0 0 190 5 Clientes\nformula 0 5 190 5 Faturamento\n"
                           "formula 0 10 190 5 Manutencoes\nformula 0 15 190 5 NomeEmpresa\n"
                           "formula 0 20 190 5 Periodo\nformula 0 25 190 5 Rodape\n"));
    fixture(QStringLiteral("003.rpt"),
            QStringLiteral("source view_contas_a_receber\nformula Nome_empresa Periodo Rodape\n"
                           "[pageheader height=15]\nformula 0 0 190 5 Nome_empresa\nformula 0 5 190 5 Periodo\n"
                           "[pagefooter height=5]\nformula 0 0 190 5 Rodape\n"));
    limpa_relatorio();
    cr().reportFileName = arquivo_relatorio(7);
    cr().formulas[0] = report::formula(QStringLiteral("Clientes="), QStringLiteral("4"));
    cr().formulas[1] = report::formula(QStringLiteral("Faturamento="), QStringLiteral("R$ 1.500,00"));
    cr().formulas[2] = report::formula(QStringLiteral("Manutencoes="), QStringLiteral("9"));
    cr().formulas[3] = report::formula(QStringLiteral("NomeEmpresa="), nome_empresa);
    cr().formulas[4] = report::formula(QStringLiteral("Periodo= "), QStringLiteral("Periodo de 01/01/2013 a 31/01/2013"));
    cr().formulas[5] = report::formula(QStringLiteral("Rodape="), rodape);
    // No box is expected, so a message from either of the two reports makes the check after the
    // second one fail.
    testing::BoxScript boxes;
    QVERIFY(naJanela([](report::PreviewWindow *) {}));

    // Report 007 filled slots 0 to 5 and report 003 sets only 0 to 2. Without the reset, slot 3
    // would still hold NomeEmpresa, which 003.rpt does not declare, and a formula unknown to the
    // report is refused with a message.
    limpa_relatorio();
    cr().reportFileName = arquivo_relatorio(3);
    cr().formulas[0] = report::formula(QStringLiteral("Nome_empresa="), nome_empresa);
    cr().formulas[1] = report::formula(QStringLiteral("Periodo= "), QStringLiteral("Periodo de 01/02/2013 a 28/02/2013"));
    cr().formulas[2] = report::formula(QStringLiteral("Rodape="), rodape);
    cr().selectionFormula = QStringLiteral("{view_contas_a_receber.vencimento}>=date('2013-02-01') and "
                                           "{view_contas_a_receber.vencimento}<=date('2013-02-28')");
    for (int i = 3; i <= 5; ++i)
        QVERIFY2(cr().formulas[i].isEmpty(), qPrintable(cr().formulas[i]));
    QVERIFY(naJanela([](report::PreviewWindow *) {}));
    QVERIFY_BOXES(boxes);
    // The window has closed by now, and the control prints the same report again from what it
    // still holds.
    const QString text = imprime(QStringLiteral("003.pdf"));
    QVERIFY2(text.contains(QStringLiteral("Periodo de 01/02/2013 a 28/02/2013")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("1.500,00")), qPrintable(text));
}

void TestRelatorio::serviceOrderRenderedToPdf()
{
    const Cadastro c = cadastra();
    // The remark contains a semicolon and has to come out whole on the printed form.
    const int ordem = insereOrdem(c, QDate(2013, 4, 26), QStringLiteral("Cliente pede urgência; deixou o cabo."));
    insereItem(c, ordem, QStringLiteral("Limpeza e troca do rolo de tração"), reais("1234.5"));
    insereItem(c, ordem, QStringLiteral("Revisão geral"), reais("65.5"));
    insereParcela(ordem, QStringLiteral("1/2"), reais("650"), QDate(2013, 5, 26));
    insereParcela(ordem, QStringLiteral("2/2"), reais("650"), QDate(2013, 6, 26));
    QVERIFY(prepara_ordem(ordem));
    const QString out = pdf(QStringLiteral("002.pdf"));
    cr().exportPdf(out);
    QCOMPARE(paginasPdf(out), 1);
    const QString text = textoCorrido(out);
    // Each piece is searched for in the running text, with line breaks and repeated blanks reduced
    // to one blank. A piece therefore has to be printed as one stretch, with no neighbouring field
    // between its words. The total is 1234.50 + 65.50 = 1300.00, printed as R$ 1.300,00, and the
    // two instalments are joined by " || ".
    const QStringList expected = {
        QStringLiteral("Oficina Modelo"),
        QStringLiteral("Oficina Modelo Consertos Ltda"),
        QStringLiteral("CNPJ: 11.222.333/0001-81"),
        QStringLiteral("ORDEM DE SERVIÇO"),
        QStringLiteral("Nº %1").arg(ordem),
        QStringLiteral("Data: 26/04/2013"),
        QStringLiteral("Hora: 14:35"),
        QStringLiteral("%1 - José D'Ávila Conceição").arg(c.cliente),
        QStringLiteral("111.444.777-35"),
        QStringLiteral("Rua Padre José Maria, 45 - Centro"),
        QStringLiteral("São João del-Rei/MG"),
        QStringLiteral("Condição de pagamento: A vista"),
        QStringLiteral("Impressora laser"),
        QStringLiteral("HP 1020 série BR12345"),
        QStringLiteral("Márcio Técnico"),
        QStringLiteral("Limpeza e troca do rolo de tração"),
        QStringLiteral("R$ 1.234,50"),
        QStringLiteral("R$ 65,50"),
        QStringLiteral("TOTAL R$ 1.300,00"),
        QStringLiteral("Vencimentos: Vencimento: 26/05/2013 Valor: R$ 650,00 || Vencimento: 26/06/2013 Valor: R$ 650,00"),
        QStringLiteral("Observações: Cliente pede urgência; deixou o cabo."),
        QStringLiteral("Assinatura do cliente"),
        rodape,
        QStringLiteral("Página 1 de 1"),
    };
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral("\n---\n") + text));
}

void TestRelatorio::serviceOrderWithoutInstalmentsOrItems()
{
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 4, 26));
    QVERIFY(prepara_ordem(ordem));
    // Without instalments the formula is still set, with an empty value, so nothing from an order
    // printed earlier can stand in its place.
    QCOMPARE(cr().formulas[2], QStringLiteral("Vencimentos=''"));
    const QString text = imprime(QStringLiteral("vazia.pdf"));
    QVERIFY2(text.contains(QStringLiteral("Nº %1").arg(ordem)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("TOTAL R$ 0,00")), qPrintable(text));
    // The order's one row without items prints no empty item line.
    QVERIFY2(!text.contains(QStringLiteral("Impressora laser")), qPrintable(text));
}

void TestRelatorio::serviceOrderDeletedElsewherePrintsEmptyForm()
{
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 4, 26));
    insereItem(c, ordem, QStringLiteral("Revisão"), Decimal::fromInt(50));
    // Preparing comes before the deletion on purpose: file, formulas and selection are set while
    // the order exists, and the rows are read when it is gone.
    QVERIFY(prepara_ordem(ordem));
    // Another workstation deletes the order before the report reads it.
    {
        // A connection of its own plays the other workstation. The block ends its life before the
        // report is opened.
        data::Connection outra;
        outra.open(m_db->path(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        outra.execute(data::SqlStatement("delete from ordem where ncodigo = ?", {ordem}));
    }
    testing::BoxScript boxes;
    QString pagina;
    QVERIFY(naJanela([&](report::PreviewWindow *w) {
        // The label belongs to the window, which closes once this lambda is done, so its text is
        // copied out here and compared later.
        pagina = w->findChild<QLabel *>(QStringLiteral("Pagina"))->text();
    }));
    QVERIFY_BOXES(boxes);
    QCOMPARE(pagina, QStringLiteral("Página 1 de 1"));
    const QString text = imprime(QStringLiteral("apagada.pdf"));
    QVERIFY2(text.contains(QStringLiteral("TOTAL R$ 0,00")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Revisão")), qPrintable(text));
}

void TestRelatorio::longTextsWrapAndLongReportBreaksIntoPages()
{
    // The name is cut to 50 characters, the service to 255 and the remark to 1000, so that single
    // fields have to wrap. The 60 items then push the report over several pages.
    const QString nomeLongo = QStringLiteral("Comércio de Máquinas e Equipamentos São José D'Água Ltda ME").left(50);
    const Cadastro c = cadastra(nomeLongo);
    QString servicoLongo;
    // The numbered words make up the 255 characters exactly: etapa1 to etapa9 take 7 each with
    // their blank, which is 63, and etapa10 to etapa33 take 8 each, which is 192. The cut below
    // therefore splits no word.
    for (int i = 1; servicoLongo.size() < 255; ++i)
        servicoLongo += QStringLiteral("etapa%1 ").arg(i);
    servicoLongo = servicoLongo.left(255);
    // The sentence has 58 characters, so 17 of them make 986 and the cut at 1000 takes nothing
    // away. That is why 17 whole copies are counted in the PDF.
    const QString obs = QString(QStringLiteral("Observação longa da ordem com acentos e apóstrofo d'água. ")).repeated(17).left(1000);
    const int ordem = insereOrdem(c, QDate(2013, 4, 26), obs);
    insereItem(c, ordem, servicoLongo, Decimal::fromInt(1));
    // Item i costs i reais and the long service before the loop costs 1, so the total is 1 + 2 +
    // ... + 60 = 1830. The twelve instalments of 152.50 add up to the same amount.
    for (int i = 2; i <= 60; ++i)
        insereItem(c, ordem, QStringLiteral("Serviço número %1").arg(i), Decimal::fromInt(i));
    for (int i = 1; i <= 12; ++i)
        insereParcela(ordem, QStringLiteral("%1/12").arg(i), reais("152.5"), QDate(2013, 4, 26).addMonths(i));
    QVERIFY(prepara_ordem(ordem));
    const QString out = pdf(QStringLiteral("longa.pdf"));
    cr().exportPdf(out);
    const int paginas = paginasPdf(out);
    // Three pages at least, so that one of them is neither the first nor the last and the repeated
    // headings are also checked there.
    QVERIFY2(paginas >= 3, qPrintable(QString::number(paginas)));
    for (int p = 1; p <= paginas; ++p) {
        const QString text = textoCorrido(out, p);
        // These belong to the heading and the footer, which have to come again on every page,
        // together with the number of the order and the client's name.
        for (const QString &e : {QStringLiteral("ORDEM DE SERVIÇO"), QStringLiteral("Nº %1").arg(ordem), nomeLongo,
                                 QStringLiteral("Equipamento Técnico Serviço Valor"), rodape,
                                 QStringLiteral("Página %1 de %2").arg(p).arg(paginas)})
            QVERIFY2(text.contains(e), qPrintable(QStringLiteral("page %1 lacks %2\n%3").arg(p).arg(e, text)));
        // The total only after the last item.
        QCOMPARE(text.contains(QStringLiteral("TOTAL")), p == paginas);
    }
    const QString all = textoCorrido(out);
    // Every word of the longest service and of the observation is printed, and every item once.
    for (const QString &word : servicoLongo.split(u' ', Qt::SkipEmptyParts))
        QVERIFY2(all.contains(word), qPrintable(word));
    QCOMPARE(int(all.count(QStringLiteral("Observação longa da ordem"))), 17);
    // The blank at the end of the searched text matters: without it "Serviço número 2" would also
    // be found in 20 to 29 and the count would not be 1.
    for (int i = 2; i <= 60; ++i)
        QCOMPARE(int(all.count(QStringLiteral("Serviço número %1 ").arg(i))), 1);
    QVERIFY(all.contains(QStringLiteral("TOTAL R$ 1.830,00")));
    QCOMPARE(int(all.count(QStringLiteral("Valor: R$ 152,50"))), 12);
}

void TestRelatorio::previewPagesAndZooms()
{
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 4, 26));
    for (int i = 1; i <= 70; ++i)
        insereItem(c, ordem, QStringLiteral("Serviço %1").arg(i), Decimal::fromInt(i));
    QVERIFY(prepara_ordem(ordem));
    // Counted on a document built here from the same settings, so the window's page labels are
    // compared with a number that did not come from the window.
    const int total = cr().document()->pageCount();
    // With only two pages, the step forward and the jump to the last page would give the same
    // label.
    QVERIFY(total >= 3);
    testing::BoxScript boxes;
    QStringList paginas;
    QSize antes, depois;
    QString titulo;
    QVERIFY(naJanela([&](report::PreviewWindow *w) {
        titulo = w->windowTitle();
        if (!qEnvironmentVariableIsEmpty("MIRVANTA_REPORT_OUT"))
            w->grab().save(pdf(QStringLiteral("janela.png")));
        // Both widgets are found by object name: Pagina shows "Página 1 de 3" and the like,
        // PaginaAtual holds the picture of the page. Renaming them in the preview window breaks
        // these tests.
        auto *label = w->findChild<QLabel *>(QStringLiteral("Pagina"));
        auto *vista = w->findChild<QLabel *>(QStringLiteral("PaginaAtual"));
        paginas << label->text();
        QTest::keyClick(w, Qt::Key_PageDown);
        paginas << label->text();
        acao(w, QStringLiteral("Última página"))->trigger();
        paginas << label->text();
        acao(w, QStringLiteral("Próxima página"))->trigger(); // already on the last: stays
        paginas << label->text();
        acao(w, QStringLiteral("Primeira página"))->trigger();
        paginas << label->text();
        // Both sizes are taken on page 1, after the jump back, so the difference between them
        // comes from the zoom and not from another page.
        antes = vista->pixmap().size();
        acao(w, QStringLiteral("Ampliar"))->trigger();
        depois = vista->pixmap().size();
    }));
    QVERIFY_BOXES(boxes);
    QCOMPARE(titulo, QStringLiteral("Módulo de Relatórios"));
    const QString de = QStringLiteral("Página %1 de %2");
    QCOMPARE(paginas, (QStringList{de.arg(1).arg(total), de.arg(2).arg(total), de.arg(total).arg(total),
                                   de.arg(total).arg(total), de.arg(1).arg(total)}));
    QVERIFY2(depois.width() > antes.width() && depois.height() > antes.height(),
             qPrintable(QStringLiteral("%1x%2 -> %3x%4").arg(antes.width()).arg(antes.height()).arg(depois.width()).arg(depois.height())));
    // The page keeps the paper's proportions.
    QVERIFY(qAbs(double(antes.height()) / antes.width() - 297.0 / 210) < 0.01);
}

void TestRelatorio::previewExportsPdfThroughFileDialog()
{
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 4, 26));
    insereItem(c, ordem, QStringLiteral("Troca do fusor"), reais("310.9"));
    insereParcela(ordem, QStringLiteral("1/1"), reais("310.9"), QDate(2013, 4, 26));
    QVERIFY(prepara_ordem(ordem));
    const QString out = pdf(QStringLiteral("exportado.pdf"));
    testing::BoxScript boxes;
    // Starts as true, so the check below also fails when no file dialog was found at all.
    bool nativo = true;
    QVERIFY(naJanela([&](report::PreviewWindow *w) {
        // Started before respondeArquivo, so that the option is read while the dialog is open and
        // before the answer closes it. The program must use Qt's own dialog, since its parts can
        // be found by name.
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<QFileDialog *>(esperaModal()))
                nativo = !d->testOption(QFileDialog::DontUseNativeDialog);
        });
        respondeArquivo(out);
        acao(w, QStringLiteral("Exportar PDF"))->trigger();
    }));
    QVERIFY_BOXES(boxes);
    QVERIFY(!nativo);
    QVERIFY(QFile::exists(out));
    const QString text = textoCorrido(out);
    QVERIFY2(text.contains(QStringLiteral("Troca do fusor")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Vencimentos: Vencimento: 26/04/2013 Valor: R$ 310,90")), qPrintable(text));
    // The separator stands between instalments, so a single one must be printed without it.
    QVERIFY2(!text.contains(QStringLiteral("||")), qPrintable(text));
}

void TestRelatorio::exportAsksBeforeReplacing()
{
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 4, 26));
    insereItem(c, ordem, QStringLiteral("Troca do fusor"), reais("310.9"));
    QVERIFY(prepara_ordem(ordem));
    const QString out = pdf(QStringLiteral("existente.pdf"));
    escreve(out, QStringLiteral("anterior"));
    const QString pergunta = QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(out);
    // No has to come before Yes. After No the old text is still in the file, which is what that
    // round checks, and the question comes up again for Yes. The other way round, the PDF written
    // first would make the check for No fail.
    for (const Answer resposta : {Answer::No, Answer::Yes}) {
        testing::BoxScript boxes;
        boxes.expect(pergunta, resposta);
        QVERIFY(naJanela([&](report::PreviewWindow *w) {
            respondeArquivo(out);
            acao(w, QStringLiteral("Exportar PDF"))->trigger();
        }));
        QVERIFY_BOXES(boxes);
        QCOMPARE(boxes.shown().first().buttons, forms::msg::Buttons::YesNo);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF begins with %PDF while the old content is "anterior", so the first bytes tell
        // whether the file was replaced.
        QCOMPARE(f.readAll().startsWith("%PDF"), resposta == Answer::Yes);
    }
}

void TestRelatorio::exportToUnwritableFolderSaysSo()
{
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 4, 26));
    QVERIFY(prepara_ordem(ordem));
    const auto doc = cr().document();
    // Calls the document directly, without window or dialog, to see the error itself: a
    // ReportError whose text names the path. QFAIL returns from the test and is not caught by the
    // handler below.
    try {
        doc->writePdf(QStringLiteral("/nao/existe/esta/pasta/x.pdf"));
        QFAIL("writing into a missing folder did not fail");
    } catch (const report::ReportError &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("O arquivo /nao/existe/esta/pasta/x.pdf não pôde ser gravado")),
                 qPrintable(e.text()));
    }
    // And through the window: a message, the window stays usable.
    const QString out = QStringLiteral("/proc/nao-gravavel.pdf");
    testing::BoxScript boxes;
    boxes.expectContaining(QStringLiteral("não pôde ser gravado"));
    QVERIFY(naJanela([&](report::PreviewWindow *w) {
        respondeArquivo(out);
        acao(w, QStringLiteral("Exportar PDF"))->trigger();
    }));
    QVERIFY_BOXES(boxes);
}

void TestRelatorio::previewPrintsThroughPrintDialog()
{
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 4, 26));
    insereItem(c, ordem, QStringLiteral("Serviço impresso"), Decimal::fromInt(99));
    QVERIFY(prepara_ordem(ordem));
    const QString out = pdf(QStringLiteral("impresso.pdf"));
    testing::BoxScript boxes;
    bool dialogo = false;
    QVERIFY(naJanela([&](report::PreviewWindow *w) {
        // Has to be set up before the print action is triggered, as the dialog holds that call
        // until it is answered.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QPrintDialog *>(esperaModal());
            if (!d)
                return;
            dialogo = true;
            // The desktop's dialog with "print to file" chosen.
            d->printer()->setOutputFormat(QPrinter::PdfFormat);
            // The output goes to a file through the dialog's own printer object, so the test needs
            // no printer and can read back what was printed.
            d->printer()->setOutputFileName(out);
            d->done(QDialog::Accepted);
        });
        acao(w, QStringLiteral("Imprimir"))->trigger();
    }));
    QVERIFY_BOXES(boxes);
    QVERIFY(dialogo);
    QVERIFY2(QFile::exists(out), "nothing was printed");
    const QString text = textoCorrido(out);
    QVERIFY2(text.contains(QStringLiteral("Serviço impresso")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("TOTAL R$ 99,00")), qPrintable(text));
}

void TestRelatorio::failuresGiveMessage_data()
{
    QTest::addColumn<QString>("arquivo");
    // The formula slot to fill, counted from 0 as in the messages; -1 leaves the formulas empty.
    // %1 in the expected message stands for the folder of the test's database, which differs from
    // run to run.
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("arquivo que não existe") << "relatorio/099.rpt" << -1 << ""
                                            << "O arquivo de relatório %1/relatorio/099.rpt não foi encontrado.";
    QTest::newRow("nenhum arquivo") << "" << -1 << "" << "Nenhum arquivo de relatório foi indicado.";
    // The path exists but is a folder, so the message says that it could not be opened, not that
    // it was not found.
    QTest::newRow("pasta no lugar do arquivo") << "relatorio" << -1 << ""
                                               << "O arquivo de relatório %1/relatorio não pôde ser aberto";
    QTest::newRow("fórmula sem apóstrofos") << "relatorio/002.rpt" << 1 << "Rodape=sem apostrofos"
                                            << "A fórmula 1 do relatório não pôde ser interpretada: Rodape=sem apostrofos";
    QTest::newRow("apóstrofo não dobrado") << "relatorio/002.rpt" << 2 << "Vencimentos='D'Ávila'"
                                           << "A fórmula 2 do relatório não pôde ser interpretada: Vencimentos='D'Ávila'";
    // This formula is well written, but 002.rpt does not declare the name. It must be reported and
    // not silently dropped, or a misspelt name would leave a gap on the paper that nobody
    // explains.
    QTest::newRow("fórmula que o relatório não tem") << "relatorio/002.rpt" << 0 << "NomeEmpresa='Oficina'"
                                                    << "O relatório 002.rpt não tem a fórmula NomeEmpresa.";
}

void TestRelatorio::failuresGiveMessage()
{
    QFETCH(QString, arquivo);
    QFETCH(int, indice);
    QFETCH(QString, formula);
    QFETCH(QString, mensagem);
    limpa_relatorio();
    cr().reportFileName = arquivo.isEmpty() ? QString() : m_db->folder() + u'/' + arquivo;
    if (indice >= 0)
        cr().formulas[indice] = formula;
    cr().selectionFormula = QStringLiteral("{view_ordem.codigo_ordem}=1");
    testing::BoxScript boxes;
    // arg() is called only when there is a %1 to fill, because Qt prints a warning for a string
    // without a place marker.
    boxes.expectContaining(mensagem.contains(QStringLiteral("%1")) ? mensagem.arg(m_db->folder()) : mensagem);
    QVERIFY2(!naJanela([](report::PreviewWindow *) {}), "the report opened");
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Quendra - Tivarel"));
    // The program goes on: the next report prints.
    QVERIFY(prepara_ordem(insereOrdem(cadastra(), QDate(2013, 4, 26))));
    QVERIFY(naJanela([](report::PreviewWindow *) {}));
    QVERIFY_BOXES(boxes);
}

void TestRelatorio::badReportFileNamesItsLine_data()
{
    QTest::addColumn<QString>("conteudo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem fonte") << "[detail height=5]\nfield 0 0 10 5 x\n"
                               << "O arquivo de relatório 950.rpt não pôde ser lido: falta a linha source";
    QTest::newRow("ordem por coluna que a fonte não tem") << "source ordem\norder ddata nome\n[detail height=5]\n"
                                                          << "O relatório 950.rpt usa a coluna nome, que não existe em ordem.";
    QTest::newRow("elemento desconhecido") << "source ordem\n[detail height=5]\npicture 0 0 10 5 x\n"
                                           << "(linha 3): \"picture\" não é um elemento conhecido";
    QTest::newRow("medida que não é número") << "source ordem\n[detail height=5]\nfield 0 0 dez 5 ncodigo\n"
                                             << "(linha 3): \"dez\" não é uma medida em milímetros";
    QTest::newRow("fórmula não declarada") << "source ordem\n[pagefooter height=5]\nformula 0 0 10 5 Rodape\n"
                                           << "(linha 3): a fórmula Rodape não foi declarada";
    QTest::newRow("fonte com aspas") << "source \"ordem; drop table ordem\"\n"
                                     << "(linha 1): \"ordem; drop table ordem\" não é um nome";
    QTest::newRow("aspas não fechadas") << "source ordem\n[pageheader height=5]\ntext 0 0 10 5 \"abc\n"
                                        << "(linha 3): texto sem as aspas finais";
    // Each height is within the limit of 250 mm for one section, but heading and detail together
    // need 300 mm and an A4 page has 297.
    QTest::newRow("seção alta demais") << "source ordem\n[pageheader height=100]\n[detail height=200]\n"
                                       << "(linha 3): a seção é mais alta";
    QTest::newRow("altura fora dos limites") << "source ordem\n[detail height=290]\n"
                                             << "(linha 2): altura de seção fora de 0 a 250 mm";
    QTest::newRow("seção desconhecida") << "source ordem\n[cabecalho]\n" << "(linha 2): \"cabecalho\" não é uma seção";
    // Whether a column exists is known only from the database, not from the report file, yet the
    // message still gives the line that uses it.
    QTest::newRow("coluna que a fonte não tem") << "source ordem\n[detail height=5]\nfield 0 0 10 5 nome\n"
                                                << "O relatório 950.rpt (linha 3) usa a coluna nome, que não existe em ordem.";
    QTest::newRow("fonte que o banco não tem") << "source ordens\n[detail height=5]\n"
                                               << "A tabela ou visão ordens, lida pelo relatório 950.rpt, não existe";
}

void TestRelatorio::badReportFileNamesItsLine()
{
    QFETCH(QString, conteudo);
    QFETCH(QString, mensagem);
    limpa_relatorio();
    cr().reportFileName = fixture(QStringLiteral("950.rpt"), conteudo);
    testing::BoxScript boxes;
    boxes.expectContaining(mensagem);
    QVERIFY(!naJanela([](report::PreviewWindow *) {}));
    QVERIFY_BOXES(boxes);
}

void TestRelatorio::databaseFailureGivesMessage()
{
    QVERIFY(prepara_ordem(insereOrdem(cadastra(), QDate(2013, 4, 26))));
    // Closed after the order was prepared, so file, formulas and selection are in place and what
    // fails is the reading of the rows.
    conexao.close();
    testing::BoxScript boxes;
    boxes.expectContaining(QStringLiteral("Os dados do relatório 002.rpt não puderam ser lidos do banco de dados."));
    QVERIFY(!naJanela([](report::PreviewWindow *) {}));
    QVERIFY_BOXES(boxes);
}

namespace {
// Services per client machine, a subtotal per machine, a grand total, as a
// report over servico_por_tecnico groups them.
const char *const PorMaquina = R"(source servico_por_tecnico
order codigo_ordem codigo_item
formula NomeEmpresa Rodape
[pageheader height=12]
formula 0 0 190 6 NomeEmpresa size=12 bold
text 0 6 190 5 "Relação de serviços por cliente"
[groupheader equipamento_cliente height=6]
text 0 0 190 6 "Máquina {equipamento_cliente}: {equipamento} {identificacao}" bold
[detail height=5]
field 0 0 20 5 data format=date
field 22 0 120 5 servico
field 150 0 40 5 valor format=money right
[groupfooter equipamento_cliente height=6]
text 100 0 50 6 "Subtotal {equipamento_cliente}:"
sum 150 0 40 6 valor format=money right
count 60 0 30 6 codigo_item
[reportfooter height=8]
text 100 1 50 6 "Total geral:" bold
sum 150 1 40 6 valor format=money right bold
count 60 1 30 6 codigo_item
[pagefooter height=6]
formula 0 0 150 5 Rodape size=7
text 150 0 40 5 "Página {page} de {pages}" size=7 right
)";
} // namespace

void TestRelatorio::groupsSubtotalsAndGrandTotal()
{
    const Cadastro c = cadastra();
    // The second machine copies client and equipment type from the first and differs only in its
    // identification, so the groups can be told apart by the key and that text alone.
    const int outraMaquina = testing::insere(
        "insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) "
        "select ncliente, nequipamento, 'Segunda' from equipamento_cliente where ncodigo = ? returning ncodigo",
        {c.maquina});
    const int ordem = insereOrdem(c, QDate(2013, 3, 1));
    // The items go in alternating between the machines: first, second, first. The report orders by
    // order and item, so the group column has to come before those two; otherwise the first
    // machine would appear as two groups.
    insereItem(c, ordem, QStringLiteral("Primeiro serviço"), reais("10.25"));
    Cadastro segunda = c;
    segunda.maquina = outraMaquina;
    insereItem(segunda, ordem, QStringLiteral("Segundo serviço"), reais("100"));
    insereItem(c, ordem, QStringLiteral("Terceiro serviço"), reais("5"));
    limpa_relatorio();
    cr().reportFileName = fixture(QStringLiteral("908.rpt"), QString::fromUtf8(PorMaquina));
    cr().formulas[0] = report::formula(QStringLiteral("NomeEmpresa="), nome_empresa);
    cr().formulas[1] = report::formula(QStringLiteral("Rodape="), rodape);
    cr().selectionFormula = QStringLiteral("{servico_por_tecnico.codigo_cliente} = %1").arg(c.cliente);
    const QString text = imprime(QStringLiteral("908.pdf"));
    // Follows the page from left to right: the counts stand at 60 mm and the labels at 100 mm, so
    // "2" is read before "Subtotal". The sums are 10.25 + 5 = 15.25 for the first machine, 100 for
    // the second and 115.25 overall.
    const QString expected =
        QStringLiteral("Oficina Modelo Relação de serviços por cliente "
                       "Máquina %1: Impressora laser HP 1020 série BR12345 "
                       "01/03/2013 Primeiro serviço R$ 10,25 01/03/2013 Terceiro serviço R$ 5,00 "
                       "2 Subtotal %1: R$ 15,25 "
                       "Máquina %2: Impressora laser Segunda 01/03/2013 Segundo serviço R$ 100,00 "
                       "1 Subtotal %2: R$ 100,00 "
                       "3 Total geral: R$ 115,25")
            .arg(c.maquina)
            .arg(outraMaquina);
    QVERIFY2(text.contains(expected), qPrintable(text + QStringLiteral("\n---\n") + expected));
}

void TestRelatorio::noRowsStillPrintsHeadingAndZeroTotals()
{
    limpa_relatorio();
    cr().reportFileName = fixture(QStringLiteral("908.rpt"), QString::fromUtf8(PorMaquina));
    cr().formulas[0] = report::formula(QStringLiteral("NomeEmpresa="), nome_empresa);
    cr().formulas[1] = report::formula(QStringLiteral("Rodape="), rodape);
    // The fresh database has no client 9999, so the report gets no rows. The page heading, the
    // grand total and the page footer must still be printed, with count 0 and sum 0, while no
    // group is opened and no subtotal appears.
    cr().selectionFormula = QStringLiteral("{servico_por_tecnico.codigo_cliente} = 9999");
    const QString text = imprime(QStringLiteral("nada.pdf"));
    QVERIFY2(text.contains(QStringLiteral("Oficina Modelo Relação de serviços por cliente")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("0 Total geral: R$ 0,00")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Subtotal")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Página 1 de 1")), qPrintable(text));
}

void TestRelatorio::computedColumn()
{
    const Cadastro c = cadastra();
    const int ordem = insereOrdem(c, QDate(2013, 3, 1));
    const int conta = insereParcela(ordem, QStringLiteral("1/1"), reais("100"), QDate(2013, 3, 10));
    // A settlement of 30.10 against an instalment of 100, so that the view has a paid amount to
    // subtract.
    testing::insere("insert into baixa_conta_receber (nconta_receber, nvalor_baixa, ctipo_baixa, ddata_baixa) "
                    "values (?, ?, 'P', ?) returning ncodigo",
                    {conta, reais("30.1"), QDateTime(QDate(2013, 3, 5), QTime(10, 0))});
    limpa_relatorio();
    // The computed column is used like one of the view: printed per row and summed in the report
    // footer. For this account it gives 100 - 30.10 + 0.5 - 0.5 = 69.90, and with a single row the
    // sum shows the same amount.
    cr().reportFileName = fixture(
        QStringLiteral("903.rpt"),
        QStringLiteral("source view_contas_a_receber\ncompute saldo = valor_parcela - valor_pago + 0.5 - 0.5\n"
                       "[detail height=5]\nfield 0 0 40 5 codigo_conta\nfield 50 0 40 5 saldo format=money\n"
                       "[reportfooter height=5]\nsum 50 0 40 5 saldo format=money\n"));
    const QString text = imprime(QStringLiteral("903.pdf"));
    QVERIFY2(text.contains(QStringLiteral("%1 R$ 69,90 R$ 69,90").arg(conta)), qPrintable(text));
}

// Creates the QApplication that the windows and dialogs need and runs the private slots of the
// class. The include below it is required because a class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(TestRelatorio)
#include "tst_relatorio.moc"
