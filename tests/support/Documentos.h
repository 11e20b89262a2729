#pragma once

// The steps the tests of the document windows (intake, quote, order) share:
// opening one for a new document or on a stored one, choosing its client,
// the cases of a typed client code, and opening a new document from the main
// window's menu or toolbar.

#include "RoteiroJanelas.h"
#include "TestSupport.h"
#include "frame/FrmPrincipal.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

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

// What a main window's item opened for a new document.
struct NovoPeloPrincipal
{
    QStringList abertas;  // the modal windows that opened, in order
    bool novo = false;    // the document window was in its new-document mode
    int provisorios = -1; // rows of the document's table owned by the reserved client 1 meanwhile
};

// Shows the main window and triggers its menu item or toolbar button `item`,
// which must be there and enabled, with `janela` left set for a stored
// document beforehand; the document window (its objectName is its class
// name) is closed as soon as it is seen. `tabela` is the document's table.
template<class T>
void abre_pelo_principal(const QString &item, T &janela, const QString &tabela, NovoPeloPrincipal &visto)
{
    FrmPrincipal &principal = forms::instance<FrmPrincipal>();
    principal.show();
    QAction *acao = principal.window()->findChild<QAction *>(item);
    QVERIFY(acao);
    QVERIFY(acao->isEnabled());
    janela.binclusao = false;
    RoteiroJanelas roteiro;
    roteiro.quando(QString::fromLatin1(T::staticMetaObject.className()), [&](QWidget *aberta) {
        visto.novo = janela.binclusao;
        visto.provisorios = conta(QStringLiteral("select count(*) from %1 where ncliente = 1").arg(tabela));
        aberta->close();
    });
    roteiro.executa([acao] { acao->trigger(); });
    visto.abertas = roteiro.abertas();
}

} // namespace testing
