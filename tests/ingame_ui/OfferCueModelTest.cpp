// The bundle offer's cue in 3D: dressed as the catalogue cue, hidden without one, and drawn
// inside its slot through the offscreen OpenGL path at 1280x720.
#include "PopupTestKit.h"
#include "support/ScreenPixels.h"

#include "data/CueModel.h"
#include "data/GameData.h"
#include "data/GameData_KEYS.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/uikit/UI3DMesh.h"
#include "ingame_ui/CueModelView.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupOffer.h"

#include <gtest/gtest.h>

namespace {

using namespace popuptest;
using engine::Color;
using Col = Korvane::Core::GameData_KEYS::bundles::collumns;

constexpr Color GREEN_BUTT{0.10f, 0.85f, 0.20f};

// Adds two bundles to the popup fixture, one naming a cue whose colours are registered in the
// catalogue and one without a cue. Tests fill the panel directly through Populate, or open it as a
// real popup through CheckOfferShow.
class OfferCue : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Online is a static hook that outlives the test, so TearDown sets it back to null.
        PopupOffer::Online = [] { return true; };
        offer = PopupOffer::Attach(*view);
        ASSERT_NE(offer, nullptr);
        CueModel model;
        model.buttColor = GREEN_BUTT;
        model.shaftColor = Color(0.9f, 0.8f, 0.6f);
        // The bundle's cue_id is matched to its colours through this entry, so the id must be the
        // same in both places.
        catalogue.modelRelation.emplace_back("cue_oak", model);
        Bundle("bundle_cue", "cue_oak");
        Bundle("bundle_plain", "");
    }
    void TearDown() override {
        PopupOffer::Online = nullptr;
        PopupTest::TearDown();
    }
    // Writes one bundle row. First stage 0 keeps the career gate from holding the offer back,
    // which the drawing test relies on when it asks for the offer to be shown.
    static void Bundle(const std::string& id, const std::string& cue) {
        const char* table = Korvane::Core::GameData_KEYS::bundles::TableName;
        Korvane::Core::GameData::SetData<int32_t>(table, id, Col::first_stage, 0, false);
        Korvane::Core::GameData::SetData<int32_t>(table, id, Col::chips, 500, false);
        Korvane::Core::GameData::SetData<std::string>(table, id, Col::cue_id, cue, false);
    }
    // Reads the colour of the material the butt is drawn with, so the tests see the result of
    // dressing the model and not the CueModel passed in. If the child is not found, a default
    // Color is returned instead of following a null pointer.
    Color ButtColour() const {
        const engine::Transform* butt = offer->cueModel->transform().Find("CueStick/Butt");
        return butt ? butt->gameObject().GetComponent<engine::MeshRenderer>()->drawMaterial()->color : Color();
    }
    PopupOffer* offer = nullptr;
};

// Goes from cue to no cue and back on one panel, so a slot that stays on after the plain bundle,
// or stays off after the return, is caught.
TEST_F(OfferCue, ShowsTheBundlesCueInItsColoursAndHidesWithoutOne) {
    offer->Populate("bundle_cue");
    Step(2);
    ASSERT_NE(offer->cueModel, nullptr);
    // The panel itself is not on screen here: only the slot's own switch counts.
    const auto slotOn = [&] { return offer->cueModel->gameObject().activeSelf(); };
    EXPECT_TRUE(slotOn());
    EXPECT_EQ(ButtColour(), GREEN_BUTT);
    EXPECT_EQ(offer->cueModel->MeshFilters().size(), 6u) << "every part of the table's cue";
    EXPECT_EQ(offer->cueModel->texture(), nullptr) << "headless: no picture";
    offer->Populate("bundle_plain");
    Step(2);
    EXPECT_FALSE(slotOn());
    offer->Populate("bundle_cue");
    Step(2);
    EXPECT_TRUE(slotOn());
}

// Show is called directly on the same model, first with the grey flag and then without it, so the
// second call must bring the colours back and not keep the greys.
TEST_F(OfferCue, ACueNotYetOwnedCanWearGreys) {
    offer->Populate("bundle_cue");
    CueModelView::Show(*offer->cueModel, &Cue("cue_oak"), true);
    const Color grey = ButtColour();
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    EXPECT_FLOAT_EQ(grey.g, grey.b);
    // The grey is the weighted brightness of the original colour: 0.299 * 0.10 + 0.587 * 0.85 +
    // 0.114 * 0.20 is about 0.552, and red, green and blue all take it.
    EXPECT_NEAR(grey.r, 0.299f * GREEN_BUTT.r + 0.587f * GREEN_BUTT.g + 0.114f * GREEN_BUTT.b, 1e-4f);
    CueModelView::Show(*offer->cueModel, &Cue("cue_oak"), false);
    EXPECT_EQ(ButtColour(), GREEN_BUTT);
}

TEST_F(OfferCue, TheCueIsDrawnInsideItsSlotBesideTheBuyButton) {
    auto& render = h.engine().Service<engine::RenderSystem>();
    // GTEST_SKIP returns from the test, so nothing below runs without a window to draw into.
    if (!render.OpenWindow("offer cue", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
    render.presentFrames = false;
    // Passing true opens the popup as well as checking it. Populate alone would leave the panel
    // off screen, with nothing to read back.
    ASSERT_TRUE(offer->CheckOfferShow("bundle_cue", true));
    // Forty frames let the popup open and the cue's texture be drawn before the pixels are read.
    Step(40);
    testsupport::ScreenPixels px;
    ASSERT_TRUE(render.ReadPixels(px.rgba));
    engine::ScreenCapture::SavePng(testsupport::ArtifactsDir() + "/offer_cue_model.png", px.width, px.height, px.rgba);
    ASSERT_TRUE(Shown(offer->cueModel));
    ASSERT_NE(offer->cueModel->texture(), nullptr);
    EXPECT_TRUE(offer->cueModel->texture()->ready());

    const auto& rt = engine::ui::RectTransform::Of(offer->cueModel->gameObject());
    const engine::Vec2 lo = rt.LocalToCanvas(rt.rect().min()), hi = rt.LocalToCanvas(rt.rect().max());
    const float scale = rt.canvas()->scaleFactor();
    // The corners come out in canvas units, and the scale factor turns them into the pixels that
    // Share measures.
    const engine::Vec2 a = lo * scale, b = hi * scale;
    // Green has to be over 0.35 and more than 1.8 times both red and blue. The butt passes at 0.85
    // against 0.10 and 0.20; the shaft fails, since 0.8 is less than 1.8 * 0.9.
    const auto green = [](const Color& c) { return c.g > 0.35f && c.g > c.r * 1.8f && c.g > c.b * 1.8f; };
    EXPECT_GT(px.Share(a, b, green), 0.01f) << "the green butt inside the slot";
    // The panel just below and to the left of the slot shows none of the cue.
    const Color panel = Korvane::UI::Popup::PopupFrame::PANEL;
    const auto isPanel = [&](const Color& c) { return testsupport::NearColor(c, panel, 0.06f); };
    // A strip 12 pixels high, from 2 to 14 below the slot. The 2 pixel gap keeps the slot's own
    // edge out of the count.
    EXPECT_GT(px.Share(engine::Vec2(a.x, a.y - 14), engine::Vec2(b.x, a.y - 2), isPanel), 0.99f) << "below";
    // A strip 16 pixels wide that ends 4 pixels left of the slot. The share must be exactly zero,
    // so a single green pixel fails it.
    EXPECT_EQ(px.Share(engine::Vec2(a.x - 20, a.y), engine::Vec2(a.x - 4, b.y), green), 0.0f) << "left";
}

} // namespace
