/*
 * Turns symmetry, multiscan and comparison reports into a ReportDocument made of pages of text,
 * line, box and logo items, measured in fixed page units, and then paints, prints, exports to PDF
 * or serializes those pages. Each LayOutReport overload drives one PageBuilder. The constructor
 * opens the first page with its header, the caller adds the information block, a results table and
 * the note by moving the builder's shared cursor y downward, and finish() must run last so the
 * footer can show the final page count. PaintPage draws one page scaled to any target rectangle,
 * and WriteReportPdf and PrintReport call it once per page. Snapshots store the items with
 * QDataStream so a document can be reloaded without its report, the logo is read from or seeded
 * into the application data folder, and ReportTextLines gives a tab-separated text form of each
 * report.
 */
#include "report_layout.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <functional>

#include "log_message.h"

namespace palvex {
namespace {

// Page geometry in page units, the same units PaintPage later scales to the device. The body runs
// from 300 to 2820, which is 2520 units and holds exactly 70 table rows of 36. The footer starts
// at 2850, just below the body.
constexpr double kLeft = 120;
constexpr double kRight = ReportDocument::kPageWidth - 120;
constexpr double kWidth = kRight - kLeft;
constexpr double kTop = 100;
constexpr double kBodyTop = 300;
constexpr double kBodyBottom = 2820;
constexpr double kFooterTop = 2850;
constexpr double kRowHeight = 36;
constexpr double kPad = 8;

// Ink is used for all text and the header rules, rule for ordinary lines, shade for highlighted
// rows, and head shade for table heads and the separators between groups.
const QColor kInk(0x1d, 0x2b, 0x36);
const QColor kRule(0x5b, 0x70, 0x80);
const QColor kShade(0xe8, 0xef, 0xf4);
const QColor kHeadShade(0xd0, 0xdc, 0xe6);

// Sizes are pixel sizes in page units, so text scales with the page like every other item. Hinting
// is turned off so that glyphs are not snapped to the grid of whichever device measures or draws
// them. The same function builds the font both for measuring during layout and for drawing in
// PaintPage.
QFont reportFont(ReportFont role) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    int size = 26;
    bool bold = false;
    switch (role) {
        case ReportFont::Body:
            break;
        case ReportFont::Bold:
            bold = true;
            break;
        case ReportFont::Small:
            size = 21;
            break;
        case ReportFont::Heading:
            size = 32;
            bold = true;
            break;
        case ReportFont::Title:
            size = 50;
            bold = true;
            break;
        case ReportFont::TableHead:
            size = 21;
            bold = true;
            break;
        case ReportFont::Table:
            size = 22;
            break;
        case ReportFont::TableBold:
            size = 22;
            bold = true;
            break;
    }
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// Adds a trailing colon only when one is missing, so "Name" becomes "Name:" while "BMI (kg/m2):"
// stays as it is instead of gaining a second colon.
QString withColon(const QString& label) {
    return label.endsWith(QLatin1Char(':')) ? label : label + QLatin1Char(':');
}

// One table column. The width is relative: scale() turns it into page units, and align is combined
// with vertical centring for both the head and the cells.
struct Column {
    QString head;
    double width;  // share of the table's width
    Qt::Alignment align = Qt::AlignLeft;
};

// Lays out the pages of one report: page header and footer on every page, a
// cursor that moves down the body, and a page break that repeats the table head.
class PageBuilder {
public:
    // Holds references to document and header, so both must outlive the builder. The first page is
    // opened here, which means the cursor starts at kBodyTop and the page header is already drawn.
    PageBuilder(ReportDocument& document, const ReportHeader& header)
        : document_(document), header_(header) {
        document_.setTitle(header.Title());
        document_.setLogo(ReportLogo());
        newPage();
    }

    // Shared drawing cursor. Layout functions read it to place items and advance it themselves
    // after each block they draw.
    double y = kBodyTop;
    // Called after each new page's header, for example to redraw the table head. It must be
    // cleared or replaced once the table it belongs to ends.
    std::function<void()> repeatOnNewPage;

    // The order matters: the cursor is reset before the header and the repeated head are drawn, so
    // the repeated head lands at the top of the body and pushes y below itself.
    void newPage() {
        document_.pages().emplace_back();
        y = kBodyTop;
        pageHeader();
        if (repeatOnNewPage) {
            repeatOnNewPage();
        }
    }
    // Starts a new page unless the height fits below the cursor.
    void ensure(double height) {
        if (y + height > kBodyBottom) {
            newPage();
        }
    }

    void text(const QRectF& rect, const QString& text, ReportFont font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        current().items.push_back({PageItem::Kind::Text, rect, text, font, flags, {}, {}});
    }
    // The text shortened with "…" to the width.
    void fittedText(const QRectF& rect, const QString& value, ReportFont font, int flags) {
        // Measures with the same font that PaintPage draws with. elidedText returns the value
        // unchanged when it already fits the rectangle's width.
        const QFontMetricsF metrics(reportFont(font));
        text(rect, metrics.elidedText(value, Qt::ElideRight, rect.width()), font, flags);
    }
    // The two endpoints are stored as the corners of the item's rectangle, and PaintPage draws
    // from its top-left to its bottom-right. An invalid colour passed in would reach the pen as it
    // is.
    void line(double x1, double y1, double x2, double y2, const QColor& color = kRule) {
        current().items.push_back(
            {PageItem::Kind::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)), {}, {}, 0, {}, color});
    }
    // Leaving pen invalid means no outline is drawn, and leaving fill invalid means no fill.
    void box(const QRectF& rect, const QColor& fill, const QColor& pen = {}) {
        current().items.push_back({PageItem::Kind::Box, rect, {}, {}, 0, fill, pen});
    }

    // Reserves 90 units but uses 80 (a 20 gap, a 48 title band and 12 below the rule), so a
    // heading is never left alone at the very bottom of the body.
    void heading(const QString& title) {
        ensure(90);
        y += 20;
        text(QRectF(kLeft, y, kWidth, 44), title, ReportFont::Heading);
        y += 48;
        line(kLeft, y, kRight, y);
        y += 12;
    }

    // Label and value lines of one information column; the height used.
    double infoColumn(double x, double width, const QString& title,
                      const std::vector<std::pair<QString, QString>>& pairs) {
        // Does not move the cursor. The caller adds the returned height, which is 42 + 8 + 34 per
        // pair, so nine pairs give 356.
        double top = y;
        text(QRectF(x, top, width, 40), title, ReportFont::Bold);
        top += 42;
        line(x, top, x + width - 30, top);
        top += 8;
        // Labels take at most 260 units, or 42% of a narrower column. Values get the rest, less a
        // 30-unit gutter before the next column.
        const double labelWidth = std::min(260.0, width * 0.42);
        for (const auto& [label, value] : pairs) {
            fittedText(QRectF(x, top, labelWidth, 34), withColon(label), ReportFont::Small,
                       Qt::AlignLeft | Qt::AlignVCenter);
            fittedText(QRectF(x + labelWidth, top, width - labelWidth - 30, 34), value,
                       ReportFont::Body, Qt::AlignLeft | Qt::AlignVCenter);
            top += 34;
        }
        return top - y;
    }

    // The columns' shares need not add up to one exactly.
    static double scale(const std::vector<Column>& columns) {
        // Each share multiplied by this factor gives page units. For example, the symmetry table's
        // shares add up to 1.028, so every column shrinks by that ratio and the table still spans
        // exactly kWidth.
        double total = 0;
        for (const Column& column : columns) {
            total += column.width;
        }
        return kWidth / total;
    }

    // Draws the shaded band and word-wrapped titles inset by kPad/2 on each side. It advances y by
    // 58 but does not call ensure, so the caller is responsible for having room for it.
    void tableHead(const std::vector<Column>& columns) {
        const double height = 58;
        box(QRectF(kLeft, y, kWidth, height), kHeadShade);
        double x = kLeft;
        const double unit = scale(columns);
        for (const Column& column : columns) {
            const double w = column.width * unit;
            text(QRectF(x + kPad / 2, y, w - kPad, height), column.head, ReportFont::TableHead,
                 static_cast<int>(column.align) | Qt::AlignVCenter | Qt::TextWordWrap);
            x += w;
        }
        y += height;
    }
    // Draws one row at the cursor and advances by kRowHeight. Cells beyond the column count are
    // dropped, and missing trailing cells leave their columns blank.
    void tableRow(const std::vector<Column>& columns, const QStringList& cells, ReportFont font,
                  const QColor& shade = {}) {
        if (shade.isValid()) {
            box(QRectF(kLeft, y, kWidth, kRowHeight), shade);
        }
        double x = kLeft;
        const double unit = scale(columns);
        // count is the smaller of the cell and column counts, so both lists can be indexed below
        // it.
        const auto count = std::min(cells.size(), static_cast<qsizetype>(columns.size()));
        for (qsizetype i = 0; i < count; ++i) {
            const Column& column = columns[static_cast<std::size_t>(i)];
            const double w = column.width * unit;
            // A text followed by empty cells may run on over them (a row's label).
            double span = w;
            // Example: a symmetry difference row has ten cells with only index 4 filled. Its text
            // spans columns 4 to 9 and stops at the first value in column 10. Empty cells still
            // advance x by their own width.
            for (qsizetype next = i + 1;
                 !cells[i].isEmpty() && next < count && cells[next].isEmpty(); ++next) {
                span += columns[static_cast<std::size_t>(next)].width * unit;
            }
            fittedText(QRectF(x + kPad / 2, y, span - kPad, kRowHeight), cells[i], font,
                       static_cast<int>(column.align) | Qt::AlignVCenter);
            x += w;
        }
        y += kRowHeight;
    }

    // Lays out the report's note under a "Description" heading, one text item per source line,
    // with page breaks between lines as needed.
    void note() {
        const QStringList lines = header_.Note.split(QRegularExpression(QStringLiteral("\r?\n")));
        // Cleared before heading() can break the page, so the description pages do not start with
        // the previous table's head.
        repeatOnNewPage = nullptr;
        heading(QStringLiteral("Description"));
        const QFont font = reportFont(ReportFont::Body);
        const QFontMetricsF metrics(font);
        for (const QString& noteLine : lines) {
            QString shown = noteLine;
            // A line made only of dots is kept as a ruled writing line, cut down to what fits. For
            // example, if a dot advanced 10 units in a width of 1000, a run of 150 dots would
            // shrink to 100, while 40 dots would stay as 40.
            if (!shown.isEmpty() && shown.count(QLatin1Char('.')) == shown.size()) {
                // A line to write on: as many dots as the width takes.
                const auto dots =
                    static_cast<int>(kWidth / metrics.horizontalAdvance(QLatin1Char('.')));
                shown = QString(std::min(dots, static_cast<int>(shown.size())), QLatin1Char('.'));
            }
            // Measures the wrapped height inside kWidth, using a tall rectangle so nothing is
            // clipped. An empty line is measured as a single space so blank lines keep one line of
            // height, and every line is at least 30 units tall.
            const QRectF bounds =
                metrics.boundingRect(QRectF(0, 0, kWidth, 10000), Qt::TextWordWrap,
                                     shown.isEmpty() ? QStringLiteral(" ") : shown);
            const double height = std::max(bounds.height(), 30.0);
            ensure(height);
            text(QRectF(kLeft, y, kWidth, height), shown, ReportFont::Body,
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
            y += height;
        }
    }

    // Writes the page numbers once every page is known.
    void finish() {
        // Must run after all content, because every footer shows "Page i of total". The items are
        // appended last, so the footer is drawn over any body content.
        const int total = document_.PageCount();
        for (int i = 0; i < total; ++i) {
            ReportPage& page = document_.pages()[static_cast<std::size_t>(i)];
            auto add = [&page](const QRectF& rect, const QString& value, int flags) {
                page.items.push_back(
                    {PageItem::Kind::Text, rect, value, ReportFont::Small, flags, {}, {}});
            };
            page.items.push_back({PageItem::Kind::Line,
                                  QRectF(QPointF(kLeft, kFooterTop), QPointF(kRight, kFooterTop)),
                                  {},
                                  {},
                                  0,
                                  {},
                                  kRule});
            // All three footer texts share one band and differ only in alignment: left, centre and
            // right.
            const QRectF band(kLeft, kFooterTop + 8, kWidth, 34);
            add(band,
                QStringLiteral("Printed") + QStringLiteral(": ") +
                    FormatDateTime(header_.Printed, DateStyle::Minutes),
                Qt::AlignLeft | Qt::AlignVCenter);
            add(band, QStringLiteral("Palvex ®  ·  www.velorantis.com"),
                Qt::AlignHCenter | Qt::AlignVCenter);
            add(band, QStringLiteral("Page %1 of %2").arg(i + 1).arg(total),
                Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    const ReportHeader& header() const { return header_; }

private:
    ReportPage& current() { return document_.pages().back(); }

    // Draws the fixed header at the top of every page: a 330 by 120 logo slot, the organisation
    // name (shortened to fit) and a subtitle beside it, the report title and subject name aligned
    // to the right, and a double rule at 250 and 256, above the body's start at 300.
    void pageHeader() {
        current().items.push_back(
            {PageItem::Kind::Logo, QRectF(kLeft, kTop, 330, 120), {}, {}, 0, {}, {}});
        const double x = kLeft + 360;
        fittedText(QRectF(x, kTop + 6, 820, 44), header_.ClientOrgName, ReportFont::Heading,
                   Qt::AlignLeft | Qt::AlignVCenter);
        text(QRectF(x, kTop + 56, 820, 34), QStringLiteral("PalvexPRO palpation device"),
             ReportFont::Small);
        text(QRectF(kRight - 800, kTop + 10, 800, 70), header_.Title(), ReportFont::Title,
             Qt::AlignRight | Qt::AlignVCenter);
        text(QRectF(kRight - 800, kTop + 80, 800, 34), header_.Subject.Name, ReportFont::Body,
             Qt::AlignRight | Qt::AlignVCenter);
        line(kLeft, kTop + 150, kRight, kTop + 150, kInk);
        line(kLeft, kTop + 156, kRight, kTop + 156, kInk);
    }

    ReportDocument& document_;
    const ReportHeader& header_;
};

// Label and value pairs for the subject column. The labels pass through withColon when drawn.
std::vector<std::pair<QString, QString>> subjectPairs(const ReportSubject& s) {
    return {{QStringLiteral("Name"), s.Name},
            {QStringLiteral("DOB"), s.BirthDate},
            {QStringLiteral("Gender"), s.Gender},
            {QStringLiteral("Dominant side"), s.DominantSide},
            {QStringLiteral("Profession"), s.Profession},
            {QStringLiteral("Group"), s.Groups},
            {QStringLiteral("Height"), s.Height},
            {QStringLiteral("Weight"), s.Mass},
            {QStringLiteral("BMI (kg/m2):"), s.Bmi}};
}

std::vector<std::pair<QString, QString>> patternPairs(const ReportPattern& p) {
    return {
        {QStringLiteral("Pattern name:"), p.Name},   {QStringLiteral("Mode"), p.Mode},
        {QStringLiteral("Tap Qty"), p.Multiplicity}, {QStringLiteral("Uploaded"), p.Uploaded},
        {QStringLiteral("Measured"), p.Measured},    {QStringLiteral("Downloaded"), p.Downloaded},
        {QStringLiteral("Operator:"), p.Operator},   {QStringLiteral("Device SN:"), p.Device},
        {QStringLiteral("Address:"), p.Address}};
}

// Subject and pattern information under the page header of the first page.
void informationBlock(PageBuilder& builder) {
    // Uses three columns when a second pattern is present and two otherwise. Only the subject
    // column's height moves the cursor, because the subject and pattern lists both have nine pairs
    // and so reach the same height.
    const ReportHeader& header = builder.header();
    double height = 0;
    if (header.Pattern2) {
        const double w = kWidth / 3;
        height = builder.infoColumn(kLeft, w, QStringLiteral("Subject info"),
                                    subjectPairs(header.Subject));
        builder.infoColumn(kLeft + w, w, QStringLiteral("Pattern info (set 1)"),
                           patternPairs(header.Pattern));
        builder.infoColumn(kLeft + 2 * w, w, QStringLiteral("Pattern info (set 2)"),
                           patternPairs(*header.Pattern2));
    } else {
        const double w = kWidth / 2;
        height = builder.infoColumn(kLeft, w, QStringLiteral("Subject info"),
                                    subjectPairs(header.Subject));
        builder.infoColumn(kLeft + w, w, QStringLiteral("Pattern info"),
                           patternPairs(header.Pattern));
    }
    // With nine pairs this moves y by 356 + 10 = 366.
    builder.y += height + 10;
}

// One text per entry in Values, in order, filling the parameter columns from left to right.
QStringList valueTexts(const TMyValTriple& values) {
    QStringList texts;
    for (const TMyDecNum& value : values.Values) {
        texts << value.Text();
    }
    return texts;
}

// Shared titles of the parameter columns. The layouts index it from 0 to 4 in this order.
const QStringList& parameterHeads() {
    static const QStringList heads{QStringLiteral("Freq Hz"), QStringLiteral("Decr"),
                                   QStringLiteral("Stiff N/m"), QStringLiteral("Creep"),
                                   QStringLiteral("Relax ms")};
    return heads;
}

// The six profile fields in table order: tissue, object, posture (shown as "Position"), place
// ("Location"), side and state.
QStringList profileTexts(const TMyStrQuad& t) {
    return {t.Tissue, t.Object, t.Posture, t.Place, t.Side, t.State};
}

}  // namespace

// An index outside the pages draws nothing.
void ReportDocument::PaintPage(int index, QPainter& painter, const QRectF& target) const {
    if (index < 0 || index >= PageCount()) {
        return;
    }
    painter.save();
    painter.translate(target.topLeft());
    // Maps the logical kPageWidth by kPageHeight page onto target, so the same items serve a
    // screen preview, a PDF or a printer. save and restore leave the caller's painter state as it
    // was.
    painter.scale(target.width() / kPageWidth, target.height() / kPageHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
    for (const PageItem& item : pages_[static_cast<std::size_t>(index)].items) {
        switch (item.kind) {
            case PageItem::Kind::Text:
                painter.setPen(kInk);
                painter.setFont(reportFont(item.font));
                painter.drawText(item.rect, item.flags, item.text);
                break;
            case PageItem::Kind::Line:
                painter.setPen(QPen(item.pen, 2));
                // The line width of 2 is in page units and scales with the page.
                painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
                break;
            case PageItem::Kind::Box:
                painter.setPen(item.pen.isValid() ? QPen(item.pen, 2) : QPen(Qt::NoPen));
                painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(item.rect);
                break;
            // Fits the logo into the slot while keeping its aspect ratio, anchored at the slot's
            // top-left. When the document has no logo, the slot stays empty.
            case PageItem::Kind::Logo:
                if (!logo_.isNull()) {
                    QSizeF size =
                        logo_.size().scaled(item.rect.size().toSize(), Qt::KeepAspectRatio);
                    painter.drawImage(QRectF(item.rect.topLeft(), size), logo_);
                }
                break;
        }
    }
    painter.restore();
}

// Collects the text items of one page in the order they were added, including the header and
// footer texts. An out-of-range index gives an empty list.
QStringList ReportDocument::PageTexts(int index) const {
    QStringList texts;
    if (index >= 0 && index < PageCount()) {
        for (const PageItem& item : pages_[static_cast<std::size_t>(index)].items) {
            if (item.kind == PageItem::Kind::Text) {
                texts << item.text;
            }
        }
    }
    return texts;
}

ReportDocument LayOutReport(const SymmetryReport& report) {
    ReportDocument document;
    PageBuilder builder(document, report.Header);
    informationBlock(builder);
    builder.heading(QStringLiteral("Results"));

    const Qt::Alignment number = Qt::AlignRight;
    // Ten descriptive columns are followed by five parameter columns. The first ten line up with
    // the ten leading cells built for each row below.
    const std::vector<Column> columns{{QStringLiteral("Tissue"), 0.07},
                                      {QStringLiteral("Object"), 0.105},
                                      {QStringLiteral("Position"), 0.065},
                                      {QStringLiteral("Location"), 0.065},
                                      {QStringLiteral("Side"), 0.09},
                                      {QStringLiteral("State"), 0.085},
                                      {QStringLiteral("Angle"), 0.045, number},
                                      {QStringLiteral("Tap time"), 0.055, number},
                                      {QStringLiteral("Interval"), 0.055, number},
                                      {QStringLiteral("Delay"), 0.05, number},
                                      {parameterHeads()[0], 0.067, number},
                                      {parameterHeads()[1], 0.067, number},
                                      {parameterHeads()[2], 0.072, number},
                                      {parameterHeads()[3], 0.067, number},
                                      {parameterHeads()[4], 0.07, number}};
    // Captures columns and builder by reference. This is only sound while both are alive, which is
    // why note() clears the callback before this function returns.
    builder.repeatOnNewPage = [&builder, &columns] { builder.tableHead(columns); };
    builder.tableHead(columns);
    for (const SymmetryGroup& group : report.Groups) {
        // Moves the whole group, meaning its rows, its difference row and the 10-unit gap, to a
        // new page if it does not fit. For example, 3 rows need 36 × 4 + 10 = 154 units.
        builder.ensure(kRowHeight * static_cast<double>(group.Rows.size() + 1) + 10);
        bool first = true;
        for (const TMyRepRowSmr& row : group.Rows) {
            const TMyStrQuad& t = row.Texts;
            // Only the group's first row repeats the profile texts. Side is shown on every row
            // because the rows of a group differ by side.
            QStringList cells{first ? t.Tissue : QString(),
                              first ? t.Object : QString(),
                              first ? t.Posture : QString(),
                              first ? t.Place : QString(),
                              t.Side,
                              first ? t.State : QString(),
                              AngleText(row.Values.Angle),
                              t.TapTime,
                              t.Interval,
                              t.Delay};
            cells << valueTexts(row.Values);
            builder.tableRow(columns, cells, ReportFont::Table);
            first = false;
        }
        // Ten empty leading cells so that the values fall under the parameter columns. The label
        // sits in the Side column and spans the empty columns up to Delay.
        QStringList difference(10);
        difference[4] = QStringLiteral("Difference (%)");
        difference << valueTexts(group.Difference);
        builder.tableRow(columns, difference, ReportFont::TableBold, kShade);
        builder.line(kLeft, builder.y, kRight, builder.y, kHeadShade);
        builder.y += 10;
    }
    builder.note();
    builder.finish();
    return document;
}

ReportDocument LayOutReport(const MultiscanReport& report) {
    ReportDocument document;
    PageBuilder builder(document, report.Header);
    informationBlock(builder);
    builder.heading(QStringLiteral("Results"));

    const Qt::Alignment number = Qt::AlignRight;
    // One label column plus one column per parameter. The shares add up to 0.3 + 5 × 0.14 = 1.0.
    // No table head repeats on a page break, because repeatOnNewPage stays unset.
    std::vector<Column> columns{{QStringLiteral("Statistics"), 0.3}};
    for (const QString& head : parameterHeads()) {
        columns.push_back({head, 0.14, number});
    }
    for (const TMyRepRowMa& set : report.Sets) {
        // Starts a new page for a set when less than 360 units remain below the cursor.
        builder.ensure(kRowHeight * 10);
        const TMyStrQuad& t = set.Texts;
        builder.text(QRectF(kLeft, builder.y, kWidth, 40),
                     QStringLiteral("Set of measure %1").arg(set.RowId), ReportFont::Bold);
        builder.y += 40;
        builder.fittedText(QRectF(kLeft, builder.y, kWidth, 34),
                           profileTexts(t).join(QStringLiteral("  ·  ")), ReportFont::Body,
                           Qt::AlignLeft | Qt::AlignVCenter);
        builder.y += 34;
        // The four-argument arg fills %1 to %4 with strings in one pass, and the following arg
        // fills %5 with the count.
        builder.fittedText(
            QRectF(kLeft, builder.y, kWidth, 34),
            QStringLiteral("Tap time: %1   Interval: %2   Delay: %3   Angle: %4   Measurements: %5")
                .arg(t.TapTime, t.Interval, t.Delay, AngleText(set.Mean.Angle))
                .arg(set.Count),
            ReportFont::Small, Qt::AlignLeft | Qt::AlignVCenter);
        builder.y += 42;
        builder.tableHead(columns);
        const std::pair<QString, const TMyValTriple*> rows[] = {
            {QStringLiteral("Average"), &set.Mean},
            {QStringLiteral("Standard deviation"), &set.StdDev},
            {QStringLiteral("Variation coefficient %"), &set.VarCoef},
            {QStringLiteral("Median"), &set.Median},
            {QStringLiteral("Minimum"), &set.Min},
            {QStringLiteral("Maximum"), &set.Max}};
        // Rows alternate between unshaded and shaded, starting with Average unshaded.
        bool shade = false;
        for (const auto& [label, values] : rows) {
            builder.tableRow(columns, QStringList{label} + valueTexts(*values), ReportFont::Table,
                             shade ? kShade : QColor());
            shade = !shade;
        }
        builder.y += 24;
    }
    // The comparison block needs 144 units free below the cursor, or it starts a new page.
    builder.ensure(kRowHeight * 4);
    builder.text(QRectF(kLeft, builder.y, kWidth, 40), QStringLiteral("Set 2 against set 1"),
                 ReportFont::Bold);
    builder.y += 44;
    builder.tableHead(columns);
    QStringList differences{QStringLiteral("Difference of averages (%)")};
    QStringList significance{QStringLiteral("Significance by T-test (p < 0,05)")};
    // Difference and significance are read at the same index, one per parameter, so the Student
    // list is expected to have at least as many entries as AverageDifference.
    for (std::size_t i = 0; i < report.AverageDifference.size(); ++i) {
        differences << report.AverageDifference[i].Text();
        significance << StudentText(report.Student[i].verdict).toUpper();
    }
    builder.tableRow(columns, differences, ReportFont::TableBold, kShade);
    builder.tableRow(columns, significance, ReportFont::TableBold);
    builder.note();
    builder.finish();
    return document;
}

ReportDocument LayOutReport(const ComparisonReport& report) {
    ReportDocument document;
    PageBuilder builder(document, report.Header);
    informationBlock(builder);
    builder.heading(QStringLiteral("Results"));

    const Qt::Alignment number = Qt::AlignRight;
    // The first column has no title because it holds the row labels. The shares add up to 1.04,
    // which scale() absorbs.
    const std::vector<Column> columns{{QString(), 0.085},
                                      {QStringLiteral("Time of measure"), 0.15},
                                      {QStringLiteral("Tissue"), 0.065},
                                      {QStringLiteral("Object"), 0.11},
                                      {QStringLiteral("Position"), 0.06},
                                      {QStringLiteral("Location"), 0.06},
                                      {QStringLiteral("Side"), 0.05},
                                      {QStringLiteral("State"), 0.07},
                                      {QStringLiteral("Angle"), 0.045, number},
                                      {QStringLiteral("Tap time"), 0.05, number},
                                      {parameterHeads()[0], 0.06, number},
                                      {parameterHeads()[1], 0.055, number},
                                      {parameterHeads()[2], 0.065, number},
                                      {parameterHeads()[3], 0.055, number},
                                      {parameterHeads()[4], 0.06, number}};
    // Drawn once and never repeated, since this table has three rows.
    builder.tableHead(columns);
    const std::pair<QString, const ComparisonRow*> rows[] = {
        {QStringLiteral("Reference"), &report.Reference},
        {QStringLiteral("Current"), &report.Current}};
    for (const auto& [label, row] : rows) {
        // Builds ten leading cells (label, date and time, six profile texts, angle and tap time)
        // to match the ten descriptive columns, followed by the values.
        QStringList cells{label, row->Date + QLatin1Char(' ') + row->Time};
        cells << profileTexts(row->Texts) << AngleText(row->Values.Angle) << row->Texts.TapTime
              << valueTexts(row->Values);
        builder.tableRow(columns, cells, ReportFont::Table);
    }
    // The label goes in the first of ten otherwise empty cells and spans the nine empty cells
    // after it, so the change values line up under the parameter columns.
    QStringList change(10);
    change[0] = QStringLiteral("Difference (%)");
    for (const TMyDecNum& value : report.Change) {
        change << value.Text();
    }
    builder.tableRow(columns, change, ReportFont::TableBold, kShade);
    builder.note();
    builder.finish();
    return document;
}

bool WriteReportPdf(const ReportDocument& document, const QString& path, QString* error) {
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed export
    // leaves any earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    {
        // The writer is scoped so that it is destroyed, and has finished writing, before the file
        // is committed.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Palvex3"));
        writer.setTitle(QStringLiteral("Measurement report"));
        // At 600 dpi with zero margins, writer.width() and writer.height() cover the whole A4
        // sheet, about 4960 by 7016 device pixels. Each page is scaled onto that.
        writer.setResolution(600);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error) {
                *error = QStringLiteral("The PDF file could not be started.");
            }
            // Discards the temporary file, so nothing replaces path.
            file.cancelWriting();
            return false;
        }
        const QRectF page(0, 0, writer.width(), writer.height());
        for (int i = 0; i < document.PageCount(); ++i) {
            if (i > 0) {
                writer.newPage();
            }
            document.PaintPage(i, painter, page);
        }
        painter.end();
    }
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

namespace {

// "PLVXSNAP" and the layout of the stream; a new layout takes a new version.
constexpr quint64 kSnapshotMagic = 0x504c5658534e4150ULL;
constexpr quint32 kSnapshotVersion = 1;

}  // namespace

// Writes the magic number, the version, the title, the logo and the page count, then for each page
// its item count and each item's fields. ReadReportSnapshot must read them back in exactly this
// order.
bool WriteReportSnapshot(const ReportDocument& document, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    QDataStream stream(&file);
    // The stream version is fixed so that QString, QRectF, QColor and QImage keep the same
    // encoding whatever Qt version writes or reads the file.
    stream.setVersion(QDataStream::Qt_6_4);
    stream << kSnapshotMagic << kSnapshotVersion << document.Title() << document.logo()
           << static_cast<quint32>(document.PageCount());
    for (int i = 0; i < document.PageCount(); ++i) {
        const ReportPage& page = document.pages()[static_cast<std::size_t>(i)];
        // Counts and enum values are cast to fixed-width types so the stream layout does not
        // depend on the platform's int or size sizes.
        stream << static_cast<quint32>(page.items.size());
        for (const PageItem& item : page.items) {
            stream << static_cast<qint32>(item.kind) << item.rect << item.text
                   << static_cast<qint32>(item.font) << static_cast<qint32>(item.flags) << item.fill
                   << item.pen;
        }
    }
    // Checking the stream status before commit keeps a partly written stream from replacing the
    // target file.
    if (stream.status() != QDataStream::Ok || !file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

// document must point to a ReportDocument. It is assigned only on full success and left as it was
// on every failure.
bool ReadReportSnapshot(const QString& path, ReportDocument* document, QString* error) {
    QFile file(path);
    const auto failed = [error](const QString& reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    if (!file.open(QIODevice::ReadOnly)) {
        return failed(file.errorString());
    }
    QDataStream stream(&file);
    // Must match the version the writer used.
    stream.setVersion(QDataStream::Qt_6_4);
    quint64 magic = 0;
    quint32 version = 0;
    stream >> magic >> version;
    // Rejects any other file, and any snapshot written with a different layout version, before
    // reading further.
    if (magic != kSnapshotMagic || version != kSnapshotVersion) {
        return failed(QStringLiteral("The file is not a report snapshot."));
    }
    ReportDocument read;
    QString title;
    QImage logo;
    quint32 pageCount = 0;
    stream >> title >> logo >> pageCount;
    read.setTitle(title);
    read.setLogo(logo);
    // The loops also stop at the first stream error. A truncated file then fails the status check
    // after the loops instead of yielding a partial document.
    for (quint32 p = 0; p < pageCount && stream.status() == QDataStream::Ok; ++p) {
        quint32 itemCount = 0;
        stream >> itemCount;
        ReportPage page;
        for (quint32 i = 0; i < itemCount && stream.status() == QDataStream::Ok; ++i) {
            PageItem item;
            qint32 kind = 0;
            qint32 font = 0;
            qint32 flags = 0;
            stream >> kind >> item.rect >> item.text >> font >> flags >> item.fill >> item.pen;
            // Kind and font are stored as raw integers, so they are checked against the range from
            // zero to the last enumerator before being cast back.
            if (kind < 0 || kind > static_cast<qint32>(PageItem::Kind::Logo) || font < 0 ||
                font > static_cast<qint32>(ReportFont::TableBold)) {
                return failed(QStringLiteral("The report snapshot is damaged."));
            }
            item.kind = static_cast<PageItem::Kind>(kind);
            item.font = static_cast<ReportFont>(font);
            item.flags = flags;
            page.items.push_back(std::move(item));
        }
        read.pages().push_back(std::move(page));
    }
    if (stream.status() != QDataStream::Ok) {
        return failed(QStringLiteral("The report snapshot is damaged."));
    }
    *document = std::move(read);
    return true;
}

bool PrintReport(const ReportDocument& document, QPrinter& printer) {
    printer.setDocName(document.Title());
    // Full-page mode puts the painter's origin at the paper's corner, so the printer's margins do
    // not shift the page and the whole sheet is the target.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // Taking the full paper rectangle in device pixels at the printer's resolution lets PaintPage
    // scale the page onto the entire sheet.
    const QRectF page = printer.pageLayout().fullRectPixels(printer.resolution());
    for (int i = 0; i < document.PageCount(); ++i) {
        if (i > 0) {
            printer.newPage();
        }
        document.PaintPage(i, painter, QRectF(0, 0, page.width(), page.height()));
    }
    // The result of end() is returned, so a print job that fails while finishing is reported as
    // false.
    return painter.end();
}

// Draws the fallback logo: a 660 by 240 white image with a rounded square holding a white damped
// wave, followed by a word in the same blue.
QImage BuiltInReportLogo() {
    QImage logo(660, 240, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0x7a));
    painter.drawRoundedRect(QRectF(10, 20, 200, 200), 36, 36);
    // A damped oscillation, the shape every measurement records.
    QPainterPath wave;
    wave.moveTo(30, 120);
    // 161 points across 160 pixels. sin(8πt) gives four full periods, and the 70-pixel amplitude
    // decays by exp(−3.2t) to about 2.9 pixels at the right end.
    for (int x = 0; x <= 160; ++x) {
        const double t = x / 160.0;
        wave.lineTo(30 + x, 120 - 70 * std::exp(-3.2 * t) * std::sin(t * 4 * 3.14159265 * 2));
    }
    painter.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(104);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1f, 0x5f, 0x7a));
    painter.drawText(QRectF(232, 20, 428, 200), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Palvex"));
    return logo;
}

// The logo's place in the writable application data folder, which users can replace with their own
// bitmap.
QString ReportLogoPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/ReportLogo.bmp");
}

// Seeds the folder with the built-in logo on first use and afterwards always loads the file, so a
// replaced bitmap takes effect.
QImage ReportLogo() {
    const QString path = ReportLogoPath();
    // mkpath creates the data folder first, because save would fail if it were missing.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // If the logo cannot be saved, the failure is logged and the built-in image is used for
        // this call. Creation is tried again next time, since the file still does not exist.
        if (!BuiltInReportLogo().save(path, "BMP")) {
            LogReport(QStringLiteral("Could not write the report logo ") + path);
            return BuiltInReportLogo();
        }
    }
    // An existing file that cannot be decoded is logged and replaced by the built-in image, and
    // the file on disk is left untouched.
    QImage logo(path);
    if (logo.isNull()) {
        LogReport(QStringLiteral("Could not read the report logo ") + path);
        return BuiltInReportLogo();
    }
    return logo;
}

namespace {

// Tab-joined fields make one line in the text form. Each line starts with a tag naming its record.
QString joinTabs(const QStringList& fields) {
    return fields.join(QLatin1Char('\t'));
}

// Three leading lines, tagged report, subject and pattern, which all three text forms share.
QStringList headerLines(const ReportHeader& header) {
    const ReportSubject& s = header.Subject;
    return {joinTabs({QStringLiteral("report"), header.Title()}),
            joinTabs({QStringLiteral("subject"), s.Name, s.BirthDate, s.Gender, s.Height, s.Mass,
                      s.Bmi, s.DominantSide}),
            joinTabs({QStringLiteral("pattern"), header.Pattern.Name, header.Pattern.Mode,
                      header.Pattern.Multiplicity, header.Pattern.Measured})};
}

}  // namespace

// One "row N" line per measurement and one "difference N" line per group, where N is the group's
// number. Unlike the printed table, each row repeats every profile field.
QStringList ReportTextLines(const SymmetryReport& report) {
    QStringList lines = headerLines(report.Header);
    for (const SymmetryGroup& group : report.Groups) {
        for (const TMyRepRowSmr& row : group.Rows) {
            const TMyStrQuad& t = row.Texts;
            lines << joinTabs(QStringList{QStringLiteral("row ") + QString::number(group.Number),
                                          t.Tissue, t.Object, t.Posture, t.Place, t.Side, t.State,
                                          AngleText(row.Values.Angle), t.TapTime, t.Interval,
                                          t.Delay} +
                              valueTexts(row.Values));
        }
        lines << joinTabs(QStringList{QStringLiteral("difference ") + QString::number(group.Number),
                                      QStringLiteral("Difference (%)")} +
                          valueTexts(group.Difference));
    }
    return lines;
}

// Adds a "pattern2" line from the second pattern, then a "set" line and six statistic lines tagged
// with the set id for each set, and ends with the difference and significance lines. Each verdict
// is upper-cased as in the printed table.
QStringList ReportTextLines(const MultiscanReport& report) {
    QStringList lines = headerLines(report.Header);
    lines << joinTabs({QStringLiteral("pattern2"), report.Header.Pattern2->Name,
                       report.Header.Pattern2->Mode, report.Header.Pattern2->Multiplicity,
                       report.Header.Pattern2->Measured});
    for (const TMyRepRowMa& set : report.Sets) {
        const QString id = QString::number(set.RowId);
        lines << joinTabs(QStringList{QStringLiteral("set ") + id} + profileTexts(set.Texts) +
                          QStringList{set.Texts.TapTime, set.Texts.Interval, set.Texts.Delay,
                                      AngleText(set.Mean.Angle), QString::number(set.Count)});
        const std::pair<const char*, const TMyValTriple*> rows[] = {
            {"mean", &set.Mean},     {"sd", &set.StdDev}, {"cv", &set.VarCoef},
            {"median", &set.Median}, {"min", &set.Min},   {"max", &set.Max}};
        for (const auto& [name, values] : rows) {
            lines << joinTabs(QStringList{QLatin1String(name) + QLatin1Char(' ') + id} +
                              valueTexts(*values));
        }
    }
    QStringList differences{QStringLiteral("difference")};
    QStringList significance{QStringLiteral("significance")};
    for (std::size_t i = 0; i < report.AverageDifference.size(); ++i) {
        differences << report.AverageDifference[i].Text();
        significance << StudentText(report.Student[i].verdict).toUpper();
    }
    lines << joinTabs(differences) << joinTabs(significance);
    return lines;
}

// Adds "reference" and "current" lines tagged with each row's result id, followed by one "change"
// line holding the percentage changes.
QStringList ReportTextLines(const ComparisonReport& report) {
    QStringList lines = headerLines(report.Header);
    const std::pair<const char*, const ComparisonRow*> rows[] = {{"reference", &report.Reference},
                                                                 {"current", &report.Current}};
    for (const auto& [name, row] : rows) {
        lines << joinTabs(
            QStringList{QLatin1String(name) + QLatin1Char(' ') + QString::number(row->ResultId),
                        row->Date + QLatin1Char(' ') + row->Time} +
            profileTexts(row->Texts) +
            QStringList{AngleText(row->Values.Angle), row->Texts.TapTime} +
            valueTexts(row->Values));
    }
    QStringList change{QStringLiteral("change")};
    for (const TMyDecNum& value : report.Change) {
        change << value.Text();
    }
    lines << joinTabs(change);
    return lines;
}

}  // namespace palvex
