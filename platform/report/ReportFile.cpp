// Report files
//
// A report file is UTF-8 text, one statement per line. A "#" that begins a
// word starts a comment running to the end of the line. Words are separated
// by blanks; a text in double quotes is one word (inside it \" is a quote,
// \\ a backslash and \n a line break).
// Sizes and positions are millimetres, with a decimal point.
//
// Settings, before the first band:
//   title "Ordem de serviço"             the name given to the PDF document
//   source view_ordem                     the table or view the report reads
//   source view_comprovante_entrada as entrada_equipamento
//                                         the same, named in the record selection by
//                                         the name after "as" ({entrada_equipamento.ncodigo})
//   order codigo_ordem item               the order of the rows (after the group columns)
//   page a4 portrait margins 10 10 10 10  paper (a4, letter), orientation (portrait,
//                                         landscape), margins top right bottom left
//   font "DejaVu Sans" 9                  the type of every text, unless an element says otherwise
//   formula Rodape Vencimentos            the formulas the launchers may set; empty when not set
//   compute saldo = valor_parcela - valor_pago
//                                         a column computed from others and constants, with + and -
//
// Bands, each opened by its heading and followed by its elements:
//   [pageheader height=40]                the top of every page
//   [groupheader equipamento height=8]    before the rows of each value of the column
//   [detail height=6 when=item]           every row; with when=, only the rows where that column is not null
//   [groupfooter equipamento height=8]    after the rows of each value, with the group's subtotals
//   [reportfooter height=20]              after the last row, with the report's totals
//   [pagefooter height=10]                the bottom of every page
// A heading that comes again opens one more band of that kind, printed below
// the one before: a band that grows with a wrapped text pushes the next down.
// Several groups nest in the order their bands first appear, the outermost first.
// Boxes and lines that reach a band's bottom grow with it.
//
// Elements, placed from the band's top left corner (x from the left margin):
//   text    X Y W H "Página {page} de {pages}"   literal text; {column}, {@Formula}, {page} and {pages}
//                                                are replaced by their values
//   field   X Y W H column                       a column of the row
//   formula X Y W H Name                         a formula's value
//   sum     X Y W H column                       the sum of the column over the group (group bands) or the
//                                                whole report (other bands)
//   count   X Y W H column                       the number of rows where the column is not null, same scope
//   line    X1 Y1 X2 Y2                          a line between two points
//   box     X Y W H                              a rectangle
// Options after an element: size=9 (points) bold italic left center right wrap
//   format=text|money|date|time|datetime|number|integer  pen=0.3 (line width) fill=#e6e6e6 (boxes)
// A column named in a page band takes its value from the first row of the page; in a group
// header from the group's first row, in a group footer from its last, in the report footer from
// the report's last row. A report without rows prints its bands with empty columns and zero totals.
//
// Example:
//   source view_contas_a_receber
//   order vencimento
//   formula Nome_empresa Periodo Rodape
//   [pageheader height=14]
//   formula 0 0 190 7 Nome_empresa size=14 bold
//   formula 0 8 190 5 Periodo
//   [detail height=5]
//   field 0 0 20 5 vencimento format=date
//   field 22 0 120 5 nome_cliente
//   field 150 0 40 5 valor_parcela format=money right
//   [reportfooter height=8]
//   sum 150 2 40 5 valor_parcela format=money right bold
//   [pagefooter height=6]
//   formula 0 1 150 5 Rodape size=7
//   text 150 1 40 5 "Página {page} de {pages}" size=7 right

#include "ReportFile.h"

#include "ReportError.h"
#include "data/Decimal.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace report {

bool isIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return pattern.match(name).hasMatch();
}

namespace {

struct Word
{
    QString text;
    bool quoted = false;
};

class Parser
{
public:
    explicit Parser(const QString &name) : m_name(name) {}
    ReportFile parse(const QString &text);

private:
    [[noreturn]] void fail(const QString &what) const
    {
        const QString where = m_line > 0 ? QStringLiteral(" (linha %1)").arg(m_line) : QString();
        throw ReportError(QStringLiteral("O arquivo de relatório %1 não pôde ser lido%2: %3.").arg(m_name, where, what));
    }
    QList<Word> split(const QString &line);
    double number(const Word &w);
    QString identifier(const Word &w);
    void setting(const QList<Word> &words);
    void bandHeading(const QString &line);
    void element(const QList<Word> &words);
    void option(Element &e, const Word &w);
    QList<TextPiece> pieces(const QString &literal);
    void check();

    QString m_name;
    int m_line = 0;
    ReportFile m_file;
    Band *m_band = nullptr;
};

QList<Word> Parser::split(const QString &line)
{
    QList<Word> words;
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        if (line[i] == u'#')
            break;
        Word w;
        if (line[i] == u'"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == u'\\' && i + 1 < n) {
                    w.text += line[i + 1] == u'n' ? QChar(u'\n') : line[i + 1];
                    i += 2;
                } else if (line[i] == u'"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    w.text += line[i++];
                }
            }
            if (!closed)
                fail(QStringLiteral("texto sem as aspas finais"));
        } else {
            // A word may end in a quoted value: fill="#eeeeee".
            while (i < n && !line[i].isSpace()) {
                if (line[i] == u'"') {
                    const int close = int(line.indexOf(u'"', i + 1));
                    if (close < 0)
                        fail(QStringLiteral("texto sem as aspas finais"));
                    w.text += line.mid(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    w.text += line[i++];
                }
            }
        }
        words.append(w);
    }
    return words;
}

double Parser::number(const Word &w)
{
    bool ok = false;
    const double v = w.text.toDouble(&ok);
    if (!ok || w.quoted || v < -1000 || v > 1000)
        fail(QStringLiteral("\"%1\" não é uma medida em milímetros").arg(w.text));
    return v;
}

QString Parser::identifier(const Word &w)
{
    if (w.quoted || !isIdentifier(w.text))
        fail(QStringLiteral("\"%1\" não é um nome de coluna, tabela ou fórmula").arg(w.text));
    return w.text;
}

void Parser::setting(const QList<Word> &words)
{
    const QString key = words[0].text.toLower();
    const int count = int(words.size());
    if (key == u"title") {
        if (count != 2)
            fail(QStringLiteral("title pede um texto"));
        m_file.title = words[1].text;
    } else if (key == u"source") {
        if (count != 2 && !(count == 4 && words[2].text.toLower() == u"as" && !words[2].quoted))
            fail(QStringLiteral("source pede o nome de uma tabela ou visão (e, depois de as, o nome usado na seleção)"));
        m_file.source = identifier(words[1]);
        m_file.selectionName = count == 4 ? identifier(words[3]) : QString();
    } else if (key == u"order") {
        if (count < 2)
            fail(QStringLiteral("order pede ao menos uma coluna"));
        for (int i = 1; i < count; ++i)
            m_file.order << identifier(words[i]);
    } else if (key == u"formula") {
        if (count < 2)
            fail(QStringLiteral("formula pede ao menos um nome"));
        for (int i = 1; i < count; ++i)
            m_file.formulas << identifier(words[i]);
    } else if (key == u"font") {
        if (count != 3)
            fail(QStringLiteral("font pede a família e o tamanho"));
        m_file.fontFamily = words[1].text;
        m_file.fontSize = number(words[2]);
        if (m_file.fontSize < 4 || m_file.fontSize > 72)
            fail(QStringLiteral("tamanho de letra fora de 4 a 72"));
    } else if (key == u"page") {
        int i = 1;
        QSizeF size = m_file.pageSize;
        bool landscape = m_file.landscape;
        while (i < count) {
            const QString w = words[i].text.toLower();
            if (w == u"a4") {
                size = QSizeF(210, 297);
            } else if (w == u"letter") {
                size = QSizeF(215.9, 279.4);
            } else if (w == u"portrait") {
                landscape = false;
            } else if (w == u"landscape") {
                landscape = true;
            } else if (w == u"margins") {
                if (i + 4 >= count)
                    fail(QStringLiteral("margins pede quatro medidas: superior, direita, inferior, esquerda"));
                m_file.margins = QMarginsF(number(words[i + 4]), number(words[i + 1]), number(words[i + 2]),
                                           number(words[i + 3]));
                i += 4;
            } else {
                fail(QStringLiteral("\"%1\" não é um papel, orientação ou margem").arg(words[i].text));
            }
            ++i;
        }
        m_file.landscape = landscape;
        m_file.pageSize = landscape ? QSizeF(size.height(), size.width()) : size;
    } else if (key == u"compute") {
        // compute NAME = term (+|- term)*
        if (count < 4 || words[2].text != u"=" || count % 2 != 0)
            fail(QStringLiteral("compute pede: compute nome = coluna + coluna - ..."));
        ComputedColumn c;
        c.name = identifier(words[1]);
        c.line = m_line;
        for (int i = 3; i < count; i += 2) {
            ComputedColumn::Term t;
            if (i > 3) {
                const QString sign = words[i - 1].text;
                if (sign != u"+" && sign != u"-")
                    fail(QStringLiteral("compute só soma (+) e subtrai (-)"));
                t.minus = sign == u"-";
            }
            if (words[i].quoted || !data::Decimal::parse(words[i].text, &t.constant))
                t.column = identifier(words[i]);
            c.terms << t;
        }
        m_file.computed << c;
    } else {
        fail(QStringLiteral("\"%1\" não é um ajuste conhecido").arg(words[0].text));
    }
}

void Parser::bandHeading(const QString &line)
{
    if (!line.endsWith(u']'))
        fail(QStringLiteral("cabeçalho de seção sem o \"]\" final"));
    const QList<Word> words = split(line.mid(1, line.size() - 2));
    if (words.isEmpty())
        fail(QStringLiteral("seção sem nome"));
    const QString kind = words[0].text.toLower();
    int i = 1;
    auto groupFor = [&](const QString &column) -> Group & {
        for (Group &g : m_file.groups)
            if (g.column.compare(column, Qt::CaseInsensitive) == 0)
                return g;
        m_file.groups.append(Group{column, {}, {}});
        return m_file.groups.last();
    };
    QList<Band> *list = nullptr;
    Band band;
    if (kind == u"pageheader") {
        list = &m_file.pageHeader;
        band.kind = Band::Kind::PageHeader;
    } else if (kind == u"pagefooter") {
        list = &m_file.pageFooter;
        band.kind = Band::Kind::PageFooter;
    } else if (kind == u"detail") {
        list = &m_file.detail;
        band.kind = Band::Kind::Detail;
    } else if (kind == u"reportfooter") {
        list = &m_file.reportFooter;
        band.kind = Band::Kind::ReportFooter;
    } else if (kind == u"groupheader" || kind == u"groupfooter") {
        if (words.size() < 2)
            fail(QStringLiteral("%1 pede a coluna do grupo").arg(kind));
        Group &g = groupFor(identifier(words[1]));
        list = kind == u"groupheader" ? &g.header : &g.footer;
        band.kind = kind == u"groupheader" ? Band::Kind::GroupHeader : Band::Kind::GroupFooter;
        i = 2;
    } else {
        fail(QStringLiteral("\"%1\" não é uma seção conhecida").arg(words[0].text));
    }
    band.line = m_line;
    for (; i < words.size(); ++i) {
        const QString w = words[i].text;
        const int eq = int(w.indexOf(u'='));
        const QString key = eq < 0 ? w.toLower() : w.left(eq).toLower();
        const Word value{eq < 0 ? QString() : w.mid(eq + 1), false};
        if (key == u"height") {
            band.height = number(value);
            if (band.height < 0 || band.height > 250)
                fail(QStringLiteral("altura de seção fora de 0 a 250 mm"));
        } else if (key == u"when" && band.kind == Band::Kind::Detail) {
            band.when = identifier(value);
        } else {
            fail(QStringLiteral("\"%1\" não é uma opção de seção").arg(w));
        }
    }
    list->append(band);
    m_band = &list->last();
}

QList<TextPiece> Parser::pieces(const QString &literal)
{
    QList<TextPiece> out;
    QString plain;
    int i = 0;
    const int n = int(literal.size());
    while (i < n) {
        if (literal[i] == u'{') {
            const int close = int(literal.indexOf(u'}', i + 1));
            if (close < 0)
                fail(QStringLiteral("\"{\" sem o \"}\" no texto"));
            const QString inner = literal.mid(i + 1, close - i - 1).trimmed();
            TextPiece p;
            if (inner == u"page") {
                p.kind = TextPiece::Kind::Page;
            } else if (inner == u"pages") {
                p.kind = TextPiece::Kind::Pages;
            } else if (inner.startsWith(u'@')) {
                p.kind = TextPiece::Kind::Formula;
                p.text = identifier(Word{inner.mid(1), false});
            } else {
                p.kind = TextPiece::Kind::Column;
                p.text = identifier(Word{inner, false});
            }
            if (!plain.isEmpty())
                out.append(TextPiece{TextPiece::Kind::Literal, plain});
            plain.clear();
            out.append(p);
            i = close + 1;
        } else {
            plain += literal[i++];
        }
    }
    if (!plain.isEmpty())
        out.append(TextPiece{TextPiece::Kind::Literal, plain});
    return out;
}

void Parser::option(Element &e, const Word &w)
{
    const int eq = int(w.text.indexOf(u'='));
    const QString key = (eq < 0 ? w.text : w.text.left(eq)).toLower();
    const QString value = eq < 0 ? QString() : w.text.mid(eq + 1);
    if (eq < 0) {
        if (key == u"bold")
            e.bold = true;
        else if (key == u"italic")
            e.italic = true;
        else if (key == u"wrap")
            e.wrap = true;
        else if (key == u"left")
            e.align = Align::Left;
        else if (key == u"center")
            e.align = Align::Center;
        else if (key == u"right")
            e.align = Align::Right;
        else
            fail(QStringLiteral("\"%1\" não é uma opção conhecida").arg(w.text));
        return;
    }
    if (key == u"size") {
        e.size = number(Word{value, false});
        if (e.size < 4 || e.size > 72)
            fail(QStringLiteral("tamanho de letra fora de 4 a 72"));
    } else if (key == u"pen") {
        e.pen = number(Word{value, false});
        if (e.pen < 0 || e.pen > 5)
            fail(QStringLiteral("espessura de linha fora de 0 a 5 mm"));
    } else if (key == u"fill") {
        e.fill = QColor::fromString(value);
        if (!e.fill.isValid())
            fail(QStringLiteral("\"%1\" não é uma cor").arg(value));
    } else if (key == u"format") {
        static const QList<std::pair<QString, Format>> formats = {
            {QStringLiteral("text"), Format::Text},         {QStringLiteral("money"), Format::Money},
            {QStringLiteral("date"), Format::Date},         {QStringLiteral("time"), Format::Time},
            {QStringLiteral("datetime"), Format::DateTime}, {QStringLiteral("number"), Format::Number},
            {QStringLiteral("integer"), Format::Integer}};
        for (const auto &[name, format] : formats) {
            if (name == value.toLower()) {
                e.format = format;
                return;
            }
        }
        fail(QStringLiteral("\"%1\" não é um formato conhecido").arg(value));
    } else {
        fail(QStringLiteral("\"%1\" não é uma opção conhecida").arg(w.text));
    }
}

void Parser::element(const QList<Word> &words)
{
    static const QList<std::pair<QString, Element::Kind>> kinds = {
        {QStringLiteral("text"), Element::Kind::Text},   {QStringLiteral("field"), Element::Kind::Field},
        {QStringLiteral("formula"), Element::Kind::Formula}, {QStringLiteral("sum"), Element::Kind::Sum},
        {QStringLiteral("count"), Element::Kind::Count}, {QStringLiteral("line"), Element::Kind::Line},
        {QStringLiteral("box"), Element::Kind::Box}};
    Element e;
    e.line = m_line;
    bool known = false;
    for (const auto &[name, kind] : kinds) {
        if (name == words[0].text.toLower()) {
            e.kind = kind;
            known = true;
        }
    }
    if (!known)
        fail(QStringLiteral("\"%1\" não é um elemento conhecido").arg(words[0].text));
    if (words.size() < 5)
        fail(QStringLiteral("%1 pede a posição e o tamanho (x y largura altura)").arg(words[0].text));
    const double a = number(words[1]), b = number(words[2]), c = number(words[3]), d = number(words[4]);
    int next = 5;
    if (e.kind == Element::Kind::Line) {
        e.rect = QRectF(QPointF(a, b), QPointF(c, d));
    } else {
        if (c < 0 || d < 0)
            fail(QStringLiteral("largura e altura não podem ser negativas"));
        e.rect = QRectF(a, b, c, d);
    }
    if (e.kind != Element::Kind::Line && e.kind != Element::Kind::Box) {
        if (words.size() < 6)
            fail(QStringLiteral("%1 pede o que mostrar depois da posição").arg(words[0].text));
        if (e.kind == Element::Kind::Text) {
            if (!words[5].quoted)
                fail(QStringLiteral("o texto vai entre aspas"));
            e.pieces = pieces(words[5].text);
        } else {
            e.name = identifier(words[5]);
        }
        next = 6;
    }
    for (int i = next; i < words.size(); ++i)
        option(e, words[i]);
    m_band->elements.append(e);
}

void Parser::check()
{
    m_line = 0;
    if (m_file.source.isEmpty())
        fail(QStringLiteral("falta a linha source com a tabela ou visão do relatório"));
    const ReportFile &f = m_file;
    if (f.margins.left() + f.margins.right() >= f.pageSize.width()
        || f.margins.top() + f.margins.bottom() >= f.pageSize.height())
        fail(QStringLiteral("as margens não deixam espaço no papel"));
    // What repeats on every page must leave room for the rows, and every band must fit on a page.
    auto height = [](const QList<Band> &bands) {
        double h = 0;
        for (const Band &b : bands)
            h += b.height;
        return h;
    };
    const double room = f.pageSize.height() - f.margins.top() - f.margins.bottom() - height(f.pageHeader)
                        - height(f.pageFooter);
    if (room <= 0) {
        m_line = f.pageHeader.isEmpty() ? f.pageFooter.constFirst().line : f.pageHeader.constFirst().line;
        fail(QStringLiteral("o cabeçalho e o rodapé da página não deixam espaço para as linhas"));
    }
    auto fits = [&](const QList<Band> &bands) {
        for (const Band &b : bands) {
            if (b.height > room) {
                m_line = b.line;
                fail(QStringLiteral("a seção é mais alta do que cabe numa página"));
            }
        }
    };
    fits(f.detail);
    fits(f.reportFooter);
    for (const Group &g : f.groups) {
        fits(g.header);
        fits(g.footer);
    }
    auto declared = [&](const QString &name) {
        for (const QString &d : f.formulas)
            if (d.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    auto checkBand = [&](const QList<Band> &bands) {
        for (const Band &b : bands) {
            for (const Element &e : b.elements) {
                m_line = e.line;
                if (e.kind == Element::Kind::Formula && !declared(e.name))
                    fail(QStringLiteral("a fórmula %1 não foi declarada numa linha formula").arg(e.name));
                for (const TextPiece &p : e.pieces)
                    if (p.kind == TextPiece::Kind::Formula && !declared(p.text))
                        fail(QStringLiteral("a fórmula %1 não foi declarada numa linha formula").arg(p.text));
            }
        }
    };
    checkBand(f.pageHeader);
    checkBand(f.detail);
    checkBand(f.reportFooter);
    checkBand(f.pageFooter);
    for (const Group &g : f.groups) {
        checkBand(g.header);
        checkBand(g.footer);
    }
}

ReportFile Parser::parse(const QString &text)
{
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        ++m_line;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            bandHeading(line);
            continue;
        }
        const QList<Word> words = split(line);
        if (words.isEmpty())
            continue;
        if (m_band)
            element(words);
        else
            setting(words);
    }
    check();
    return m_file;
}

} // namespace

ReportFile parseReportFile(const QString &text, const QString &name)
{
    Parser parser(name);
    return parser.parse(text);
}

ReportFile readReportFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw ReportError(QStringLiteral("O arquivo de relatório %1 não foi encontrado.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("O arquivo de relatório %1 não pôde ser aberto: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    ReportFile report = parseReportFile(text, QFileInfo(path).fileName());
    report.path = path;
    return report;
}

} // namespace report
