#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;

namespace report {

class ReportDocument;

// The window in which a report is shown: it pages through the report, zooms,
// prints through the desktop's print dialog and saves the report as PDF.
// Its objectName is "ModuloRelatorios"; the actions that print and save
// carry the texts "Imprimir" and "Exportar PDF".
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    PreviewWindow(const ReportDocument &document, const QString &title, const QString &messageTitle,
                  QWidget *parent = nullptr);

    int currentPage() const { return m_page; } // from 0
    void showPage(int index);
    // Zoom as a factor of the page's real size (1 = 100 %).
    double zoom() const;
    void setZoom(double factor);

    void printReport();
    void exportPdf();
    void zoomIn();
    void zoomOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *addAction(const QString &name, const QString &text, const QString &icon, int fallback,
                       void (PreviewWindow::*slot)());
    void render();
    void zoomChosen(int index);
    void step(int delta);
    void firstPage() { showPage(0); }
    void previousPage() { step(-1); }
    void nextPage() { step(1); }
    void lastPage();
    double fittedZoom() const;

    const ReportDocument &m_doc;
    QString m_messageTitle;
    int m_page = 0;
    int m_rendered = -1; // the page the view shows
    double m_zoom = 1.0;
    int m_fit = 0; // 0 fixed zoom, 1 page width, 2 whole page
    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
};

} // namespace report
