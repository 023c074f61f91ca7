#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

#include "graph_points.h"
#include "graph_requests.h"

// The acceleration signal of one measurement: conversion of the stored samples,
// the footer of its graph and its text export.
namespace palvex {

// The signal is sampled 1272 times in 400 ms and sample 7 is time 0.
double SamplingTimeMs(int sampleIndex);
// Four mG per unit of the raw value above the graph's zero line.
double AccelerationMg(double rawValue, double zeroLine);
// The graph's samples as (ms, mG) points, in sample order.
std::vector<QPointF> AccelerationPoints(const ResultGraph& graph);

// The three footer lines of the acceleration graph.
QStringList AccelerationFooter(const AccelerationGraphRequest& request);

// The separator of the export: the first character of the trimmed setting
// text; ';' when it is empty.
QChar ExportSeparator(const QString& settingText);

// The whole export text: the header line, then one line per sample, the first
// one continued with the details of the measurement. Lines end with "\r\n".
QString AccelerationExportText(const ResultGraph& graph, const ResultExportDetails& details,
                               QChar separator);

// Loads the result's graph and details through the program's connection and
// writes the export as UTF-8 through a temporary file, so that a failure leaves
// an existing file whole. The separator comes from fntweaks.CSVFieldSeparator.
// False with the reason in *error.
bool WriteAccelerationExport(qint64 resultId, const QString& path, QString* error);

}  // namespace palvex
