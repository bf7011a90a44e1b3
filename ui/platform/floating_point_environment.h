#pragma once

namespace tolvane {

// Puts the hardware floating-point unit in its default state: round to
// nearest, every fault masked, no flag pending. The figures do not depend on
// it (they are computed in software); Qt's own geometry and painting do.
void LoadFloatingPointEnvironment();

} // namespace tolvane
