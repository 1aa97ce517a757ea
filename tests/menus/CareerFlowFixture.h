#pragma once

#include "MenuFlowFixture.h"
#include "boot/Consts.h"
#include "data/CasinoData.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/ui/Button.h"
#include "menus/CasinoEntry.h"
#include "menus/CasinoUI.h"
#include "menus/LevelConfirmUI.h"
#include "menus/LevelEntry.h"
#include "menus/LevelUI.h"
#include "menus/PagedScroll.h"

#include <gtest/gtest.h>

namespace menustest {

// The menu booted, with the career's screens at hand and taps that walk the career map.
class CareerFlow : public MenuFlow {
protected:
    using CasinoUI = Korvane::UI::Casino::CasinoUI;
    using LevelUI = Korvane::UI::Casino::LevelUI;
    using LevelEntry = Korvane::UI::Casino::LevelEntry;
    using LevelConfirmUI = Korvane::UI::LevelConfirmUI;

    CasinoUI* Casinos() { return h.engine().FindObjectOfType<CasinoUI>(true); }
    LevelUI* Levels() { return h.engine().FindObjectOfType<LevelUI>(true); }
    LevelConfirmUI* Confirm() { return h.engine().FindObjectOfType<LevelConfirmUI>(true); }

    // The object of that name anywhere under `under`, shown or not.
    static engine::GameObject* FindUnder(engine::GameObject& under, const std::string& name) {
        for (engine::Transform* c : under.transform().children()) {
            if (c->gameObject().name() == name) return &c->gameObject();
            if (auto* f = FindUnder(c->gameObject(), name)) return f;
        }
        return nullptr;
    }

    static void SetProgress(int done) {
        Profile& profile = Profile::instance();
        profile.careerLevelsComplete(done);
    }

    // From the main page through the Career button to the casino list.
    void OpenCareer() {
        if (auto* menu = Menu()) menu->ShowPanel(Korvane::UI::MainMenu::Panel::Main);
        h.StepFrames(1);
        Tap(Widget("Career"));
        ASSERT_NE(Shown(), nullptr);
        ASSERT_EQ(Shown()->name(), "Casinos");
    }

    // Taps the casino's card and waits for its path to settle on its focus, when it has one.
    void OpenCasino(size_t index, bool expectFocus = true) {
        CasinoUI* list = Casinos();
        ASSERT_NE(list, nullptr);
        ASSERT_LT(index, list->Entries.size());
        Tap(Widget("Frame", &list->Entries[index]->gameObject()));
        ASSERT_NE(Shown(), nullptr);
        ASSERT_EQ(Shown()->name(), "CasinosLevels");
        if (expectFocus) {
            ASSERT_TRUE(RunUntil([this] { return Levels()->EndInitPhase; }, 10.0)) << "the path never settled";
        } else {
            h.StepFrames(60);
        }
    }

    LevelEntry* Node(size_t page) {
        LevelUI* list = Levels();
        return list && page < list->Entries.size() ? list->Entries[page].Get() : nullptr;
    }
    LevelEntry* Focused() {
        LevelUI* list = Levels();
        for (auto& node : list->Entries)
            if (node && LevelEntry::CurrentSelection() == &node->gameObject()) return node.Get();
        return nullptr;
    }
};

} // namespace menustest
