#pragma once

#include <vector>

// The same probe run on the engine as built for the product and on copies of it built at -O0,
// at -O2, and at -O3 for processors with fused multiply-add (run only where there is one):
// filter designs over a spread of inputs, then the varied script through the engine. The first
// ten values are the two worked filter designs at 44.1 kHz.
std::vector<double> runProbeDefault();
std::vector<double> runProbeAtO0();
std::vector<double> runProbeAtO2();
std::vector<double> runProbeAtFma();
