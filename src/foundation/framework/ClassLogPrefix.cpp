/*
 * Builds the class tag put before log lines. ShortTypeName turns a C++ type into a short name
 * without its namespace, and BuildClassLogPrefix colours a name where that applies and then
 * encloses it, so the colour tags sit inside the brackets.
 */
#include "foundation/framework/ClassLogPrefix.h"

#include "engine/core/Application.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Plimber::Internal {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free and
    // not delete. If demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Keep what follows the last top-level "::"; "<...>" and "(...)" nest.
    size_t start = 0;
    // Depth keeps a "::" inside template arguments from moving the start: in Foo::Bar<int,
    // std::pair<A, B>> only the one after Foo counts.
    int depth = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2;
    }
    const std::string base = full.substr(start);
    const size_t open = base.find('<');
    if (open == std::string::npos) return base;
    // One more than the commas at depth 1. In the same example the comma inside pair is at depth
    // 2, so Bar has two parameters and the name ends in a backtick and 2.
    int parameters = 1;
    depth = 0;
    for (size_t i = open; i < base.size(); ++i) {
        const char c = base[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (c == ',' && depth == 1)
            ++parameters;
    }
    return base.substr(0, open) + "`" + std::to_string(parameters);
}

std::string BuildClassLogPrefix(std::string name, const PlimberClass* attribute, EnclosingType enclosing) {
    // Outside the editor, or for an unclassified type, the name stays plain so no colour markup
    // reaches the log.
    if (engine::ApplicationInfo::Get().isEditor && attribute && attribute->type != GeneralClassType::Unclassified) {
        const Color32 c = attribute->customColor ? *attribute->customColor : attribute->defaultLogColor();
        char hex[8];
        std::snprintf(hex, sizeof(hex), "%02X%02X%02X", c.r, c.g, c.b);
        name = "<color=#" + std::string(hex) + ">" + name + "</color>";
    }
    switch (enclosing) {
    case EnclosingType::Brackets:
        return "[" + name + "]";
    case EnclosingType::Parentheses:
        return "(" + name + ")";
    case EnclosingType::Braces:
        return "{" + name + "}";
    case EnclosingType::AngleBrackets:
        return "<" + name + ">";
    case EnclosingType::None:
        break;
    }
    return name;
}

} // namespace Plimber::Internal
