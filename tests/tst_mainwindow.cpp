// The main window: menu tree, toolbar, status bar, the centred picture, and
// the exit button that ends the program at once.

#include "TestSupport.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "registrations/FrmConsultaClientes.h"

#include <QApplication>
#include <QPushButton>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

// Checks the program's main window through Qt Test, against a database created for the run. One
// database and one loaded window serve all the slots: initTestCase builds them, the slots find
// widgets and actions by object name, and cleanupTestCase unloads the window and closes the
// connection. Qt Test runs slots in the order they are declared, so the maximised state is read
// before later slots resize the window, and the slot that runs the event loop to its end comes
// last. The slot for the menu and toolbar items is data driven: a row pairs an action with the
// window it must open.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testing::initProgramEnvironment();
        m_db = std::make_unique<testing::FreshDatabase>();
        define_pasta_programa(m_db->folder());
        // The folder and the path come from the database object, so it has to exist before this
        // line, and the file has to be written before Main() runs. The path is converted to UTF-8
        // because the content is put together as bytes.
        testing::writePathFile(m_db->folder(), m_db->path().toUtf8() + "=SYSDBA=masterkey");
        QVERIFY(Main());
        // qobject_cast gives null when the form's window is not a QMainWindow. The check after it
        // then fails initTestCase, and Qt Test skips the test slots in that case, so they use
        // m_window without testing it again.
        m_window = qobject_cast<QMainWindow *>(forms::instance<FrmPrincipal>().window());
        QVERIFY(m_window);
    }
    void cleanupTestCase()
    {
        // The form is unloaded while the connection is still open. The database object outlives
        // both and goes when the test object is destroyed.
        forms::instance<FrmPrincipal>().unload();
        encerra_conexao();
    }

    void startsMaximised();
    void menuTree();
    void menuItemsHaveNoShortcut();
    void toolbar();
    void statusBar();
    void pictureIsCentred();
    void itemsOpenTheirWindows_data();
    void itemsOpenTheirWindows();
    void exitButtonEndsTheProgram();

private:
    std::unique_ptr<testing::FreshDatabase> m_db;
    // Borrowed from the FrmPrincipal instance, not owned; it must not be used after
    // cleanupTestCase has unloaded that form.
    QMainWindow *m_window = nullptr;
};

namespace {
// One line per entry: the path of object names, then the caption ("-" for a separator).
QStringList describe(const QMenu *menu, const QString &path)
{
    // Walks the menu depth first: an action's own line is added before the lines of its submenu,
    // so the list keeps the order of the menu. The path grows by a slash and an object name per
    // level, as in "menuCadastros/menuClientes/Separador1 -".
    QStringList out;
    for (QAction *a : menu->actions()) {
        const QString here = path + u'/' + a->objectName();
        out << here + u' ' + (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (a->menu())
            out << describe(a->menu(), here);
    }
    return out;
}
} // namespace

void TestMainWindow::menuTree()
{
    QStringList got;
    // The top level is written here without a slash; describe adds the levels below, with the top
    // entry's object name as the start of their paths.
    for (QAction *a : m_window->menuBar()->actions()) {
        got << a->objectName() + u' ' + a->text();
        got << describe(a->menu(), a->objectName());
    }
    const QStringList expected = {
        "menuCadastros Cadastros",
        "menuCadastros/menuCadEstabelecimento Estabelecimento",
        "menuCadastros/menuClientes Clientes",
        "menuCadastros/menuClientes/menuCadastrarCliente Cadastrar",
        "menuCadastros/menuClientes/Separador1 -",
        "menuCadastros/menuClientes/menuLocalizarCliente Localizar",
        "menuCadastros/menuCidades Cidades",
        "menuCadastros/menuCidades/menuCadastrarCidade Cadastrar",
        "menuCadastros/menuCidades/Separador2 -",
        "menuCadastros/menuCidades/menuLocalizarCidade Localizar",
        "menuCadastros/menuTecnicos Técnicos",
        "menuCadastros/menuTecnicos/menuCadastrarTecnico Cadastrar",
        "menuCadastros/menuTecnicos/Separadora001 -",
        "menuCadastros/menuTecnicos/menuLocalizarTecnico Localizar",
        "menuCadastros/menuEquipamento Equipamentos",
        "menuCadastros/menuEquipamento/menuIncluir Incluir",
        "menuCadastros/menuEquipamento/Separador3 -",
        "menuCadastros/menuEquipamento/menuLocalizarEquipamento Localizar",
        "menuCadastros/menuCondicaoPagto Condições de pagamento",
        "menuCadastros/menuCondicaoPagto/menuCadCondicaoPagto Incluir",
        "menuCadastros/menuCondicaoPagto/Separador7 -",
        "menuCadastros/menuCondicaoPagto/menuLocalizarCondicaoPagto Localizar",
        "menuMovimentos Movimentos",
        "menuMovimentos/menuEntradaEquipamento Entrada de equipamentos p/ orçamento",
        "menuMovimentos/menuEntradaEquipamento/menuIncluirEntrada Incluir",
        "menuMovimentos/menuEntradaEquipamento/Separador4 -",
        "menuMovimentos/menuEntradaEquipamento/menuLocalizarEntrada Localizar",
        "menuMovimentos/menuOrcamentos Orçamentos",
        "menuMovimentos/menuOrcamentos/menuIncluirOrcamento Incluir",
        "menuMovimentos/menuOrcamentos/Separador5 -",
        "menuMovimentos/menuOrcamentos/menuLocalizarOrcamento Localizar",
        "menuMovimentos/menuOrdenServico Ordens de serviço",
        "menuMovimentos/menuOrdenServico/menuIncluirOrdem Incluir",
        "menuMovimentos/menuOrdenServico/Separador6 -",
        "menuMovimentos/menuOrdenServico/menuLocalizarOrdem Localizar",
        "menuFinanceiros Financeiros",
        "menuFinanceiros/menuContasReceber Contas a receber",
        "menuFinanceiros/menuContasRecebidas Contas recebidas",
        "menuConsultas Consultas",
        "menuConsultas/menuServicoEquipamento Levantamento de serviços por equipamento",
        "menuRelatórios Relatórios",
        "menuRelatórios/menuRelContasReceber Contas a receber",
        "menuRelatórios/menuRelContasRecebidas Contas recebidas",
        "menuRelatórios/SeparadorRel1 -",
        "menuRelatórios/RelExtratoServicoTecnico Extrato de serviços por técnicos",
        "menuRelatórios/SeparadorRel2 -",
        "menuRelatórios/RelDemonstrativoFaturamento Demonstrativo de faturamento",
        "menuRelatórios/RelServicoCliente Relação de serviços por cliente",
    };
    // Comparing the whole lists also catches an extra, missing or moved entry, which looking up
    // single items by name would not.
    QCOMPARE(got, expected);
}

void TestMainWindow::menuItemsHaveNoShortcut()
{
    // findChildren searches the whole tree below the window, so actions that belong to submenus or
    // to the toolbar are covered too, not just direct children.
    for (QAction *a : m_window->findChildren<QAction *>())
        QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
}

void TestMainWindow::toolbar()
{
    auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    QVERIFY(bar);
    QCOMPARE(bar->iconSize(), QSize(32, 32));
    const QList<QAction *> actions = bar->actions();
    // QCOMPARE leaves the slot on a mismatch, so the loop below can index ten entries without a
    // range check.
    QCOMPARE(actions.size(), 10);
    // An empty text stands for a separator. Positions count from 0 here, while the button names
    // count from 1 and include separators: index 5, the equipment intake, is Toolbar1_Button6.
    const QStringList tooltips = {"Cadastro do estabelecimento", "", "Cadastro de clientes", "Cadastro de equipamentos", "",
                                  "Entrada de equipamentos", "Orçamentos", "Ordens de serviço", "", "Sair"};
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(actions[i]->isSeparator(), tooltips[i].isEmpty());
        if (!actions[i]->isSeparator()) {
            QCOMPARE(actions[i]->toolTip(), tooltips[i]);
            QVERIFY2(!actions[i]->icon().isNull(), qPrintable(tooltips[i]));
        }
    }
}

void TestMainWindow::statusBar()
{
    QStatusBar *bar = m_window->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    QVERIFY(bar);
    // The values are divided by 15 as integers before the comparison, so 4840 must give 322 pixels
    // and 1440 must give 96.
    const QList<int> widths = {4840, 1440, 1440, 1440, 1440, 1440};
    for (int i = 0; i < 6; ++i) {
        auto *panel = bar->findChild<QLabel *>(QStringLiteral("Panel%1").arg(i + 1));
        QVERIFY(panel);
        QCOMPARE(panel->minimumWidth(), widths[i] / 15);
    }
    // Panel 1 keeps its width however wide the window is; the rest of the bar is empty.
    m_window->resize(1600, 700);
    // The layout follows the resize through the event loop, so the width is retried instead of
    // being read once.
    QTRY_COMPARE(bar->findChild<QLabel *>(QStringLiteral("Panel1"))->width(), 4840 / 15);
    auto text = [&](int i) { return bar->findChild<QLabel *>(QStringLiteral("Panel%1").arg(i))->text(); };
    QCOMPARE(text(1), QStringLiteral("Mirvanta"));
    QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("Panel1"))->toolTip(), QStringLiteral("Mirvanta"));
    QTRY_COMPARE(text(2), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Just the form of the time is checked, because the minute can change between the drawing of
    // the panel and this line.
    QVERIFY(QTime::fromString(text(3), QStringLiteral("HH:mm")).isValid());
    QCOMPARE(text(4), QStringLiteral("CAPS"));
    QCOMPARE(text(5), QStringLiteral("NUM"));
    QCOMPARE(text(6), QStringLiteral("SCRL"));
}

void TestMainWindow::startsMaximised()
{
    QVERIFY(m_window->isVisible());
    // The window state is a set of flags, so the maximised bit is masked out instead of comparing
    // the whole value.
    QVERIFY(m_window->windowState() & Qt::WindowMaximized);
}

void TestMainWindow::pictureIsCentred()
{
    m_window->resize(900, 640);
    QWidget *picture = m_window->findChild<QWidget *>(QStringLiteral("frame1"));
    QVERIFY(picture);
    // The centre is reckoned from the outer size including the window frame, not from the client
    // area. With an outer size of 900 by 640 and a picture of 300 by 200, the position would be
    // 450 - 150 = 300 and 320 - 100 = 220.
    const QSize outer = m_window->frameGeometry().size();
    QTRY_COMPARE(picture->pos(), QPoint(outer.width() / 2 - picture->width() / 2, outer.height() / 2 - picture->height() / 2));
}

void TestMainWindow::itemsOpenTheirWindows_data()
{
    // item is the object name of the action to trigger, window the object name of the modal window
    // it must bring up. Several windows appear twice because they can be reached from both the
    // menu and the toolbar.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("establishment") << "menuCadEstabelecimento" << "FrmCadEstabelecimento";
    QTest::newRow("new client") << "menuCadastrarCliente" << "FrmCadCliente";
    QTest::newRow("find client") << "menuLocalizarCliente" << "FrmConsultaClientes";
    QTest::newRow("new city") << "menuCadastrarCidade" << "FrmCadCidades";
    QTest::newRow("find city") << "menuLocalizarCidade" << "FrmConsultaCidades";
    QTest::newRow("new condition") << "menuCadCondicaoPagto" << "FrmCadCondicaoPagto";
    QTest::newRow("find condition") << "menuLocalizarCondicaoPagto" << "FrmConsultaCondicaoPagto";
    QTest::newRow("new technician") << "menuCadastrarTecnico" << "FrmCadTecnico";
    QTest::newRow("find technician") << "menuLocalizarTecnico" << "FrmConsultaTecnico";
    QTest::newRow("new equipment type") << "menuIncluir" << "FrmCadEquipamentos";
    QTest::newRow("find equipment type") << "menuLocalizarEquipamento" << "FrmConsultaEquipamentos";
    QTest::newRow("open instalments") << "menuContasReceber" << "FrmContasReceber";
    QTest::newRow("received instalments") << "menuContasRecebidas" << "FrmContasRecebidas";
    QTest::newRow("toolbar establishment") << "Toolbar1_Button1" << "FrmCadEstabelecimento";
    QTest::newRow("toolbar client") << "Toolbar1_Button3" << "FrmCadCliente";
    QTest::newRow("toolbar equipment type") << "Toolbar1_Button4" << "FrmCadEquipamentos";
    QTest::newRow("new intake") << "menuIncluirEntrada" << "FrmEntradaEquipamento";
    QTest::newRow("find intake") << "menuLocalizarEntrada" << "FrmConsultaEntradasEquipamento";
    QTest::newRow("new quote") << "menuIncluirOrcamento" << "FrmOrcamento";
    QTest::newRow("find quote") << "menuLocalizarOrcamento" << "FrmLocalizaOrcamento";
    QTest::newRow("new order") << "menuIncluirOrdem" << "FrmOrdem";
    QTest::newRow("find order") << "menuLocalizarOrdem" << "FrmConsultaOrdem";
    QTest::newRow("machine history") << "menuServicoEquipamento" << "FrmConsultaServicoMaquina";
    QTest::newRow("toolbar intake") << "Toolbar1_Button6" << "FrmEntradaEquipamento";
    QTest::newRow("toolbar quote") << "Toolbar1_Button7" << "FrmOrcamento";
    QTest::newRow("toolbar order") << "Toolbar1_Button8" << "FrmOrdem";
}

void TestMainWindow::itemsOpenTheirWindows()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QAction *a = m_window->findChild<QAction *>(item);
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    // The client search from the menu is in its maintenance mode, whatever a caller left.
    forms::instance<FrmConsultaClientes>().bChamadaDoCadastro = false;
    testing::BoxScript boxes;
    QString opened;
    bool lookupHidden = false;
    // The timer is armed before the trigger because a modal window runs its own event loop:
    // trigger() comes back only after this lambda, fired inside that loop, has closed the window.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // A failure here leaves the lambda, not the slot; opened then stays empty and the
        // comparison after the trigger fails as well.
        QVERIFY(modal);
        opened = modal->objectName();
        if (auto *accept = modal->findChild<QPushButton *>(QStringLiteral("Command1")); accept && opened == "FrmConsultaClientes")
            lookupHidden = !accept->isVisible();
        modal->close();
    });
    a->trigger();
    QCOMPARE(opened, window);
    if (window == QLatin1String("FrmConsultaClientes")) {
        // The flag was put to false before the trigger, so finding it true shows that the menu
        // route itself set it.
        QVERIFY(forms::instance<FrmConsultaClientes>().bChamadaDoCadastro);
        QVERIFY(lookupHidden);
    }
    QVERIFY_BOXES(boxes);
    // Nothing is left behind by a new record abandoned at once.
    QCOMPARE(conexao.query(data::SqlStatement("select count(*) from cliente"))->rows[0][0].toInt(), 1);
    // These tables must be empty, so a window that writes a placeholder row on opening has to
    // remove it on closing. The table name is put into the text because SQL parameters cannot
    // stand for identifiers.
    for (const char *tabela : {"equipamento", "ordem", "orcamento", "entrada_equipamento"})
        QCOMPARE(conexao.query(data::SqlStatement(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))))
                     ->rows[0][0].toInt(),
                 0);
}

void TestMainWindow::exitButtonEndsTheProgram()
{
    auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    QAction *exit = bar->actions().at(9);
    QVERIFY(exit->isEnabled());
    testing::BoxScript boxes; // no question is asked
    // The click is queued so that it happens inside exec(); a request to quit made before the loop
    // runs would have no effect.
    QTimer::singleShot(0, exit, &QAction::trigger);
    // If the button does nothing, this leaves the loop after ten seconds with code 2, so the test
    // fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    connect(&watchdog, &QTimer::timeout, [&] { timedOut = true; QCoreApplication::exit(2); });
    watchdog.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
    QVERIFY_BOXES(boxes);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
