#pragma once

// Answers, one after the other, the modal windows that one action of the
// program opens (a menu item that asks for a period, then for a technician,
// then shows its report), each by its objectName, and records which windows
// opened. A window with no step is closed as soon as it is seen.

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing {

class RoteiroJanelas
{
public:
    using Passo = std::function<void(QWidget *janela)>;

    // What to do in the window `nome` when it opens; the step leaves it closed.
    RoteiroJanelas &quando(const QString &nome, Passo passo)
    {
        m_passos.insert(nome, std::move(passo));
        return *this;
    }

    // Runs `acao` and returns when it has returned, every modal window it
    // opened answered.
    void executa(const std::function<void()> &acao)
    {
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [this] { olha(); });
        vigia.start();
        acao();
    }

    // The objectNames of the modal windows that opened, in order.
    const QStringList &abertas() const { return m_abertas; }

private:
    void olha()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_ocupado || !modal || modal == m_ultima)
            return;
        m_ocupado = true;
        m_ultima = modal;
        QPointer<QWidget> janela(modal);
        if (!QTest::qWaitForWindowActive(modal))
            qWarning("the modal window %s did not become active", qPrintable(modal->objectName()));
        m_abertas << modal->objectName();
        if (const Passo passo = m_passos.value(modal->objectName())) {
            passo(janela);
            // An animated click closes the window a moment later.
            if (janela && janela->isVisible()
                && !QTest::qWaitFor([&] { return !janela || !janela->isVisible(); }, 2000)) {
                qWarning("the step left %s open", qPrintable(janela->objectName()));
                janela->close();
            }
        } else if (janela) {
            janela->close();
        }
        m_ocupado = false;
    }

    QHash<QString, Passo> m_passos;
    QStringList m_abertas;
    QPointer<QWidget> m_ultima;
    bool m_ocupado = false;
};

} // namespace testing
