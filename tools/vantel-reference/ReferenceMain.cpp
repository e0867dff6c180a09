// Writes the engine's stored reference (tests/support/EngineReference.h) from the engine as it is
// built. Run it only from an engine whose output is trusted, before work that changes the order
// of arithmetic:
//   cmake --build build --target vantel-reference
//   build/tools/vantel-reference tests/dsp/data/engine-reference.bin
// VANTEL_SIMD=sse2 writes it from the baseline kernels (they must give the same file).
#include "EngineReference.h"
#include "tools/common/SimdFromEnvironment.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    vantel::tools::limitSimdFromEnvironment();
    std::printf ("instruction set: %s\n", vantel::simd::name (vantel::simd::active()));
    std::vector<std::vector<double>> all;
    for (const auto& c : enginereference::cases())
    {
        all.push_back (enginereference::render (c));
        std::printf ("%s\n", c.name().c_str());
    }
    if (! enginereference::write (argv[1], all))
    {
        std::fprintf (stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
