// Every benchmark program names the build it was compiled under in its report's context, so a
// number is never read without knowing whether the code was optimised.
#include <benchmark/benchmark.h>

namespace kelu {

namespace {

const bool registered = [] {
    benchmark::AddCustomContext("build_type", KELU_BUILD_TYPE);
    return true;
}();

} // namespace

}  // namespace kelu
