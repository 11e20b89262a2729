#pragma once

// The steps the tests of the document windows (intake, quote, order) share:
// opening one for a new document or on a stored one, choosing its client,
// the cases of a typed client code, and opening a new document from the main
// window's menu or toolbar.

#include "RoteiroJanelas.h"
#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/FrmConsulta.h"
#include "frame/FrmPrincipal.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace testing {

// Shows the document window for a new document.
template<class T>
void abre_documento_novo(T &janela)
{
    janela.binclusao = true;
    mostra(janela);
}

// Shows the document window on the stored document `chave`, which the
// window's member `codigo` names.
template<class T, class K>
void abre_documento(T &janela, K T::*codigo, int chave)
{
    janela.binclusao = false;
    janela.*codigo = chave;
    mostra(janela);
}

// Types the client code into Text4 and leaves the box, as a clerk does.
inline void define_cliente(forms::Form &janela, int cliente)
{
    preenche(janela, "Text4", QString::number(cliente));
    QTest::keyClick(ctl(janela, "Text4"), Qt::Key_Tab);
}

// The cases of a client code typed into a document window: "ze" stands for a
// client of the test; the others are typed as they stand. `recusado`: the
// code is refused with "Registro não localizado!".
inline void casos_codigo_cliente()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome"); // empty: no name
    QTest::addColumn<bool>("recusado");
    QTest::newRow("a client") << "ze" << "Oficina do Zé" << false;
    QTest::newRow("client 1, the placeholder owner") << "1" << "" << true;
    QTest::newRow("no such client") << "999" << "" << true;
    QTest::newRow("empty") << "" << "" << false;
}

// Shows the main window and triggers its menu item or toolbar button `item`,
// which must be there and enabled, with `janela` left set for a stored
// document beforehand. The document window (its objectName is its class name)
// must open alone, in its new-document mode, with one placeholder row of the
// reserved client 1 in `tabela` (the document's table); closed at once, it
// leaves no row behind, and no box is shown.
template<class T>
void abre_novo_pelo_principal(const QString &item, T &janela, const QString &tabela)
{
    BoxScript boxes;
    FrmPrincipal &principal = forms::instance<FrmPrincipal>();
    principal.show();
    QAction *acao = principal.window()->findChild<QAction *>(item);
    QVERIFY(acao);
    QVERIFY(acao->isEnabled());
    janela.binclusao = false;
    const QString nome = QString::fromLatin1(T::staticMetaObject.className());
    bool novo = false;
    int provisorios = -1;
    RoteiroJanelas roteiro;
    roteiro.quando(nome, [&](QWidget *aberta) {
        novo = janela.binclusao;
        provisorios = conta(QStringLiteral("select count(*) from %1 where ncliente = 1").arg(tabela));
        aberta->close();
    });
    roteiro.executa([acao] { acao->trigger(); });
    QCOMPARE(roteiro.abertas(), QStringList{nome});
    QVERIFY(novo);
    QCOMPARE(provisorios, 1);
    QCOMPARE(conta(QStringLiteral("select count(*) from %1").arg(tabela)), 0);
    QVERIFY_BOXES(boxes);
}

// The keys of a document search's filters, the document's code Text1 and the
// client code Text4: digits only, Enter moves on, F5 goes to the client's
// "..." (Command3), and a client code on file nowhere is refused with the
// focus kept in the box.
inline void confere_teclas_dos_filtros(forms::Form &busca)
{
    BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    mostra(busca);
    QLineEdit *documento = ctl(busca, "Text1");
    QLineEdit *cliente = ctl(busca, "Text4");
    // Digits only in both filters.
    digita(documento, QStringLiteral("1a'2"));
    QCOMPARE(documento->text(), QStringLiteral("12"));
    // Enter moves on; F5 goes to the client's "...".
    QTest::keyClick(documento, Qt::Key_Return);
    QCOMPARE(foco(), cliente);
    QTest::keyClick(cliente, Qt::Key_F5);
    QCOMPARE(foco(), static_cast<QWidget *>(ctl<QPushButton>(busca, "Command3")));
    // A client code on file nowhere: the message, and the focus stays.
    preenche(busca, "Text4", QStringLiteral("999"));
    QTest::keyClick(cliente, Qt::Key_Tab);
    QTRY_COMPARE(foco(), cliente);
    QCOMPARE(ctl(busca, "Text8")->text(), QString());
    QVERIFY_BOXES(boxes);
}

// Presses the focused "..." with Enter (or runs `tecla`, the keystroke that
// opens the lookup: an access key clicks a moment later) and, in the generic
// lookup that opens, walks down to the row of `chave` with the arrows and
// accepts it with Enter. Returns whether the lookup opened with the focus in
// its list and the row was there.
inline bool escolhe_pelo_teclado(int chave, const std::function<void()> &tecla = {})
{
    bool escolheu = false, atendeu = false;
    QTimer temporizador;
    temporizador.setInterval(10);
    QObject::connect(&temporizador, &QTimer::timeout, [&] {
        QWidget *modal = modalAtivo();
        if (!modal)
            return;
        temporizador.stop();
        atendeu = true;
        auto *g = modal->objectName() == QLatin1String("FrmConsulta")
                      ? forms::instance<FrmConsulta>().control<forms::Grid>(QStringLiteral("Grid1"))
                      : nullptr;
        const int linha = g ? int(listados(g).indexOf(chave)) + 1 : 0;
        if (!g || foco() != g || linha == 0) {
            modal->close();
            return;
        }
        for (int r = g->row(); r < linha; ++r)
            QTest::keyClick(g, Qt::Key_Down);
        escolheu = g->row() == linha;
        QTest::keyClick(g, Qt::Key_Return);
    });
    temporizador.start();
    if (tecla)
        tecla();
    else
        QTest::keyClick(foco(), Qt::Key_Return);
    const bool atendido = QTest::qWaitFor([&] { return atendeu; }, 2000);
    temporizador.stop();
    return atendido && escolheu;
}

} // namespace testing
