/*
 * Builds the program's main window and turns its menu items and toolbar buttons into modal
 * windows, reports and the exit. build() creates the emblem, menus, toolbar and status bar, then
 * connects the menus last, because liga() finds each action by the object name given while the
 * menus were built. formLoad() either leaves the establishment's record to the start-up code or
 * reads it at once, which fills the shared rodape and nome_empresa before the caption is made from
 * them. While the window is loaded, a timer refreshes the clock and lock-key panels, and each
 * resize centres the emblem again.
 */
#include "FrmPrincipal.h"

#include "Inicio.h"
#include "Janelas.h"
#include "RelatoriosMenu.h"
#include "forms/KeyState.h"
#include "receivables/FrmContasReceber.h"
#include "receivables/FrmContasRecebidas.h"
#include "registrations/FrmCadCidades.h"
#include "registrations/FrmCadCliente.h"
#include "registrations/FrmCadCondicaoPagto.h"
#include "registrations/FrmCadEquipamentos.h"
#include "registrations/FrmCadEstabelecimento.h"
#include "registrations/FrmCadTecnico.h"
#include "registrations/FrmConsultaCidades.h"
#include "registrations/FrmConsultaClientes.h"
#include "registrations/FrmConsultaCondicaoPagto.h"
#include "registrations/FrmConsultaEquipamentos.h"
#include "registrations/FrmConsultaTecnico.h"
#include "workflow/FrmConsultaEntradasEquipamento.h"
#include "workflow/FrmConsultaOrdem.h"
#include "workflow/FrmConsultaServicoMaquina.h"
#include "workflow/FrmEntradaEquipamento.h"
#include "workflow/FrmLocalizaOrcamento.h"
#include "workflow/FrmOrcamento.h"
#include "workflow/FrmOrdem.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using namespace forms;

namespace {

// The large picture in the middle of the main window.
QPixmap emblem()
{
    QPixmap pix(360, 220);
    // A new QPixmap holds undefined pixels, so it is filled before painting. White matches the
    // central widget's background, which hides the corners outside the rounded frame.
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 4));
    p.setBrush(QColor(0xe8, 0xf0, 0xf8));
    // Inset by 6 on each side (6 + 348 = 354, 6 + 208 = 214), so that the 4-pixel pen, which
    // reaches 2 pixels beyond the path, is not cut at the pixmap's edge.
    p.drawRoundedRect(QRectF(6, 6, 348, 208), 24, 24);
    const QIcon tool = icone_tema(QStringLiteral("applications-system"), QStyle::SP_ComputerIcon);
    // 148 is (360 - 64) / 2, which centres the 64-pixel icon across the emblem.
    p.drawPixmap(QRect(148, 24, 64, 64), tool.pixmap(64, 64));
    QFont f = p.font();
    f.setPointSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    // The two texts use full-width bands that touch without overlapping: y 96 to 152 for this one
    // and 152 to 192 for the line below. A font size that outgrows its band would run into the
    // other.
    p.drawText(QRectF(0, 96, 360, 56), Qt::AlignCenter, QStringLiteral("Mirvanta"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(0, 152, 360, 40), Qt::AlignCenter, QStringLiteral("Gestão de assistência técnica"));
    return pix;
}

} // namespace

FrmPrincipal::FrmPrincipal() : Form(QStringLiteral("FrmPrincipal"))
{
    // The reports read the program's connection and report their failures as its other boxes do.
    cr.connection = &conexao;
    cr.messageTitle = QString::fromUtf8(TituloAplicacao);
}

// The window has to be a QMainWindow: build() casts to that type with static_cast, which checks
// nothing at run time, and then uses its menu bar, toolbar area and status bar.
QWidget *FrmPrincipal::createWindow(QWidget *parent)
{
    return new QMainWindow(parent);
}

QMenu *FrmPrincipal::submenu(QMenu *menu, const QString &name, const QString &caption)
{
    QMenu *m = menu->addMenu(caption);
    m->setObjectName(name);
    // The menu and the action that opens it are separate objects, so both get the name and a
    // search for either type finds it.
    m->menuAction()->setObjectName(name);
    return m;
}

// The object name is the key by which liga() later finds the action, so it must differ from that
// of every other action in the window, submenus included. Captions cannot serve for this:
// "Localizar" alone appears in several submenus.
QAction *FrmPrincipal::item(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

void FrmPrincipal::separator(QMenu *menu, const QString &name)
{
    menu->addSeparator()->setObjectName(name);
}

void FrmPrincipal::buildMenus(QMainWindow *w)
{
    QMenuBar *bar = w->menuBar();
    // Names the menu and its action as submenu() does, for a menu that hangs from the bar.
    auto top = [&](const QString &name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };

    QMenu *cadastros = top(QStringLiteral("menuCadastros"), QStringLiteral("Cadastros"));
    item(cadastros, QStringLiteral("menuCadEstabelecimento"), QStringLiteral("Estabelecimento"));
    QMenu *clientes = submenu(cadastros, QStringLiteral("menuClientes"), QStringLiteral("Clientes"));
    item(clientes, QStringLiteral("menuCadastrarCliente"), QStringLiteral("Cadastrar"));
    separator(clientes, QStringLiteral("Separador1"));
    item(clientes, QStringLiteral("menuLocalizarCliente"), QStringLiteral("Localizar"));
    QMenu *cidades = submenu(cadastros, QStringLiteral("menuCidades"), QStringLiteral("Cidades"));
    item(cidades, QStringLiteral("menuCadastrarCidade"), QStringLiteral("Cadastrar"));
    separator(cidades, QStringLiteral("Separador2"));
    item(cidades, QStringLiteral("menuLocalizarCidade"), QStringLiteral("Localizar"));
    QMenu *tecnicos = submenu(cadastros, QStringLiteral("menuTecnicos"), QStringLiteral("Técnicos"));
    item(tecnicos, QStringLiteral("menuCadastrarTecnico"), QStringLiteral("Cadastrar"));
    separator(tecnicos, QStringLiteral("Separadora001"));
    item(tecnicos, QStringLiteral("menuLocalizarTecnico"), QStringLiteral("Localizar"));
    QMenu *equipamentos = submenu(cadastros, QStringLiteral("menuEquipamento"), QStringLiteral("Equipamentos"));
    item(equipamentos, QStringLiteral("menuIncluir"), QStringLiteral("Incluir"));
    separator(equipamentos, QStringLiteral("Separador3"));
    item(equipamentos, QStringLiteral("menuLocalizarEquipamento"), QStringLiteral("Localizar"));
    QMenu *condicoes = submenu(cadastros, QStringLiteral("menuCondicaoPagto"), QStringLiteral("Condições de pagamento"));
    item(condicoes, QStringLiteral("menuCadCondicaoPagto"), QStringLiteral("Incluir"));
    separator(condicoes, QStringLiteral("Separador7"));
    item(condicoes, QStringLiteral("menuLocalizarCondicaoPagto"), QStringLiteral("Localizar"));

    QMenu *movimentos = top(QStringLiteral("menuMovimentos"), QStringLiteral("Movimentos"));
    QMenu *entrada = submenu(movimentos, QStringLiteral("menuEntradaEquipamento"),
                             QStringLiteral("Entrada de equipamentos p/ orçamento"));
    item(entrada, QStringLiteral("menuIncluirEntrada"), QStringLiteral("Incluir"));
    separator(entrada, QStringLiteral("Separador4"));
    item(entrada, QStringLiteral("menuLocalizarEntrada"), QStringLiteral("Localizar"));
    QMenu *orcamentos = submenu(movimentos, QStringLiteral("menuOrcamentos"), QStringLiteral("Orçamentos"));
    item(orcamentos, QStringLiteral("menuIncluirOrcamento"), QStringLiteral("Incluir"));
    separator(orcamentos, QStringLiteral("Separador5"));
    item(orcamentos, QStringLiteral("menuLocalizarOrcamento"), QStringLiteral("Localizar"));
    QMenu *ordens = submenu(movimentos, QStringLiteral("menuOrdenServico"), QStringLiteral("Ordens de serviço"));
    item(ordens, QStringLiteral("menuIncluirOrdem"), QStringLiteral("Incluir"));
    separator(ordens, QStringLiteral("Separador6"));
    item(ordens, QStringLiteral("menuLocalizarOrdem"), QStringLiteral("Localizar"));

    QMenu *financeiros = top(QStringLiteral("menuFinanceiros"), QStringLiteral("Financeiros"));
    item(financeiros, QStringLiteral("menuContasReceber"), QStringLiteral("Contas a receber"));
    item(financeiros, QStringLiteral("menuContasRecebidas"), QStringLiteral("Contas recebidas"));

    QMenu *consultas = top(QStringLiteral("menuConsultas"), QStringLiteral("Consultas"));
    item(consultas, QStringLiteral("menuServicoEquipamento"), QStringLiteral("Levantamento de serviços por equipamento"));

    QMenu *relatorios = top(QStringLiteral("menuRelatórios"), QStringLiteral("Relatórios"));
    item(relatorios, QStringLiteral("menuRelContasReceber"), QStringLiteral("Contas a receber"));
    item(relatorios, QStringLiteral("menuRelContasRecebidas"), QStringLiteral("Contas recebidas"));
    separator(relatorios, QStringLiteral("SeparadorRel1"));
    item(relatorios, QStringLiteral("RelExtratoServicoTecnico"), QStringLiteral("Extrato de serviços por técnicos"));
    separator(relatorios, QStringLiteral("SeparadorRel2"));
    item(relatorios, QStringLiteral("RelDemonstrativoFaturamento"), QStringLiteral("Demonstrativo de faturamento"));
    item(relatorios, QStringLiteral("RelServicoCliente"), QStringLiteral("Relação de serviços por cliente"));
}

// Connects an action that already exists, searching the whole window tree for its exact name. A
// name that buildMenus() did not give stops a debug build at the assertion. With `this` as the
// context object, the connection ends when either the action or this form is destroyed, so a
// rebuilt window needs ligaMenus() again.
void FrmPrincipal::liga(const QString &name, std::function<void()> action)
{
    QAction *a = window()->findChild<QAction *>(name);
    Q_ASSERT(a);
    connect(a, &QAction::triggered, this, std::move(action));
}

namespace {

// Used for the searches, the receivables windows and the establishment. Items captioned
// "Cadastrar" or "Incluir" go through abre_novo instead, so a new menu entry has to choose between
// the two.
template<class T>
void abre()
{
    forms::instance<T>().showModal();
}

} // namespace

// What each menu item opens or prints.
void FrmPrincipal::ligaMenus()
{
    liga(QStringLiteral("menuCadEstabelecimento"), abre<FrmCadEstabelecimento>);
    liga(QStringLiteral("menuCadastrarCliente"), abre_novo<FrmCadCliente>);
    liga(QStringLiteral("menuLocalizarCliente"), [] {
        // One reference serves for both the flag and the showing. The flag is set first because
        // showModal() returns only when the window is done, too late to affect that showing.
        FrmConsultaClientes &f = forms::instance<FrmConsultaClientes>();
        f.bChamadaDoCadastro = true;
        f.showModal();
    });
    liga(QStringLiteral("menuCadastrarCidade"), abre_novo<FrmCadCidades>);
    liga(QStringLiteral("menuLocalizarCidade"), abre<FrmConsultaCidades>);
    liga(QStringLiteral("menuCadCondicaoPagto"), abre_novo<FrmCadCondicaoPagto>);
    liga(QStringLiteral("menuLocalizarCondicaoPagto"), abre<FrmConsultaCondicaoPagto>);
    liga(QStringLiteral("menuCadastrarTecnico"), abre_novo<FrmCadTecnico>);
    liga(QStringLiteral("menuLocalizarTecnico"), abre<FrmConsultaTecnico>);
    liga(QStringLiteral("menuIncluir"), abre_novo<FrmCadEquipamentos>);
    liga(QStringLiteral("menuLocalizarEquipamento"), abre<FrmConsultaEquipamentos>);
    liga(QStringLiteral("menuRelContasReceber"), relatorio_contas_receber);
    liga(QStringLiteral("menuRelContasRecebidas"), relatorio_contas_recebidas);
    liga(QStringLiteral("RelExtratoServicoTecnico"), relatorio_extrato_servico_tecnico);
    liga(QStringLiteral("RelDemonstrativoFaturamento"), relatorio_demonstrativo_faturamento);
    liga(QStringLiteral("RelServicoCliente"), relatorio_servico_cliente);
    liga(QStringLiteral("menuContasReceber"), abre<FrmContasReceber>);
    liga(QStringLiteral("menuContasRecebidas"), abre<FrmContasRecebidas>);
    liga(QStringLiteral("menuIncluirOrdem"), abre_novo<FrmOrdem>);
    liga(QStringLiteral("menuIncluirOrcamento"), abre_novo<FrmOrcamento>);
    liga(QStringLiteral("menuLocalizarOrcamento"), abre<FrmLocalizaOrcamento>);
    liga(QStringLiteral("menuIncluirEntrada"), abre_novo<FrmEntradaEquipamento>);
    liga(QStringLiteral("menuLocalizarEntrada"), abre<FrmConsultaEntradasEquipamento>);
    liga(QStringLiteral("menuLocalizarOrdem"), abre<FrmConsultaOrdem>);
    liga(QStringLiteral("menuServicoEquipamento"), abre<FrmConsultaServicoMaquina>);
}

void FrmPrincipal::buildToolbar(QMainWindow *w)
{
    QToolBar *bar = w->addToolBar(QStringLiteral("Toolbar1"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    // Keeps a right click on the bar from reaching the main window's own context menu, through
    // which the user could hide the toolbar.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    struct Button { QString tooltip; QString icon; QStyle::StandardPixmap fallback; };
    // An entry with no tooltip becomes a separator but still takes a position, so the order here
    // fixes the case numbers in Toolbar1_ButtonClick(). "Ordens de serviço" is at i = 7 and
    // arrives there as 8. Inserting, removing or moving an entry means renumbering the cases after
    // it.
    const QList<Button> buttons = {
        {QStringLiteral("Cadastro do estabelecimento"), QStringLiteral("go-home"), QStyle::SP_DirHomeIcon},
        {},
        {QStringLiteral("Cadastro de clientes"), QStringLiteral("system-users"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("Cadastro de equipamentos"), QStringLiteral("computer"), QStyle::SP_ComputerIcon},
        {},
        {QStringLiteral("Entrada de equipamentos"), QStringLiteral("document-open"), QStyle::SP_DialogOpenButton},
        {QStringLiteral("Orçamentos"), QStringLiteral("accessories-calculator"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("Ordens de serviço"), QStringLiteral("document-properties"), QStyle::SP_FileIcon},
        {},
        {QStringLiteral("Sair"), QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton},
    };
    for (int i = 0; i < buttons.size(); ++i) {
        const int index = i + 1;
        const Button &b = buttons[i];
        QAction *a = nullptr;
        if (b.tooltip.isEmpty()) {
            a = bar->addSeparator();
        } else {
            a = bar->addAction(icone_tema(b.icon, b.fallback), b.tooltip);
            a->setToolTip(b.tooltip);
            // The index is captured by value, as the click comes long after the loop has ended.
            connect(a, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
        }
        // Separators are named too, so the numbers in the names match the positions:
        // Toolbar1_Button2 is the first separator and Toolbar1_Button3 the clients button.
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(index));
    }
}

void FrmPrincipal::buildStatusBar(QMainWindow *w)
{
    QStatusBar *bar = w->statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    struct Panel { QString name; int twips; };
    // Widths are in twips, 1440 to the inch: Panel2 to Panel6 are one inch each and Panel1 about
    // 3.4 inches (4840 / 1440). They become minimum widths, so a longer text can still widen its
    // panel.
    const QList<Panel> panels = {{QStringLiteral("Panel1"), 4840}, {QStringLiteral("Panel2"), 1440},
                                 {QStringLiteral("Panel3"), 1440}, {QStringLiteral("Panel4"), 1440},
                                 {QStringLiteral("Panel5"), 1440}, {QStringLiteral("Panel6"), 1440}};
    for (const Panel &p : panels) {
        auto *label = new QLabel(bar);
        label->setObjectName(p.name);
        label->setMinimumWidth(twips(p.twips));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(p.name == QLatin1String("Panel1") ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        // Each panel keeps its own width, from the left edge on; the rest of the bar stays empty.
        bar->addWidget(label, 0);
        // The map only points at the labels, which the status bar owns. refreshStatus() finds them
        // by these names.
        m_panels.insert(p.name, label);
    }
    m_panels[QStringLiteral("Panel1")]->setText(QStringLiteral("Mirvanta"));
    m_panels[QStringLiteral("Panel1")]->setToolTip(QStringLiteral("Mirvanta"));
    m_panels[QStringLiteral("Panel4")]->setText(QStringLiteral("CAPS"));
    m_panels[QStringLiteral("Panel5")]->setText(QStringLiteral("NUM"));
    m_panels[QStringLiteral("Panel6")]->setText(QStringLiteral("SCRL"));
    // The timer is a child of the window, so it stops and is deleted with it. At two ticks a
    // second, a new minute or a pressed lock key shows after about half a second at most.
    auto *timer = new QTimer(w);
    timer->setInterval(500);
    connect(timer, &QTimer::timeout, this, &FrmPrincipal::refreshStatus);
    timer->start();
    // The first tick comes only after a full interval, so an update is tried at once; it does
    // nothing if the window does not count as loaded yet.
    refreshStatus();
}

void FrmPrincipal::refreshStatus()
{
    // A tick may arrive while the window is not loaded, when the panels must not be touched. The
    // names used below must be those given in buildStatusBar(), because operator[] on a missing
    // name yields a null label.
    if (!isLoaded())
        return;
    // The clock is read once for both panels. Two readings around midnight could pair the old date
    // with the new day's time.
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[QStringLiteral("Panel2")]->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
    m_panels[QStringLiteral("Panel3")]->setText(now.toString(QStringLiteral("HH:mm")));
    // A lock key that is off shows its text greyed, as it is shown when on in black.
    const LockKeys keys = lockKeys();
    m_panels[QStringLiteral("Panel4")]->setEnabled(keys.caps);
    m_panels[QStringLiteral("Panel5")]->setEnabled(keys.num);
    m_panels[QStringLiteral("Panel6")]->setEnabled(keys.scroll);
}

void FrmPrincipal::build(QWidget *window)
{
    auto *w = static_cast<QMainWindow *>(window);
    // Drops the label pointers of an earlier window, which would dangle if build() ran again for a
    // new one.
    m_panels.clear();
    w->setWindowTitle(CaptionAsDesigned);
    w->setWindowIcon(icone_tema(QStringLiteral("applications-system"), QStyle::SP_ComputerIcon));
    w->resize(1024, 700);
    // The shop's main screen fills the screen.
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    // Starts from the window's own palette and changes just the background role, so the text and
    // control colours stay as they are.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    auto *central = new QWidget(w);
    central->setObjectName(QStringLiteral("centralWidget"));
    // Without this a plain child widget does not paint its background, and the white set in its
    // palette would not show.
    central->setAutoFillBackground(true);
    central->setPalette(pal);
    w->setCentralWidget(central);
    auto *picture = new QLabel(central);
    picture->setObjectName(QStringLiteral("frame1"));
    picture->setPixmap(emblem());
    // The label is in no layout, so nothing else gives it a size. formResize() needs its real
    // width and height to centre it.
    picture->resize(picture->sizeHint());
    m_frame1 = picture;
    buildMenus(w);
    buildToolbar(w);
    buildStatusBar(w);
    ligaMenus();
}

// Fills rodape and nome_empresa from the row the join opens on. The join is empty when there is no
// establishment, and also when its ncidade matches no city; both cases throw DbError before either
// variable is changed, so the caller must expect the exception.
void FrmPrincipal::leEstabelecimento()
{
    data::Recordset r;
    r.open(data::SqlStatement("select * from estabelecimento,cidade where ncidade = cidade.ncodigo"), conexao);
    if (r.eof())
        throw data::DbError(0, QStringLiteral("O cadastro do estabelecimento (código 1) e sua cidade "
                                              "não foram encontrados no banco de dados."));
    // Gives "name - address - city-Fone: phone - e-mail". An empty field leaves its separators in
    // place, so with no e-mail the text ends in " - ".
    rodape = r.field(u"cfantasia").toString() + QStringLiteral(" - ") + r.field(u"cendereco").toString()
             + QStringLiteral(" - ") + r.field(u"cnome").toString() + QStringLiteral("-Fone: ")
             + r.field(u"cfone").toString() + QStringLiteral(" - ") + r.field(u"cemail").toString();
    nome_empresa = r.field(u"cfantasia").toString();
}

void FrmPrincipal::formLoad()
{
    // Main() attaches while this window is built, and the window gets ready to
    // show while that goes on; Main() then reads the shop's record while the
    // window paints, and gives it its caption.
    prepareToShow();
    if (aguarda_conexao())
        return;
    // The order matters: the caption is taken from nome_empresa, which this call fills. If it
    // throws, the caption stays as build() set it.
    leEstabelecimento();
    mostraEstabelecimento();
}

void FrmPrincipal::mostraEstabelecimento()
{
    // Built from the fixed caption rather than added to the current title, so a second call does
    // not repeat the establishment's name.
    window()->setWindowTitle(CaptionAsDesigned + QStringLiteral(" - ") + nome_empresa);
}

void FrmPrincipal::formResize()
{
    // A resize can arrive before build() has made the picture or while the window is not loaded;
    // there is nothing to place then.
    if (!m_frame1 || !isLoaded())
        return;
    const QSize outer = window()->frameGeometry().size();
    // Half the frame less half the picture: a frame of 1024 x 700 with the 360 x 220 emblem gives
    // x = 512 - 180 = 332 and y = 350 - 110 = 240. A frame narrower than the picture gives a
    // negative x, which cuts it on both sides.
    m_frame1->move(outer.width() / 2 - m_frame1->width() / 2, outer.height() / 2 - m_frame1->height() / 2);
}

// The index is the position counted from 1 in buildToolbar(), separators included, which is why 2,
// 5 and 9 have no case. Each window is opened the same way as from its menu item in ligaMenus(),
// so a change to one usually belongs in the other too.
void FrmPrincipal::Toolbar1_ButtonClick(int index)
{
    switch (index) {
    case 1:
        abre<FrmCadEstabelecimento>();
        break;
    case 3:
        abre_novo<FrmCadCliente>();
        break;
    case 4:
        abre_novo<FrmCadEquipamentos>();
        break;
    case 6:
        abre_novo<FrmEntradaEquipamento>();
        break;
    case 7:
        abre_novo<FrmOrcamento>();
        break;
    case 8:
        abre_novo<FrmOrdem>();
        break;
    case 10:
        // The menus have no exit item, so within this class the toolbar button is the one control
        // that ends the program.
        encerra_programa();
        break;
    default:
        // The other buttons open windows that later builds bring; separators do nothing.
        break;
    }
}
