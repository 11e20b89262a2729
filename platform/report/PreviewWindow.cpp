/*
 * Shows a report one page at a time in a modal window, with tools to turn pages, zoom, print and
 * save as PDF. Page changes go through showPage and zoom changes through setZoom or zoomChosen;
 * all of them end in render, which paints the page into an image for the label in the scroll area.
 * Three fields decide what is seen: m_page, counted from 0, m_fit, and m_zoom, which counts only
 * while m_fit is 0. Printing and exporting use the document directly, so the zoom does not affect
 * them, and a ReportError from either is shown as a message box.
 */
#include "PreviewWindow.h"

#include "ReportDocument.h"
#include "ReportError.h"
#include "forms/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {

// In percent and in rising order, which zoomIn and zoomOut rely on to find the nearest step.
const QList<int> ZoomSteps = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// Where the last PDF was saved in this run: the next one is offered there.
QString &lastFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

PreviewWindow::PreviewWindow(const ReportDocument &document, const QString &title, const QString &messageTitle,
                             QWidget *parent)
    : QDialog(parent), m_doc(document), m_messageTitle(messageTitle)
{
    setObjectName(QStringLiteral("ModuloRelatorios"));
    setWindowTitle(title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("BarraRelatorio"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);

    QAction *print = addAction(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), QStringLiteral("document-print"),
                               QStyle::SP_FileDialogDetailedView, &PreviewWindow::printReport);
    print->setShortcut(QKeySequence::Print);
    bar->addAction(print);
    bar->addAction(addAction(QStringLiteral("ExportarPdf"), QStringLiteral("Exportar PDF"),
                             QStringLiteral("document-save-as"), QStyle::SP_DialogSaveButton, &PreviewWindow::exportPdf));
    bar->addSeparator();
    m_first = addAction(QStringLiteral("PrimeiraPagina"), QStringLiteral("Primeira página"), QStringLiteral("go-first"),
                        QStyle::SP_MediaSkipBackward, &PreviewWindow::firstPage);
    m_previous = addAction(QStringLiteral("PaginaAnterior"), QStringLiteral("Página anterior"),
                           QStringLiteral("go-previous"), QStyle::SP_ArrowLeft, &PreviewWindow::previousPage);
    m_next = addAction(QStringLiteral("ProximaPagina"), QStringLiteral("Próxima página"), QStringLiteral("go-next"),
                       QStyle::SP_ArrowRight, &PreviewWindow::nextPage);
    m_last = addAction(QStringLiteral("UltimaPagina"), QStringLiteral("Última página"), QStringLiteral("go-last"),
                       QStyle::SP_MediaSkipForward, &PreviewWindow::lastPage);
    bar->addAction(m_first);
    bar->addAction(m_previous);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("Pagina"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    bar->addAction(m_next);
    bar->addAction(m_last);
    // The bar sets text beside icons for its buttons, and these four depart from it. A button
    // exists only once its action is on the bar, so this has to follow the addAction calls.
    for (QAction *a : {m_first, m_previous, m_next, m_last})
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addSeparator();
    QAction *out = addAction(QStringLiteral("Reduzir"), QStringLiteral("Reduzir"), QStringLiteral("zoom-out"), -1,
                             &PreviewWindow::zoomOut);
    out->setShortcut(QKeySequence::ZoomOut);
    QAction *in = addAction(QStringLiteral("Ampliar"), QStringLiteral("Ampliar"), QStringLiteral("zoom-in"), -1,
                            &PreviewWindow::zoomIn);
    in->setShortcut(QKeySequence::ZoomIn);
    bar->addAction(out);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("Zoom"));
    // Each item carries its factor as data, 0.75 for "75%". The two fitted choices carry negative
    // values instead, which zoomChosen tells apart.
    for (int z : ZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    m_zoomBox->addItem(QStringLiteral("Largura da página"), -1.0);
    m_zoomBox->addItem(QStringLiteral("Página inteira"), -2.0);
    // Keeps the keyboard focus off the box, so that paging keys cannot change the zoom.
    m_zoomBox->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_zoomBox);
    bar->addAction(in);
    // Without the desktop's zoom icons the two buttons read "−" and "+".
    out->setIconText(QStringLiteral("−"));
    in->setIconText(QStringLiteral("+"));
    for (QAction *a : {out, in})
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            button->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    bar->addSeparator();
    bar->addAction(addAction(QStringLiteral("Fechar"), QStringLiteral("Fechar"), QStringLiteral("window-close"),
                             QStyle::SP_DialogCloseButton, &PreviewWindow::reject));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("Paginas"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("PaginaAtual"));
    // These margins are the 24 pixels that fittedZoom takes off the viewport, 12 on each side;
    // change both together.
    m_view->setContentsMargins(12, 12, 12, 12);
    m_view->setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the label, which was made without a parent.
    m_scroll->setWidget(m_view);
    // The label keeps the size render gives it, and scroll bars appear when that is larger than
    // the viewport.
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_scroll, 1);

    // The activated signal comes only from the user's choice, so setting the index in code does
    // not call zoomChosen again.
    connect(m_zoomBox, &QComboBox::activated, this, &PreviewWindow::zoomChosen);
    m_scroll->viewport()->installEventFilter(this);

    // The page's width at 100 %, as much height as the screen gives.
    const double pageWidth = m_doc.pageSize().width() / 25.4 * logicalDpiX();
    // A page 210 mm wide at 96 dots per inch is 793 pixels, which makes the window 873 wide,
    // unless the screen's free area less 40 by 60 pixels is smaller.
    QSize size(int(pageWidth) + 80, 900);
    if (QScreen *s = screen()) {
        const QRect room = s->availableGeometry();
        size = size.boundedTo(room.size() - QSize(40, 60));
    }
    resize(size);
    // The page opens as wide as the window.
    m_fit = 1;
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(-1.0));
    // Comes last because it uses the label, the four page actions and the scroll area made above.
    showPage(0);
}

// Makes an action owned by this window and connects it to one of its slots. The fallback is a
// QStyle::StandardPixmap for desktops whose theme lacks the icon; a negative one means no
// fallback, and the icon may then be null.
QAction *PreviewWindow::addAction(const QString &name, const QString &text, const QString &icon, int fallback,
                                  void (PreviewWindow::*slot)())
{
    const QIcon standard = fallback >= 0 ? style()->standardIcon(QStyle::StandardPixmap(fallback)) : QIcon();
    auto *a = new QAction(QIcon::fromTheme(icon, standard), text, this);
    a->setObjectName(name);
    a->setToolTip(text);
    connect(a, &QAction::triggered, this, slot);
    // Qualified because this class's own addAction hides the inherited one. Adding the action to
    // the window lets its shortcut work there and not just through the tool bar.
    QWidget::addAction(a);
    return a;
}

void PreviewWindow::showPage(int index)
{
    // Any index is accepted and brought into range, so callers need not check the ends. The inner
    // qMax keeps the upper bound from becoming -1 when there are no pages.
    m_page = qBound(0, index, qMax(0, m_doc.pageCount() - 1));
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(m_doc.pageCount()));
    // On the last of three pages m_page is 2: the backward actions are on, and 2 + 1 < 3 fails, so
    // the forward ones are off.
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < m_doc.pageCount());
    m_last->setEnabled(m_page + 1 < m_doc.pageCount());
    render();
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewWindow::step(int delta) { showPage(m_page + delta); }
void PreviewWindow::lastPage() { showPage(m_doc.pageCount() - 1); }

// The zoom at which the page fills the viewport, 1.0 being its real size. For a page 210 mm wide
// at 96 dots per inch, a viewport of 818 pixels leaves 794 against 793.7, so about 1.0.
double PreviewWindow::fittedZoom() const
{
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    const double dotsPerMm = logicalDpiX() / 25.4;
    const double byWidth = room.width() / (m_doc.pageSize().width() * dotsPerMm);
    const double byHeight = room.height() / (m_doc.pageSize().height() * dotsPerMm);
    // With m_fit at 1 only the width counts and the height may scroll; otherwise the smaller
    // factor is taken, so that the whole page fits.
    return qBound(0.1, m_fit == 1 ? byWidth : qMin(byWidth, byHeight), 8.0);
}

// A fitted zoom is worked out anew at each call, so it follows the window without being stored.
double PreviewWindow::zoom() const { return m_fit ? fittedZoom() : m_zoom; }

void PreviewWindow::setZoom(double factor)
{
    // Ends any fitting first; otherwise render would go on using the fitted zoom.
    m_fit = 0;
    m_zoom = qBound(0.1, factor, 8.0);
    // An exact match works for the fixed steps because zoomIn and zoomOut compute z / 100.0 just
    // as the items' data was computed.
    const int index = m_zoomBox->findData(m_zoom);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    else
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    render();
}

void PreviewWindow::zoomChosen(int index)
{
    const double value = m_zoomBox->itemData(index).toDouble();
    if (value > 0) {
        setZoom(value);
        return;
    }
    // The two fitted choices are -1 and -2, so -1.5 parts them safely in floating point.
    m_fit = value < -1.5 ? 2 : 1;
    render();
}

void PreviewWindow::zoomIn()
{
    // Starts from the zoom in effect, fitted or not: from a fitted 1.07 the next step is 1.25. The
    // small tolerance keeps the present step from counting as a larger one, and past the last step
    // nothing happens.
    const double now = zoom();
    for (int z : ZoomSteps)
        if (z / 100.0 > now + 0.001) {
            setZoom(z / 100.0);
            return;
        }
}

void PreviewWindow::zoomOut()
{
    const double now = zoom();
    // Goes from the largest step down, so the first one below the present zoom is the nearest:
    // 1.25 leads to 1.0.
    for (int i = int(ZoomSteps.size()) - 1; i >= 0; --i)
        if (ZoomSteps[i] / 100.0 < now - 0.001) {
            setZoom(ZoomSteps[i] / 100.0);
            return;
        }
}

void PreviewWindow::render()
{
    // On a scaled screen the image gets more real pixels while painting still counts in logical
    // ones: at a ratio of 2, a page of 794 pixels is painted on 1588.
    const qreal ratio = devicePixelRatioF();
    const double dotsPerMm = logicalDpiX() / 25.4 * zoom();
    const QSize size(qRound(m_doc.pageSize().width() * dotsPerMm), qRound(m_doc.pageSize().height() * dotsPerMm));
    // Leaves the picture alone when page and size are the same, which spares repainting on resizes
    // that do not change a fitted page.
    if (m_rendered == m_page && m_view->pixmap().deviceIndependentSize().toSize() == size)
        return;
    m_rendered = m_page;
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so the paper has to be filled in before the page is
    // painted.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_doc.paintPage(painter, m_page, dotsPerMm);
    }
    m_view->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize the label, so it must take up the new pixmap's size itself.
    m_view->adjustSize();
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A page fitted to the window follows the room it has.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_fit)
        render();
    // The event is passed on, as the viewport still needs its own resize.
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: nextPage(); return;
    case Qt::Key_PageUp: previousPage(); return;
    case Qt::Key_Home:
        // Without Ctrl, Home and End are left to the dialog.
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    default: break;
    }
    // QDialog closes the window on Esc, so unused keys must reach it.
    QDialog::keyPressEvent(event);
}

void PreviewWindow::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is made, so that it opens with the report's paper and orientation.
    printer.setPageLayout(m_doc.pageLayout());
    printer.setDocName(m_doc.title());
    // Puts the origin at the corner of the paper and not of the printable area.
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, m_doc.pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage
                      | QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer counts pages from 1 and m_page from 0, so the third page, m_page 2, becomes the
    // range 3 to 3.
    if (printer.printRange() == QPrinter::CurrentPage)
        printer.setFromTo(m_page + 1, m_page + 1);
    try {
        m_doc.print(printer);
    } catch (const ReportError &e) {
        forms::msg::box(e.text(), forms::msg::Buttons::Ok, forms::msg::Icon::Information, m_messageTitle);
    }
}

void PreviewWindow::exportPdf()
{
    QFileDialog dialog(this, QStringLiteral("Exportar PDF"));
    dialog.setObjectName(QStringLiteral("ArquivoPdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below, through the program's message boxes
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Documentos PDF (*.pdf)"));
    // Added to a name typed without a suffix, so the test for an existing file sees the name that
    // will be written.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(lastFolder());
    QString suggested = m_doc.title();
    // A slash would be taken for a folder: "Vendas 01/2013" is offered as "Vendas 01-2013.pdf".
    suggested.replace(u'/', u'-');
    dialog.selectFile(suggested + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (QFileInfo(path).isDir())
        return;
    // Anything but Yes, closing the box included, leaves the existing file as it is.
    if (QFileInfo::exists(path)
        && forms::msg::box(QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(path),
                           forms::msg::Buttons::YesNo, forms::msg::Icon::None, m_messageTitle)
               != forms::msg::Answer::Yes)
        return;
    try {
        // Override cursors stack up, so this one is taken off both on success and on a
        // ReportError, there before the message appears.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_doc.writePdf(path);
        QApplication::restoreOverrideCursor();
        // Remembered only after the file was written, so a failed export does not change the
        // folder offered next.
        lastFolder() = QFileInfo(path).absolutePath();
    } catch (const ReportError &e) {
        QApplication::restoreOverrideCursor();
        forms::msg::box(e.text(), forms::msg::Buttons::Ok, forms::msg::Icon::Information, m_messageTitle);
    }
}

} // namespace report
