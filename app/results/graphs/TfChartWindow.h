#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <vector>

class QAction;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QPrinter;
class QXYSeries;

// The frame of every graph window: the chart with its footer below, and the
// commands to copy the picture, save it as JPEG and print it. The window frees
// itself when closed.
class TfChartWindow : public QWidget {
    Q_OBJECT

public:
    TfChartWindow(const QString& formName, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {820, 600}; }
    QChart* Chart() const { return chart_; }
    QChartView* ChartView() const { return view_; }
    QString FooterText() const;
    QAction* CopyAction() const { return copy_; }
    QAction* SaveAction() const { return save_; }
    QAction* PrintAction() const { return print_; }

    // The chart and its footer drawn on white.
    QImage ChartImage() const;
    // Writes ChartImage() as a JPEG picture through a temporary file.
    bool SaveChartTo(const QString& path, QString* error) const;
    // Draws the picture stretched over the page within margins of 4 % on every side.
    void PrintChart(QPrinter& printer) const;

    // The texts shown beside the points of a series (their marks); the count of
    // marks added.
    int AddMarks(QXYSeries* series, const std::vector<QPointF>& points, const QStringList& labels);
    int MarkCount() const { return static_cast<int>(marks_.size()); }

protected:
    void SetFooter(const QStringList& lines, bool fixedPitch = false);
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void copyChart();
    void saveChart();
    void printChart();
    void placeMarks();

private:
    struct Mark {
        QXYSeries* series;
        QPointF point;
        QGraphicsSimpleTextItem* item;
    };

    QChart* chart_;
    QChartView* view_;
    QLabel* footer_;
    QWidget* picture_;
    QAction* copy_;
    QAction* save_;
    QAction* print_;
    std::vector<Mark> marks_;
};
