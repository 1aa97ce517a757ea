#include "foundation/uikit/QuickLocalize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"

namespace Korvane::UI::Inventory {

void QuickLocalize::Awake() {
    if (!skrivoVesk) skrivoVesk = GetComponent<engine::ui::Text>();
}

void QuickLocalize::Start() {
    // The keys were captured by the first Apply; taking the localised text here would lose them
    // and a later language change could not localise the label again.
    if (m_original.empty() && skrivoVesk) m_original = skrivoVesk->text;
}

void QuickLocalize::Apply() {
    if (!skrivoVesk || !skrivoVesk->IsAlive()) return;
    if (m_original.empty()) m_original = skrivoVesk->text;
    skrivoVesk->SetText(engine::ui::Localization::Current().ReplaceKeys(m_original));
}

} // namespace Korvane::UI::Inventory
