#pragma once

#include "forms/Form.h"
#include "frame/Versao.h"
#include "report/ReportControl.h"

#include <QHash>
#include <functional>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;

// The main window: the shop's name in the caption, the menu tree, the toolbar,
// the status bar, and the report control through which every print-out runs.
class FrmPrincipal : public forms::Form
{
    Q_OBJECT
public:
    FrmPrincipal();

    report::ReportControl cr;

    static inline const QString CaptionAsDesigned = QStringLiteral("Mirvanta versão " MIRVANTA_VERSAO);

    // Reads the shop's record and its city into nome_empresa and rodape; a
    // start-up failure when there is none. Runs on any thread.
    static void leEstabelecimento();
    // The caption with the shop's name, once the record is read.
    void mostraEstabelecimento();

    // The action of a toolbar button, by its index (1 to 10; separators do nothing).
    void Toolbar1_ButtonClick(int index);

protected:
    QWidget *createWindow(QWidget *parent) override;
    void build(QWidget *window) override;
    void formLoad() override;
    void formResize() override;

private:
    QAction *item(QMenu *menu, const QString &name, const QString &caption);
    // Enables a menu item and gives it its action.
    void liga(const QString &name, std::function<void()> action);
    void ligaMenus();
    QMenu *submenu(QMenu *menu, const QString &name, const QString &caption);
    void separator(QMenu *menu, const QString &name);
    void buildMenus(QMainWindow *w);
    void buildToolbar(QMainWindow *w);
    void buildStatusBar(QMainWindow *w);
    void refreshStatus();

    QWidget *m_frame1 = nullptr;
    QHash<QString, QLabel *> m_panels;
};
