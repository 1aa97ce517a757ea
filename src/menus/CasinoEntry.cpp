/*
 * Fills one casino card from a CasinoData record and the current profile. Setup keeps the record,
 * swaps in the two pictures, then passes the numbers to RefreshPrize and RefreshCount, which write
 * them into copies of the label templates. CaptureTemplates has to run before the first write,
 * since a filled label no longer holds its {0} and {1} marks.
 */
#include "menus/CasinoEntry.h"

#include "data/CasinoData.h"
#include "data/Profile.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiResources.h"

#include <algorithm>

namespace Korvane::UI::Casino {

namespace {

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains the mark is not
    // replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A missing image, an empty name or an unknown sprite leaves the current picture in place.
void Show(engine::ui::Image* image, const std::string& sprite) {
    if (!image || sprite.empty()) return;
    if (const auto* found = engine::Engine::Current().Service<engine::ui::UiResources>().FindSprite(sprite))
        image->sprite = found;
}

} // namespace

void CasinoEntry::CaptureTemplates() {
    if (m_captured) return;
    m_captured = true;
    if (prizeText) OriginalPrizeText = prizeText->text;
    if (betText) OriginalBetText = betText->text;
    if (countText) OriginalCountText = countText->text;
}

void CasinoEntry::Setup(std::shared_ptr<::CasinoData> casino) {
    CaptureTemplates();
    CasinoData = std::move(casino);
    if (!CasinoData) return;
    Show(background.Get(), CasinoData->CardBackground());
    Show(logo.Get(), CasinoData->Logo());
    RefreshPrize(CasinoData->Reward(), CasinoData->Cost());
    const Profile* profile = Profile::current();
    const int done = profile ? profile->careerLevelsComplete() : 0;
    const int total = CasinoData->TotalLevels();
    // With MinLevel 10 and 5 levels, 12 completed levels give 2, 4 give 0 and 30 give 5. The inner
    // max keeps the upper bound from falling below 0, which std::clamp requires.
    RefreshCount(std::clamp(done - CasinoData->MinLevel(), 0, std::max(0, total)), total);
}

void CasinoEntry::RefreshPrize(int prize, int bet) {
    if (prizeText) prizeText->text = ReplaceAll(OriginalPrizeText, "{0}", std::to_string(prize));
    if (betText) betText->text = ReplaceAll(OriginalBetText, "{0}", std::to_string(bet));
}

void CasinoEntry::RefreshCount(int completeCount, int totalCount) {
    if (countText)
        countText->text = ReplaceAll(ReplaceAll(OriginalCountText, "{0}", std::to_string(completeCount)), "{1}",
                                     std::to_string(totalCount));
    // An empty casino fills nothing.
    if (countFill)
        countFill->fillAmount =
            totalCount > 0 ? static_cast<float>(completeCount) / static_cast<float>(totalCount) : 0.0f;
}

} // namespace Korvane::UI::Casino
