/*
 * Builds the table's settings from JSON text, starting at the struct's defaults and overwriting
 * one field at a time, so a bad entry costs only itself. Shipped finds the path, LoadFile reads
 * the text and Parse does the rest, taking each group through Section and its numbers through
 * Read. Checks that compare several fields come last, because they need the final values. A
 * problem is logged and answered with a default instead of an exception.
 */
#include "scenes/TableConfig.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "table/Stroke.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace scenes {

namespace {

using nlohmann::json;

// An absent key returns silently and leaves the default. With `positive` unset, zero and negative
// numbers pass, which heights below the cloth and spots on the head side need.
void Read(const json& section, const char* key, float& field, bool positive) {
    auto it = section.find(key);
    if (it == section.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || (positive && it->get<double>() <= 0.0)) {
        engine::Log::Warning(std::string("[TableConfig] bad value for \"") + key + "\", keeping " +
                             std::to_string(field));
        return;
    }
    field = it->get<float>();
}

// The result refers into `root` or to the static empty object, so `root` must outlive it. A group
// that is absent or not an object reads as empty, and its fields then keep their defaults without
// a warning.
const json& Section(const json& root, const char* key) {
    static const json empty = json::object();
    auto it = root.find(key);
    return it != root.end() && it->is_object() ? *it : empty;
}

// The curve is taken whole or not at all: points gather in a local list and `curve` changes only
// after the last one passes. [[0.5, 0.2], [1, 1]] is accepted, while a second force of 0.5 is
// refused because forces must strictly rise.
void ReadSpinCurve(const json& stroke, engine::AnimationCurve& curve) {
    auto it = stroke.find("spinCurve");
    if (it == stroke.end()) return;
    std::vector<engine::Vec2> points;
    bool ok = it->is_array() && !it->empty();
    // For a wrong type or an empty list this walks an empty array and falls through to the
    // warning.
    for (const json& p : ok ? *it : json::array()) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            ok = false;
            break;
        }
        const float force = p[0].get<float>(), share = p[1].get<float>();
        // Forces rise from key to key within (0, 1]; a share is never negative.
        if (!std::isfinite(force) || !std::isfinite(share) || force <= 0.0f || force > 1.0f || share < 0.0f ||
            (!points.empty() && force <= points.back().x)) {
            ok = false;
            break;
        }
        points.emplace_back(force, share);
    }
    if (!ok) {
        engine::Log::Warning("[TableConfig] bad value for \"spinCurve\", keeping the default");
        return;
    }
    curve = SpinCurveThrough(points);
}

} // namespace

TableConfig TableConfig::Parse(const std::string& text) {
    TableConfig c;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // for the next test.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("[TableConfig] table settings are not a JSON object; using the built-in table");
        return c;
    }
    if (auto g = root.find("gravity"); g != root.end()) {
        if (g->is_array() && g->size() == 3 && (*g)[0].is_number() && (*g)[1].is_number() && (*g)[2].is_number())
            c.gravity = engine::Vec3((*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>());
        else
            engine::Log::Warning("[TableConfig] bad value for \"gravity\", keeping the default");
    }
    Read(root, "ballRadius", c.ballRadius, true);
    Read(root, "touchPlaneHeight", c.touchPlaneHeight, false);

    const json& bed = Section(root, "bed");
    Read(bed, "length", c.bedLength, true);
    Read(bed, "width", c.bedWidth, true);

    const json& cloth = Section(root, "cloth");
    Read(cloth, "thickness", c.clothThickness, true);
    Read(cloth, "friction", c.clothFriction, false);
    Read(cloth, "bounciness", c.clothBounciness, false);

    const json& cushion = Section(root, "cushion");
    Read(cushion, "noseHeight", c.cushionNoseHeight, true);
    Read(cushion, "topHeight", c.cushionTopHeight, true);
    Read(cushion, "depth", c.cushionDepth, true);
    Read(cushion, "baseSetback", c.cushionBaseSetback, true);
    Read(cushion, "friction", c.cushionFriction, false);
    Read(cushion, "bounciness", c.cushionBounciness, false);

    Read(Section(root, "rail"), "width", c.railWidth, true);

    const json& pockets = Section(root, "pockets");
    Read(pockets, "cornerMouth", c.cornerMouth, true);
    Read(pockets, "sideMouth", c.sideMouth, true);
    Read(pockets, "jawLength", c.jawLength, true);
    Read(pockets, "backDepth", c.pocketBackDepth, true);
    Read(pockets, "triggerInset", c.triggerInset, false);
    Read(pockets, "triggerHeight", c.triggerHeight, true);

    const json& gutter = Section(root, "gutter");
    // The default is -1.1, below the cloth, so this must accept negatives.
    Read(gutter, "height", c.gutterHeight, false);
    Read(gutter, "length", c.gutterLength, true);

    const json& enclosure = Section(root, "enclosure");
    Read(enclosure, "lidHeight", c.lidHeight, true);
    Read(enclosure, "wallThickness", c.wallThickness, true);

    const json& spots = Section(root, "spots");
    Read(spots, "head", c.headSpotX, false);
    Read(spots, "foot", c.footSpotX, false);

    ReadSpinCurve(Section(root, "stroke"), c.spinCurve);

    const json& ball = Section(root, "ball");
    Read(ball, "mass", c.ballMass, true);
    Read(ball, "drag", c.ballDrag, false);
    Read(ball, "angularDrag", c.ballAngularDrag, false);
    Read(ball, "friction", c.ballFriction, false);
    Read(ball, "bounciness", c.ballBounciness, false);

    // A lid lower than a resting ball, or a nose below the ball's centre, would make a table that can't be played.
    if (c.cushionNoseHeight <= c.ballRadius || c.cushionNoseHeight >= 2.0f * c.ballRadius) {
        engine::Log::Warning("[TableConfig] cushion nose must sit between the ball's centre and top; using 0.445");
        // Scaled with the ball to keep the nose between centre and top: a radius of 0.7 gives
        // 0.89, inside 0.7 to 1.4.
        c.cushionNoseHeight = TableConfig().cushionNoseHeight * c.ballRadius / 0.35f;
    }
    // Runs after the nose is settled, since the cushion top is compared with it. Either failure
    // resets both heights.
    if (c.lidHeight < 2.0f * c.ballRadius + 0.1f || c.cushionTopHeight <= c.cushionNoseHeight) {
        engine::Log::Warning("[TableConfig] enclosure heights are inconsistent; using the defaults");
        c.lidHeight = TableConfig().lidHeight;
        c.cushionTopHeight = TableConfig().cushionTopHeight;
    }
    return c;
}

TableConfig TableConfig::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("[TableConfig] cannot read " + path + "; using the built-in table");
        return TableConfig();
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

// Nothing is cached: each call reads the file again, from the assets path set at that moment.
TableConfig TableConfig::Shipped() {
    return LoadFile(engine::ApplicationInfo::Get().assetsPath + "/physics/table.json");
}

} // namespace scenes
