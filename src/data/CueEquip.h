/*
 * Holds one cue's price, levels and asset names, set at construction and then only read. The
 * constructors chain: the copying forms take what they aren't given from the source cue and end in
 * the thirteen-argument form. The stored name stays unlocalized, since ToData finds the catalogue
 * cue by it.
 */
#pragma once

#include <cstdint>
#include <string>

class CueData;

enum class CueEquipType : int { Standard = 0, Premium = 1, Country = 2, Exclusive = 3 };

// The older authored cue record the catalogue still carries; it maps to a CueData by name.
// Meshes, textures and effects are named assets.
class CueEquip {
public:
    CueEquip() = default;
    // Texture and cue effect stay empty here, so hasFX() is false for records made this way.
    CueEquip(std::string name, int32_t index, CueEquipType tag, bool isHardCash, int32_t price, int32_t maxCharges,
             int32_t powerLevel, int32_t aimLevel, int32_t spinLevel, int32_t timeLevel, std::string mesh,
             std::string ballFx, std::string shotFx)
        : m_cueName(std::move(name)), m_cueIndex(index), m_cueTag(tag), m_isHardCash(isHardCash), m_cuePrice(price),
          m_cueMaxCharges(maxCharges), m_powerLevel(powerLevel), m_aimLevel(aimLevel), m_spinLevel(spinLevel),
          m_timeLevel(timeLevel), m_cueMesh(std::move(mesh)), m_cueBallFx(std::move(ballFx)),
          m_cueShotFx(std::move(shotFx)) {}
    CueEquip(std::string name, int32_t index, CueEquipType tag, bool isHardCash, int32_t price, int32_t maxCharges,
             int32_t powerLevel, int32_t aimLevel, int32_t spinLevel, int32_t timeLevel, std::string mesh,
             std::string texture, std::string cueFX, std::string ballFx, std::string shotFx)
        : CueEquip(std::move(name), index, tag, isHardCash, price, maxCharges, powerLevel, aimLevel, spinLevel,
                   timeLevel, std::move(mesh), std::move(ballFx), std::move(shotFx)) {
        // Assigned in the body because a delegating constructor can't initialize members as well.
        m_cueTexture = std::move(texture);
        m_cueFX = std::move(cueFX);
    }
    // The copying forms leave the time level, the texture and the effect object unset.
    CueEquip(std::string name, const CueEquip& cue)
        : CueEquip(std::move(name), cue.m_powerLevel, cue.m_aimLevel, cue.m_spinLevel, cue.m_cueMaxCharges, cue) {}
    // Replaces the three levels and keeps the source's charges. It copies the stored field, not
    // cueMaxCharges(), so the debug value of 3 never ends up in a copy.
    CueEquip(std::string name, int32_t powerLevel, int32_t aimLevel, int32_t spinLevel, const CueEquip& cue)
        : CueEquip(std::move(name), powerLevel, aimLevel, spinLevel, cue.m_cueMaxCharges, cue) {}
    // The charges come after the levels here but before them in the full forms; all are int32_t,
    // so the compiler won't notice a swap.
    CueEquip(std::string name, int32_t powerLevel, int32_t aimLevel, int32_t spinLevel, int32_t maxCharges,
             const CueEquip& cue)
        : CueEquip(std::move(name), cue.m_cueIndex, cue.m_cueTag, cue.m_isHardCash, cue.m_cuePrice, maxCharges,
                   powerLevel, aimLevel, spinLevel, 0, cue.m_cueMesh, cue.m_cueBallFx, cue.m_cueShotFx) {}

    std::string cueName() const;
    const std::string& cueUnlocalizedName() const { return m_cueName; }
    const std::string& ID() const { return m_cueName; }
    int32_t cueIndex() const { return m_cueIndex; }
    CueEquipType cueTag() const { return m_cueTag; }
    bool isHardCash() const { return m_isHardCash; }
    int32_t cuePrice() const { return m_cuePrice; }
    // 3 while debug logging is on.
    int32_t cueMaxCharges() const;
    int32_t powerLevel() const { return m_powerLevel; }
    int32_t aimLevel() const { return m_aimLevel; }
    int32_t spinLevel() const { return m_spinLevel; }
    int32_t timeLevel() const { return m_timeLevel; }
    // A copy can total less than its source because the time level becomes 0: levels 3, 2, 4 and 5
    // make 14, and a plain copy has 9.
    int32_t cueLevel() const { return m_powerLevel + m_aimLevel + m_spinLevel + m_timeLevel; }
    const std::string& cueMesh() const { return m_cueMesh; }
    const std::string& cueTexture() const { return m_cueTexture; }
    const std::string& cueFX() const { return m_cueFX; }
    bool hasFX() const { return !m_cueFX.empty(); }
    const std::string& cueBallFx() const { return m_cueBallFx; }
    const std::string& cueShotFx() const { return m_cueShotFx; }
    // The catalogue cue of the same name.
    CueData* ToData() const;

private:
    std::string m_cueName;
    int32_t m_cueIndex = 0;
    CueEquipType m_cueTag = CueEquipType::Standard;
    bool m_isHardCash = false;
    // This price and the 10 charges below apply only to a default-constructed record; the other
    // constructors set both.
    int32_t m_cuePrice = 100;
    int32_t m_cueMaxCharges = 10;
    int32_t m_powerLevel = 0, m_aimLevel = 0, m_spinLevel = 0, m_timeLevel = 0;
    std::string m_cueMesh;
    std::string m_cueTexture;
    std::string m_cueFX;
    std::string m_cueBallFx, m_cueShotFx;
};
