#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::ui {
class Text;
}
namespace Korvane::UI::Popup {
class PopupSystem;
}
class CueData;
class UI3DMesh;

// The bundle offer panel of the popup view, and the rule of when a bundle may be offered: online,
// not obtained yet, its first career stage reached, not expired, and enough matches since it last
// showed. Buying it grants its gold, items and cue.
class PopupOffer final : public engine::Behaviour {
public:
    static constexpr const char* TIMER_ENTRY = "timers";
    static constexpr const char* REPLACE_KEY = "{0}";

    // A bundle's row of "bundles"; quantities read 0 where a cell is missing.
    struct Bundle {
        std::string ID, Name, Cue;
        // The image's name (the id when the cell is empty), the sale badge and the store's kind of offer.
        std::string SpriteName, Sale, OfferType;
        int ChipQuantity = 0, ChalkQuantity = 0, GloveQuantity = 0, GhostQuantity = 0, RedoQuantity = 0;
        int FirstStage = -1, RepeatRate = 0, ExpireMinutes = 0, Order = -1;
        static Bundle Read(const std::string& id);
    };

    // The device's local clock in 100 ns ticks since the start of year 1; the system's when unset.
    inline static std::function<int64_t()> LocalTicks;
    inline static std::function<bool()> Online;

    engine::ui::Text* title = nullptr;
    engine::ui::Text* chipsValue = nullptr;
    engine::ui::Text *gloveQuantity = nullptr, *undoQuantity = nullptr, *chalkQuantity = nullptr,
                     *ghostQuantity = nullptr;
    engine::ui::Text *cueName = nullptr, *cueLevel = nullptr;
    // The bundle's cue in 3D, in the "CueModel" slot beside the buy button; hidden without a cue.
    UI3DMesh* cueModel = nullptr;

    // Builds the panel inside the view's offer panel and binds it to the view and the post-match flow.
    static PopupOffer* Attach(Korvane::UI::Popup::PopupSystem& view);
    static PopupOffer* Current() { return s_current; }

    bool CheckOfferShow(const std::string& packID, bool autoShow = true);
    bool CheckExpireByTyme(const std::string& packID);
    bool CheckHoldByMatchesPlayed(const std::string& packID, bool moveMark);
    void Populate(const std::string& packID);
    void RefreshUI();
    void Close();
    void Buy();
    // Gives the bundle's contents and marks it obtained.
    static void Grant(const Bundle& bundle);
    // Only the gold, chalk and boosters of the bundle, each when its quantity is positive.
    static void GrantItems(const Bundle& bundle);

    const Bundle& ShopData() const { return m_shop; }
    CueData* Cue() const { return m_cue; }
    int64_t TimerEnd() const { return m_timerEnd; }
    int64_t MatchEnd() const { return m_matchEnd; }

    void OnDestroy() override;

private:
    void BuildPanel();
    static int64_t Now();
    static int64_t Played();
    void FetchExpireDate(const std::string& packID, int minutes);
    void SetExpireDate(const std::string& packID, int minutes);
    void FetchMatchesPlayed(const std::string& packID);
    void SetMatchesInterval(bool first, const std::string& packID);

    inline static PopupOffer* s_current = nullptr;
    bool m_built = false;
    Bundle m_shop;
    CueData* m_cue = nullptr;
    int64_t m_timerEnd = 0;
    int64_t m_matchEnd = 0;
};
