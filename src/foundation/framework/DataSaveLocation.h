#pragma once

namespace Plimber {

// LOCAL is the preference store; anything else never touches it.
enum class DataSaveLocation { UNDEFINED = 0, LOCAL = 1 };

} // namespace Plimber
