#pragma once

#include "data/EconomyFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "foundation/uikit/BackManager.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupButtonAd.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupSystem.h"
#include "ingame_ui/TimedButton.h"
#include "services/MobileNotification.h"

#include <string>
#include <vector>

namespace popuptest {

using namespace Korvane::UI::Popup;
using Korvane::UI::TimedAdButton;
using Korvane::UI::TimedButton;
using Price = Korvane::UI::CurrencyCore::CurrencyUI::Currency;

// A game clock the test moves by hand; synced unless told otherwise.
struct FakeClock {
    bool synced = true;
    UtcTime now = UtcTimeText::FromIso8601("2026-12-27T10:00:00Z").value();
    void Install() {
        TimedButton::SetClock({[this] { return synced; }, [this] { return now; }});
    }
    void Advance(double seconds) { now += std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0)); }
};

// A rewarded-ad network that answers each video with the result the test chose.
struct FakeAds {
    bool ready = true;
    bool grant = true;
    int shown = 0;
    void Install() {
        TimedAdButton::SetAds({[this] { return ready; },
                               [this](std::function<void(bool)> onWatched, const std::string&) {
                                   ++shown;
                                   if (onWatched) onWatched(grant);
                               }});
    }
};

// A new player on the shipped tables with the popup view, a back manager and a fake clock.
class PopupTest : public economytest::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Made now, offline: made online it would reload the game data from the shipped file.
        Korvane::Core::GameData::Instance();
        clock.Install();
        ads.Install();
        engine::GameObject::Create("Back")->AddComponent<Korvane::Core::BackManager>();
        view = PopupSystem::Create();
        Step(1);
        ASSERT_EQ(PopupSystem::Instance(), view);
    }
    void TearDown() override {
        TimedButton::SetClock({});
        TimedAdButton::SetAds(m_realAds);
        engine::Settings::Get().Set("network", "none");
        EconomyTest::TearDown();
    }

    void Step(int frames = 30) { h.StepFrames(frames); }
    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (const auto& d : view->HistoryData())
            out.push_back(d->Title);
        return out;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    static bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }
    static ButtonDataPtr Button(const std::string& text, std::function<void()> cb = {}) {
        return std::make_shared<ButtonData>(text, std::move(cb));
    }

    FakeClock clock;
    FakeAds ads;
    PopupSystem* view = nullptr;

private:
    TimedAdButton::AdsSource m_realAds = TimedAdButton::Ads();
};

} // namespace popuptest
