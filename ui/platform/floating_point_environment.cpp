#include "floating_point_environment.h"

#include <cfenv>

namespace tolvane {

void LoadFloatingPointEnvironment() {
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace tolvane
