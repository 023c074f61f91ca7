/*
 * Wraps a stream so that each write and each read is logged as one hex line to a given FILE, with
 * an empty read shown as a time-out. Data passes through to the inner stream unchanged.
 */
#include "TracingStream.h"

#include <gtest/gtest.h>

#include "ScriptedStream.h"

namespace palvex::test {
namespace {

TEST(TracingStream, OneHexLinePerReadAndWriteTimeOutsIncluded) {
    auto inner = std::make_unique<ScriptedStream>();
    ScriptedStream* line = inner.get();
    line->queue({0x02, 0xAB});
    char buffer[256] = {};
    // One byte is kept back so the buffer stays zero-terminated for the string compare.
    std::FILE* out = fmemopen(buffer, sizeof buffer - 1, "w");
    {
        TracingStream traced(std::move(inner), out);
        const uint8_t request[] = {0x02, 0x0F};
        traced.write(request, sizeof request);
        uint8_t reply[4];
        EXPECT_EQ(traced.read(reply, sizeof reply), 2u);
        EXPECT_EQ(traced.read(reply, sizeof reply), 0u);
        // Checked inside the scope, because the inner stream is owned by the tracer and is
        // destroyed with it.
        EXPECT_EQ(line->written(), (Bytes{0x02, 0x0F}));
    }
    std::fclose(out);
    EXPECT_STREQ(buffer, "palvex tx 02 0f\npalvex rx 02 ab\npalvex rx (time-out)\n");
}

}  // namespace
}  // namespace palvex::test
