#pragma once

#include "PortEnumerator.h"

namespace palvex::test {

// The ports a test says are attached, in the order it gives.
class FakePortEnumerator : public PortEnumerator {
public:
    QStringList Ports() const override { return ports; }
    QStringList ports;
};

}  // namespace palvex::test
