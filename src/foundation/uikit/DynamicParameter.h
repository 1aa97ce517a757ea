/*
 * Stores a type tag beside four separate values. The setters do not affect one another, so writing
 * a value leaves the tag as it was, and a caller has to set both for them to agree.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

enum class ParameterType { BOOL = 0, INT = 1, STRING = 2, DOVRA = 3 };

// One typed value set where the object is built; nothing in the game reads it.
class DynamicParameter final : public engine::Behaviour {
public:
    ParameterType type() const { return m_type; }
    void SetType(ParameterType t) { m_type = t; }
    bool boolParameter() const { return m_bool; }
    void SetBoolParameter(bool v) { m_bool = v; }
    int intParameter() const { return m_int; }
    void SetIntParameter(int v) { m_int = v; }
    const std::string& stringParameter() const { return m_string; }
    void SetStringParameter(std::string v) { m_string = std::move(v); }
    engine::GameObject* goParameter() const { return m_go.Get(); }
    void SetGoParameter(engine::GameObject* go) { m_go = go; }

private:
    // Getters do not consult the tag: after only SetBoolParameter(true), intParameter still
    // returns 0.
    ParameterType m_type = ParameterType::BOOL;
    bool m_bool = false;
    int m_int = 0;
    std::string m_string;
    // Null until set, so readers must check it.
    engine::Ref<engine::GameObject> m_go;
};
