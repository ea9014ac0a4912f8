#pragma once

#include <vector>

// The same probe run on the engine as built for the product and on copies of it built at -O0,
// at -O2, at -O3 for processors with fused multiply-add (run only where there is one), and with
// the lanes as two plain doubles, the form for processors without SSE2: filter designs over a
// spread of inputs, the lanes' operations on values at the edges, then the varied script through
// the engine sample by sample and in blocks. The first ten values are the two worked filter
// designs at 44.1 kHz.
std::vector<double> runProbeDefault();
std::vector<double> runProbeAtO0();
std::vector<double> runProbeAtO2();
std::vector<double> runProbeAtFma();
std::vector<double> runProbeAtScalar();
