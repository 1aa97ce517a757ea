#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <utility>

// One table look of the catalogue: its name key, the cloth texture and the cloth and rail colours
// the table is dressed in.
class PoolTable {
public:
    int32_t tableIndex = -1;

    PoolTable() = default;
    PoolTable(std::string tableName, std::string tableTexture, engine::Color clothColor, engine::Color railColor)
        : m_tableName(std::move(tableName)), m_tableTexture(std::move(tableTexture)), m_clothColor(clothColor),
          m_railColor(railColor) {}

    const std::string& tableName() const { return m_tableName; }
    const std::string& tableTexture() const { return m_tableTexture; }
    const engine::Color& clothColor() const { return m_clothColor; }
    const engine::Color& railColor() const { return m_railColor; }

    void Init(int32_t index) { tableIndex = index; }
    void Init() { tableIndex = -1; }

private:
    std::string m_tableName;
    std::string m_tableTexture;
    engine::Color m_clothColor = engine::Color::Green();
    engine::Color m_railColor = engine::Color::Black();
};
