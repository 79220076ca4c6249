#include "core/settings.h"

namespace quib {

SystemSettings Settings;

void LoadSystemSettings() { Settings = SystemSettings(); }

bool SaveSystemSettings() { return true; }

void SanitiseRoundingCodes() {}

}  // namespace quib
