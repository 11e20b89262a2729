// A report of 10 000 instalments rendered to PDF through the report control
// (report file, selection, rows through the data layer, layout, pages), next
// to the bare cost of the same work: the same rows fetched with the raw
// Firebird object API and the same texts drawn in the same places with a
// bare QPainter on a QPdfWriter.

#include "RawFetch.h"
#include "TestSupport.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "report/Formula.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstring>

namespace {

// Fills a database with instalments, sets up the report control and times two ways of producing
// the same PDF. One is the control's exportPdf, driven by the report definition and the selection
// formula; the other is buscaLinhas feeding desenha, which repeats that layout by hand. Each runs
// once untimed, and the row and page counts must match before any timing starts. The definition,
// the bare statement and the coordinates in desenha have to change together, or the ratio printed
// at the end compares different work.
constexpr int Clientes = 200;
constexpr int Ordens = 2000;
// Also the divisor in the parcel label: the third instalment of an order reads "3/5".
constexpr int ParcelasPorOrdem = 5;
constexpr int Rodadas = 5;

// The report: a heading, one line per instalment, totals, the footer.
const char *const Relatorio = R"(source view_contas_a_receber
order vencimento codigo_conta
formula Nome_empresa Periodo Rodape
compute saldo = valor_parcela - valor_pago
[pageheader height=20]
formula 0 0 190 7 Nome_empresa size=13 bold
formula 0 7 190 5 Periodo
box 0 13 190 6 fill=#dddddd
text 1 13 22 6 "Vencimento" bold
text 24 13 16 6 "Ordem" bold
text 41 13 84 6 "Cliente" bold
text 126 13 14 6 "Parcela" bold
text 141 13 24 6 "Valor" bold right
text 166 13 23 6 "Saldo" bold right
[detail height=5]
field 1 0 22 5 vencimento format=date
field 24 0 16 5 codigo_ordem
field 41 0 84 5 nome_cliente
field 126 0 14 5 parcela
field 141 0 24 5 valor_parcela format=money right
field 166 0 23 5 saldo format=money right
[reportfooter height=8]
text 100 1 40 6 "Total:" bold
sum 141 1 24 6 valor_parcela format=money right bold
sum 166 1 23 6 saldo format=money right bold
[pagefooter height=6]
formula 0 0 150 5 Rodape size=7
text 150 0 40 5 "Página {page} de {pages}" size=7 right
)";

// The same date range stands in the Bare statement and in the two period headings, so a change
// here has to be made there too.
const char *const Selecao = "{view_contas_a_receber.vencimento}>=date('2013-01-01') and "
                            "{view_contas_a_receber.vencimento}<=date('2014-12-31')";

// The statement the report runs, with its two dates written in.
const char *const Bare = "select \"VENCIMENTO\", \"CODIGO_ORDEM\", \"NOME_CLIENTE\", \"PARCELA\", "
                         "\"VALOR_PARCELA\", \"VALOR_PAGO\", \"CODIGO_CONTA\" from \"VIEW_CONTAS_A_RECEBER\" "
                         "where \"VENCIMENTO\" >= '2013-01-01' and \"VENCIMENTO\" <= '2014-12-31' "
                         "order by \"VENCIMENTO\", \"CODIGO_CONTA\"";

// Due dates must stay inside the report's range or the row check in main fails. The latest comes
// from o % 300 = 299 with p = 4: 299 + 120 = 419 days after 2013-01-01, which is 2014-02-24.
void insereParcelas()
{
    // One explicit transaction spans the thousands of inserts; without it each statement run on
    // the connection would start and commit its own.
    data::Transaction t(conexao);
    const int cidade = testing::insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    QList<int> clientes;
    for (int i = 0; i < Clientes; ++i)
        clientes << int(conexao
                            .executeReturning(data::SqlStatement(
                                "insert into cliente (cfantasia, ncidade) values (?, ?) returning ncodigo",
                                {QStringLiteral("Cliente %1 Comércio de Equipamentos").arg(i + 1), cidade}))
                            .toInt());
    // Orders go round the clients in turn, so 2000 orders over 200 clients give each one ten.
    for (int o = 0; o < Ordens; ++o) {
        const int ordem = int(conexao
                                  .executeReturning(data::SqlStatement(
                                      "insert into ordem (ncliente, ddata, nvalor) values (?, ?, ?) returning ncodigo",
                                      {clientes[o % Clientes], QDate(2013, 1, 1).addDays(o % 300),
                                       data::Decimal::fromInt(500)}))
                                  .toInt());
        // Amounts differ for every instalment, because p stays below the step of 10 between
        // orders: order 3 gets units 1000030 to 1000034. Nothing is paid, so each balance equals
        // its amount.
        for (int p = 0; p < ParcelasPorOrdem; ++p)
            conexao.execute(data::SqlStatement(
                "insert into conta_receber (nordem, cparcela, nvalor_parcela, npago, dvencimento) "
                "values (?, ?, ?, 0, ?)",
                {ordem, QStringLiteral("%1/%2").arg(p + 1).arg(ParcelasPorOrdem),
                 data::Decimal::fromUnits(1000000 + o * 10 + p), QDate(2013, 1, 1).addDays(o % 300 + 30 * p)}));
    }
    t.commit();
}

// The rows as the bare work draws them.
struct Linha
{
    // buscaLinhas fills this struct by position, so the fields must keep the order of the first
    // six columns of Bare.
    QDate vencimento;
    qint64 ordem;
    QString cliente;
    QString parcela;
    data::Decimal valor;
    data::Decimal pago;
};

// The rows through the raw object API.
QList<Linha> buscaLinhas(RawFetch &raw)
{
    QList<Linha> rows;
    // The seventh column, CODIGO_CONTA, is fetched but not decoded: it only settles the order of
    // instalments due on the same day. The values are copied into each Linha because the next
    // fetch overwrites the row buffer.
    raw.walk(Bare, [&](const RawFetch::Row &r) {
        rows << Linha{r.date(0), r.whole(1), r.text(2), r.text(3), r.decimal(4), r.decimal(5)};
    });
    return rows;
}

// The same texts in the same places, drawn with a bare painter.
int desenha(const QList<Linha> &rows, const QString &path)
{
    // setPixelSize takes whole numbers, so a fine unit keeps the font sizes close: 13 pt is 4.586
    // mm, which becomes 459 here but would round to 5 in millimetres.
    constexpr double Unit = 100; // hundredths of a millimetre
    auto font = [](double pt, bool bold) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(qRound(pt * 25.4 / 72 * Unit));
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        return f;
    };
    const QFont normal = font(9, false), bold = font(9, true), title = font(13, true), small = font(7, false);
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    QPainter p(&writer);
    // Maps the drawing unit to device dots: at 1200 dpi, 1200 / 25.4 / 100 is about 0.47 dots per
    // unit. From here on, coordinates do not depend on the resolution.
    p.scale(writer.resolution() / 25.4 / Unit, writer.resolution() / 25.4 / Unit);
    // The page height less 10 mm margins at top and bottom, the 20 mm header and the 6 mm footer
    // leaves 251 mm, which holds 50 lines of 5 mm.
    const int perPage = int((297 - 20 - 20 - 6) / 5);
    // Rounds up: 10000 rows and the totals line give (10001 + 49) / 50 = 201 pages. The last page
    // then carries the totals and no rows.
    const int pages = int((rows.size() + 1 + perPage - 1) / perPage); // the totals take one line
    // x is counted from the left margin, as in the report definition, while y is counted from the
    // top edge of the paper. A definition's header y therefore gains 10 here: 13 becomes 23.
    auto text = [&](double x, double y, double w, double h, int align, const QString &t) {
        p.drawText(QRectF((10 + x) * Unit, y * Unit, w * Unit, h * Unit), align | Qt::AlignVCenter | Qt::TextSingleLine, t);
    };
    const int left = Qt::AlignLeft, right = Qt::AlignRight;
    data::Decimal total, saldo;
    for (int page = 0; page < pages; ++page) {
        // The painter starts on a first page already, so a break before page 0 would leave a blank
        // sheet.
        if (page > 0)
            writer.newPage();
        p.setFont(title);
        text(0, 10, 190, 7, left, nome_empresa);
        p.setFont(normal);
        text(0, 17, 190, 5, left, QStringLiteral("Periodo de 01/01/2013 a 31/12/2014"));
        p.fillRect(QRectF(10 * Unit, 23 * Unit, 190 * Unit, 6 * Unit), QColor(0xdd, 0xdd, 0xdd));
        p.setPen(QPen(Qt::black, 0.25 * Unit));
        p.drawRect(QRectF(10 * Unit, 23 * Unit, 190 * Unit, 6 * Unit));
        p.setFont(bold);
        text(1, 23, 22, 6, left, QStringLiteral("Vencimento"));
        text(24, 23, 16, 6, left, QStringLiteral("Ordem"));
        text(41, 23, 84, 6, left, QStringLiteral("Cliente"));
        text(126, 23, 14, 6, left, QStringLiteral("Parcela"));
        text(141, 23, 24, 6, right, QStringLiteral("Valor"));
        text(166, 23, 23, 6, right, QStringLiteral("Saldo"));
        p.setFont(normal);
        double y = 30;
        // qMin stops a last page that is not full at the end of the rows; on page index 200 both
        // bounds are 10000 and the loop draws nothing.
        for (int r = page * perPage; r < qMin(int(rows.size()), (page + 1) * perPage); ++r) {
            const Linha &l = rows[r];
            text(1, y, 22, 5, left, regional::shortDate(l.vencimento));
            text(24, y, 16, 5, left, QString::number(l.ordem));
            text(41, y, 84, 5, left, l.cliente);
            text(126, y, 14, 5, left, l.parcela);
            text(141, y, 24, 5, right, regional::currency(l.valor));
            text(166, y, 23, 5, right, regional::currency(l.valor - l.pago));
            // The totals run across all pages and are drawn only once, on the last one.
            total += l.valor;
            saldo += l.valor - l.pago;
            y += 5;
        }
        if (page == pages - 1) {
            p.setFont(bold);
            text(100, y + 1, 40, 6, left, QStringLiteral("Total:"));
            text(141, y + 1, 24, 6, right, regional::currency(total));
            text(166, y + 1, 23, 6, right, regional::currency(saldo));
        }
        p.setFont(small);
        // The footer band starts at 297 - 10 - 6 = 281 mm, just below the 280 mm where a full page
        // of 50 lines ends.
        text(0, 281, 150, 5, left, rodape);
        text(150, 281, 40, 5, right, QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages));
    }
    p.end();
    return pages;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::initProgramEnvironment();
    testing::FreshDatabase db;
    db.connectProgram();
    insereParcelas();
    forms::instance<FrmPrincipal>().load(); // the shop's name and the footer
    define_pasta_programa(db.folder());
    QDir().mkpath(db.folder() + QStringLiteral("/relatorio"));
    QFile file(db.folder() + QStringLiteral("/relatorio/003.rpt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(Relatorio) < 0)
        qFatal("cannot write the report file");
    // Closing flushes the buffered text to disk, so the report control finds the whole definition
    // when it opens the file.
    file.close();

    report::ReportControl &cr = forms::instance<FrmPrincipal>().cr;
    limpa_relatorio();
    cr.reportFileName = arquivo_relatorio(3);
    cr.formulas[0] = report::formula(QStringLiteral("Nome_empresa="), nome_empresa);
    cr.formulas[1] = report::formula(QStringLiteral("Periodo= "), QStringLiteral("Periodo de 01/01/2013 a 31/12/2014"));
    cr.formulas[2] = report::formula(QStringLiteral("Rodape="), rodape);
    cr.selectionFormula = QString::fromLatin1(Selecao);

    // Declared after db, so its destructor detaches from the database file before db is destroyed.
    RawFetch raw(db.path());
    const QString reportPdf = db.folder() + QStringLiteral("/relatorio.pdf");
    const QString barePdf = db.folder() + QStringLiteral("/bare.pdf");
    // Both paths once, to warm them up and to check they did the same work.
    cr.exportPdf(reportPdf);
    const QList<Linha> rows = buscaLinhas(raw);
    if (rows.size() != Ordens * ParcelasPorOrdem)
        qFatal("the bare fetch lost rows");
    const int barePages = desenha(rows, barePdf);
    const int reportPages = cr.document()->pageCount();
    // Equal page counts show that both sides break pages alike; a change to band heights on one
    // side only would end the run here.
    if (reportPages != barePages)
        qFatal("the report has %d pages, the bare drawing %d", reportPages, barePages);

    QList<double> report, bare;
    for (int i = 0; i < Rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        // The fetch is inside the timed part, since exportPdf also reads its rows again on every
        // round.
        desenha(buscaLinhas(raw), barePdf);
        bare << t.nsecsElapsed() / 1e6;
        t.restart();
        cr.exportPdf(reportPdf);
        report << t.nsecsElapsed() / 1e6;
    }
    const double r = testing::median(report), b = testing::median(bare);
    // A ratio above 1 means the report control took longer than the bare work.
    std::printf("report of %d instalments to PDF (%d pages, %lld KB): %.0f ms; raw fetch and bare drawing of the "
                "same texts: %.0f ms; ratio %.2f\n",
                int(rows.size()), reportPages, QFileInfo(reportPdf).size() / 1024, r, b, r / b);
    forms::instance<FrmPrincipal>().unload();
    encerra_conexao();
    return 0;
}
