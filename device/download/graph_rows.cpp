/*
 * Stores each result's packed graph: signed samples are unpacked and shifted by their zero line,
 * then one graafik row and one gpunkt row per kept sample are inserted through statements prepared
 * once.
 */
#include "graph_rows.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "link/graph_unpack.h"
#include "link/uid.h"
#include "operations/signal/zero_line.h"

namespace palvex {

GraphWriter::GraphWriter(Database& db)
    : m_graph(db.prepare("insert into graafik (graafik_id, tulemus, nulltelg) values (?, ?, ?)")),
      m_point(db.prepare(
          "insert into gpunkt (gpunkt_id, graafik, indeks, vaartus) values (?, ?, ?, ?)")) {
    // The seconds go in the top 32 bits: at time 1000 the floor is 4294967296000, raised to one
    // past the greatest key when that is higher.
    const int64_t secondStart = static_cast<int64_t>(std::time(nullptr)) << 32;
    const int64_t greatest =
        db.queryInt64("select coalesce(max(gpunkt_id), 0) from gpunkt").value_or(0);
    m_nextPointKey = std::max(secondStart, greatest + 1);
}

void GraphWriter::insert(const Result& result) {
    const std::string& packed = result.graph();
    std::vector<double> samples =
        unpackGraph(std::span(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()),
                    SampleSign::Signed);
    signal::subtractZeroLine(samples);
    const int zero = signal::zeroLine(samples).value_or(0);
    const int64_t graphKey = newKey();
    m_graph.bind(graphKey, result.uid(), zero).run();
    // A 1500-sample graph stores 1280 points with indexes 0 to 1279; each value is stored rounded
    // down.
    const std::size_t count = std::min(samples.size(), kMaxSamples);
    for (std::size_t k = 0; k < count; ++k) {
        m_point.bind(m_nextPointKey++, graphKey, static_cast<int64_t>(k), std::floor(samples[k]))
            .run();
    }
}

}  // namespace palvex
