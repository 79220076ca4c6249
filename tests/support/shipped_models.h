#pragma once
// The page models and logos the program ships (data/*.pcp, data/*.bmp), for the tests whose
// prints carry a cover as an installation has it.
#include <QString>

namespace quib::test {

// Copies the shipped models and logos into folder; false when one could not be copied.
bool CopyShippedModels(const QString& folder);

}  // namespace quib::test
