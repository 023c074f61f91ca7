#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

#include "report_data.h"

class QPainter;
class QPrinter;

// The page layouts of the reports: a report is laid out once into pages of
// drawing items on an A4 sheet measured in tenths of a millimetre, then painted
// onto any device (preview, printer, PDF) at that device's scale.
namespace palvex {

enum class ReportFont { Body, Bold, Small, Heading, Title, TableHead, Table, TableBold };

struct PageItem {
    enum class Kind { Text, Line, Box, Logo };
    Kind kind = Kind::Text;
    QRectF rect;  // a line runs from the top left to the bottom right corner
    QString text;
    ReportFont font = ReportFont::Body;
    int flags = 0;  // Qt::Alignment and text flags
    QColor fill;    // boxes: fill, invalid for none
    QColor pen;     // lines and box frames, invalid for none
};

struct ReportPage {
    std::vector<PageItem> items;
};

class ReportDocument {
public:
    static constexpr double kPageWidth = 2100;  // A4 in tenths of a millimetre
    static constexpr double kPageHeight = 2970;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Paints one page into the target rectangle of the painter's device.
    void PaintPage(int index, QPainter& painter, const QRectF& target) const;
    // The texts of a page in drawing order (for the tool's checks and tests).
    QStringList PageTexts(int index) const;
    const QString& Title() const { return title_; }

    std::vector<ReportPage>& pages() { return pages_; }
    const std::vector<ReportPage>& pages() const { return pages_; }
    void setLogo(const QImage& logo) { logo_ = logo; }
    void setTitle(const QString& title) { title_ = title; }
    const QImage& logo() const { return logo_; }

private:
    std::vector<ReportPage> pages_;
    QImage logo_;
    QString title_;
};

ReportDocument LayOutReport(const SymmetryReport& report);
ReportDocument LayOutReport(const MultiscanReport& report);
ReportDocument LayOutReport(const ComparisonReport& report);

// Writes the document as PDF (creator "Palvex3", title "Measurement report",
// fonts embedded) through a temporary file; false with the reason on failure.
bool WriteReportPdf(const ReportDocument& document, const QString& path, QString* error);
// The snapshot of a laid-out report (pages, logo, title) that the preview saves
// and opens again; false with the reason on failure.
bool WriteReportSnapshot(const ReportDocument& document, const QString& path, QString* error);
bool ReadReportSnapshot(const QString& path, ReportDocument* document, QString* error);

// Prints every page on the printer as it is set up.
bool PrintReport(const ReportDocument& document, QPrinter& printer);

// "ReportLogo.bmp" in the user's data folder (the program's folder may not be
// writable), where the settings page keeps an uploaded logo.
QString ReportLogoPath();
// The logo file; written from the built-in logo first when missing.
QImage ReportLogo();
QImage BuiltInReportLogo();

// One line per row of the report, fields separated by tabs, the values as printed.
QStringList ReportTextLines(const SymmetryReport& report);
QStringList ReportTextLines(const MultiscanReport& report);
QStringList ReportTextLines(const ComparisonReport& report);

}  // namespace palvex
