#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class Chalk;
class CostsInfo;
class CueController;
class Item;

namespace Korvane::Core {

// The chalk picker: the rows the player equips a chalk from, and one unit of the equipped chalk
// spent on every stroke of either side (the first, default chalk is never used up).
class ChalkController : public engine::Behaviour {
public:
    struct ChalkData {
        std::string chalkID;
        Chalk* chalk = nullptr;
        std::string nameDisplay, inventoryCount; // as last shown

        const std::string& ChalkID() const { return chalkID; }
        void Setup(Chalk* resolved);
        void RefreshUI();
    };

    engine::Ref<CueController> cueController;
    std::vector<ChalkData> datas;
    std::string inventoryCount; // the equipped chalk's count, "+" when none

    const ChalkData* CurrentChalk() const { return m_current; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnShot();
    void ChooseChalk(int value);
    void Equip(ChalkData& data);
    void RefreshgUI();

private:
    engine::Routine SpendAfterLaunch();
    void Spend();
    void OnEquip(Item& item);
    ChalkData* m_current = nullptr;
    CueController* m_followedCue = nullptr;
    std::vector<Item*> m_followedItems;
    bool m_started = false;
};

} // namespace Korvane::Core
