/*
 * Drives the rating popup through its methods and checks what it shows, sends and remembers.
 * Sending and the store review go through static hooks that the fixture replaces, so a test sees
 * the posted form and decides itself when and how the send ends. The usual order is to open the
 * popup, rate, set a suggestion, send, answer the held callback and step a few frames before
 * looking at the result. Hooks, endpoint settings and preferences are shared beyond a single
 * popup, so tests set the values they depend on. The last test reads the drawn pixels.
 */
#include "PopupTestKit.h"
#include "support/ScreenPixels.h"

#include "boot/PrefKeys.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "foundation/framework/AbsTweener.h"
#include "foundation/framework/DebugU.h"
#include "ingame_ui/FeedbackPopup.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupMan.h"

#include <gtest/gtest.h>

using namespace popuptest;

namespace {

std::string Text(const char* key) {
    return engine::ui::Localization::Current().Get(key);
}

// Holds the popup together with a record of what it tried to do. The two endpoints differ so that
// the posted address tells which form was used.
class Feedback : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        engine::Settings::Get().Set(FeedbackPopup::ENDPOINT_SETTING, "https://forms.example/rate");
        engine::Settings::Get().Set(FeedbackPopup::MP_ENDPOINT_SETTING, "https://forms.example/rate-mp");
        // The send stays open until a test calls pending, which leaves time to look at the state
        // in between. Only the latest callback is kept, so one send has to be answered before the
        // next.
        FeedbackPopup::Post = [this](const std::string& url, const FeedbackPopup::Form& form,
                                     std::function<void(bool)> done) {
            posts.push_back({url, form});
            pending = std::move(done);
        };
        FeedbackPopup::StoreReview = [this] { ++storeReviews; };
        man = PopupMan::Create();
        popup = FeedbackPopup::Attach(*man);
        ASSERT_NE(popup, nullptr);
        Step(1);
    }
    void TearDown() override {
        // The hooks are static and capture this fixture, so they must be cleared before it is
        // destroyed or a later call would reach a dead object.
        FeedbackPopup::Post = nullptr;
        FeedbackPopup::StoreReview = nullptr;
        engine::Settings::Get().Set(FeedbackPopup::ENDPOINT_SETTING, "");
        engine::Settings::Get().Set(FeedbackPopup::MP_ENDPOINT_SETTING, "");
        PopupTest::TearDown();
    }
    void Open(bool online, std::function<void()> onCancel = {}) {
        if (online)
            man->ShowOnlineFeedback(std::move(onCancel));
        else
            man->ShowOfflineFeedback(std::move(onCancel));
        // One frame for the popup to open. Opening also resets the rating, so tests call Rate
        // after Open.
        Step(1);
    }
    // Which of the four highlights run forward.
    std::vector<bool> Playing() {
        // A highlight that is missing, disabled or running backward counts as not playing.
        std::vector<bool> out;
        for (auto& t : popup->m_tweens)
            out.push_back(t && t->enabled() && t->direction() == Plimber::AbsTweener::Direction::Forward);
        return out;
    }
    // Counts within the popup now showing. In the messages used here, 0 is the title and 1 the
    // body.
    std::string Label(size_t i) { return man->activeElement()->labels[i]->text; }
    // The fallback of -100 is a value no test expects, so a key that was never written cannot pass
    // for a real result such as -1.
    int Pref(const char* key, int fallback = -100) { return engine::PreferenceStore::Current().GetInt(key, fallback); }

    struct Sent {
        std::string url;
        FeedbackPopup::Form form;
    };
    PopupMan* man = nullptr;
    FeedbackPopup* popup = nullptr;
    std::vector<Sent> posts;
    std::function<void(bool)> pending;
    int storeReviews = 0;
};

TEST_F(Feedback, RatingLightsTheStarsBelowItClampedToFive) {
    Open(false);
    struct Case {
        int rate, lit;
    };
    // The order matters, as each case starts from the stars of the one before. After 7 lights all
    // five, -1 must put them all out again, and 0 must do the same after 5.
    for (const Case& c : {Case{7, 5}, Case{-1, 0}, Case{3, 3}, Case{5, 5}, Case{0, 0}}) {
        popup->Rate(c.rate);
        int lit = 0;
        for (auto& star : popup->m_stars)
            lit += star->color == popup->m_starColors[0] ? 1 : 0;
        EXPECT_EQ(lit, c.lit) << c.rate;
        // The stored rating is the clamped one: 7 reads back as 5 and -1 as 0.
        EXPECT_EQ(popup->rate(), c.lit);
    }
}

TEST_F(Feedback, InitFillsTheRequestThePlaceholderAndThePrize) {
    struct Case {
        bool online;
        int timesBefore; // "mpFeedbackTimes"; -1 leaves it unset
        bool cueShown, cashShown;
        int cash;
    };
    // Offline shows the cue and online shows cash. The cash falls with the number of earlier
    // online ratings: 50 when the counter is unset, 10 at 1, and 0 at 2, where the prize is hidden
    // too. Offline still works out 50 but keeps it out of sight.
    for (const Case& c : {Case{false, -1, true, false, 50}, Case{true, -1, false, true, 50},
                          Case{true, 1, false, true, 10}, Case{true, 2, false, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.online) + " " + std::to_string(c.timesBefore));
        if (c.timesBefore >= 0)
            engine::PreferenceStore::Current().SetInt(PrefKeys::MPFEEDBACKTIMES, c.timesBefore);
        else
            engine::PreferenceStore::Current().DeleteKey(PrefKeys::MPFEEDBACKTIMES);
        // Leaves a rating behind on purpose, so that the 0 checked below shows that opening clears
        // it.
        popup->Rate(4);
        Open(c.online);
        EXPECT_EQ(man->type(), PopupType::Feedback);
        EXPECT_EQ(popup->rate(), 0);
        EXPECT_EQ(popup->m_suggestionLabel->text, Text("GENERIC_INSERTSUGGESTION"));
        auto& loc = engine::ui::Localization::Current();
        EXPECT_EQ(popup->m_messageLabel->text, c.online ? loc.Format("POP_FEEDBACKMP", {Text("MENU_MULTIPLAYER")})
                                                        : loc.Format("POP_FEEDBACK", {"Pool"}));
        EXPECT_EQ(Shown(popup->m_cuePrizeContainer.Get()), c.cueShown);
        EXPECT_EQ(Shown(popup->m_cashPrizeContainer.Get()), c.cashShown);
        EXPECT_EQ(popup->cashPrize(), c.cash);
        EXPECT_EQ(popup->m_cashLabel->text, std::to_string(c.cash));
        EXPECT_FALSE(Shown(popup->m_blocker.Get()));
    }
}

TEST_F(Feedback, SendingNeedsARatingAndATextAndPointsAtWhatIsMissing) {
    struct Case {
        const char* name;
        int rate;
        bool typed;
        // In the order of m_tweens: the first two point at the missing text and the last two at
        // the missing rating.
        std::vector<bool> playing;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"placeholder", 3, false, {true, true, false, false}, false},
        {"no rating", 0, true, {false, false, true, true}, false},
        {"neither", 0, false, {true, true, true, true}, false},
        {"both", 2, true, {false, false, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posts.clear();
        Open(false);
        popup->Rate(c.rate);
        // Without this call the field still shows its placeholder, which must not count as a
        // suggestion.
        if (c.typed) popup->SetSuggestion("Longer games please");
        popup->SendFeedback();
        EXPECT_EQ(Playing(), c.playing);
        EXPECT_EQ(posts.size(), c.sent ? 1u : 0u);
        // The blocker covers the screen only while a send is under way, so it must stay off when
        // the popup refuses to send.
        EXPECT_EQ(Shown(popup->m_blocker.Get()), c.sent);
        // Only the complete case has a send to answer. Ending it, and dropping the callback, keeps
        // a stale answer out of the next step.
        if (pending) pending(false);
        pending = nullptr;
        Step(2);
    }
}

TEST_F(Feedback, TheFormCarriesTheRatingAndTheReportInOrder) {
    // The report names the language in English words, so "fr" must come out as "French".
    engine::ApplicationInfo::Get().systemLanguage = "fr";
    Open(false);
    popup->Rate(3);
    popup->SetSuggestion("More tables");
    popup->SendFeedback();
    Step(1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].url, "https://forms.example/rate");
    // The comparison covers the order of the fields as well as their content: the rating first,
    // then the report with the suggestion after a blank line.
    const FeedbackPopup::Form want = {{"entry.975739526", "3"},
                                      {"entry.1847150678", "Rated 3 stars;  Lang: French;\n\nMore tables"}};
    EXPECT_EQ(posts[0].form, want);
    // The setting is global. The second half of this test expects "English", and later tests
    // should not inherit French.
    engine::ApplicationInfo::Get().systemLanguage = "en";

    // Ends the offline send first, so that the online popup opens with nothing under way.
    pending(true);
    pending = nullptr;
    Step(2);
    posts.clear();
    Open(true);
    popup->Rate(5);
    popup->SetSuggestion("x");
    popup->SendFeedback();
    Step(1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].url, "https://forms.example/rate-mp");
    // rfind with position 0 finds the text only at the very start, so this is a prefix check and
    // whatever follows the match counts is left open.
    EXPECT_EQ(posts[0].form[1].second.rfind("[Linux] Rated 5 stars;  Lang: English  OnlineMatches: 0/0;", 0), 0u)
        << posts[0].form[1].second;
}

TEST_F(Feedback, TheOutcomeMovesTheReviewCounterAndSaysSo) {
    struct Case {
        const char* name;
        bool online;
        int rate;
        bool success;
        PopupType after;
        const char* text; // the message's body, when one shows
        const char* key;  // the counter the outcome writes
        int value;        // its value after
        int storeReviews;
    };
    // A send that succeeds sets the counter to -1 and one that fails leaves it at 2. Only an
    // offline rating of 4 or 5 leads to the store review, and then no message appears; offline 3
    // and online 5 get the thank-you message instead. Online ratings write a counter of their own.
    const std::vector<Case> cases = {
        {"offline 4 stars", false, 4, true, PopupType::None, nullptr, PrefKeys::TIMESTOREVIEW, -1, 1},
        {"offline 5 stars", false, 5, true, PopupType::None, nullptr, PrefKeys::TIMESTOREVIEW, -1, 1},
        {"offline 3 stars", false, 3, true, PopupType::MessageDark, "POP_FEEDBACKSUCCESSMP", PrefKeys::TIMESTOREVIEW,
         -1, 0},
        {"online 5 stars", true, 5, true, PopupType::MessageDark, "POP_FEEDBACKSUCCESSMP", PrefKeys::TIMESTOMPREVIEW,
         -1, 0},
        {"offline failed", false, 4, false, PopupType::MessageDark, "POP_FEEDBACKFAIL", PrefKeys::TIMESTOREVIEW, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 2 makes both outcomes visible: success has to change the value and failure
        // has to keep it.
        engine::PreferenceStore::Current().SetInt(c.key, 2);
        storeReviews = 0;
        Open(c.online);
        popup->Rate(c.rate);
        popup->SetSuggestion("Good game");
        popup->SendFeedback();
        Step(1);
        // Calling an empty std::function throws, so a send that never reached the hook stops the
        // test here with a clear failure.
        ASSERT_TRUE(pending);
        pending(c.success);
        pending = nullptr;
        Step(2);
        EXPECT_EQ(man->type(), c.after);
        if (c.text) {
            EXPECT_EQ(Label(1), Text(c.text));
        }
        EXPECT_EQ(Pref(c.key), c.value);
        EXPECT_EQ(storeReviews, c.storeReviews);
        EXPECT_FALSE(Shown(popup->m_blocker.Get())) << "nothing is left blocking the screen";
        // Closes a message that may still be showing, so that the next case opens on an empty
        // screen.
        man->Hide();
    }
}

TEST_F(Feedback, AFailedSendOffersTheRatingAgainWhoseCancelAsksLater) {
    // The failed send must leave this at 4. Cancelling the reopened rating then adds 2, which
    // gives the 6 checked at the end.
    engine::PreferenceStore::Current().SetInt(PrefKeys::TIMESTOREVIEW, 4);
    Open(false);
    popup->Rate(2);
    popup->SetSuggestion("Hard to aim");
    popup->SendFeedback();
    Step(1);
    pending(false);
    pending = nullptr;
    Step(2);
    ASSERT_EQ(man->type(), PopupType::MessageDark);
    EXPECT_EQ(Label(0), "");
    // The first action of the failure message is its okay button. In the rating popup that
    // follows, the second action is cancel.
    man->Action1();
    Step(1);
    ASSERT_EQ(man->type(), PopupType::Feedback) << "the okay opens the rating again";
    man->Action2();
    Step(1);
    EXPECT_EQ(man->type(), PopupType::None);
    EXPECT_EQ(Pref(PrefKeys::TIMESTOREVIEW), 6);
}

TEST_F(Feedback, WithoutAnHttpsEndpointNothingLeavesTheGame) {
    // This hook records a post but never answers it, so the failure message below has to come from
    // the popup's own check of the endpoint.
    FeedbackPopup::Post = [this](const std::string& url, const FeedbackPopup::Form& form, std::function<void(bool)>) {
        posts.push_back({url, form});
    };
    // An empty address and a plain http one are both refused, and the player sees the same message
    // as for a send that failed.
    for (const char* endpoint : {"", "http://forms.example/rate"}) {
        SCOPED_TRACE(endpoint);
        engine::Settings::Get().Set(FeedbackPopup::ENDPOINT_SETTING, endpoint);
        Open(false);
        popup->Rate(4);
        popup->SetSuggestion("Nice");
        popup->SendFeedback();
        Step(3);
        EXPECT_TRUE(posts.empty());
        EXPECT_EQ(man->type(), PopupType::MessageDark);
        EXPECT_EQ(Label(1), Text("POP_FEEDBACKFAIL"));
    }
}

TEST_F(Feedback, WithTheDebugSwitchTheSendCountsAsDoneWithoutPosting) {
    Plimber::DebugU::SetEnabled(true);
    Open(false);
    popup->Rate(2);
    popup->SetSuggestion("Nice");
    popup->SendFeedback();
    Step(2);
    // The switch is global, so it goes off before the checks and stays off for the tests that
    // follow.
    Plimber::DebugU::SetEnabled(false);
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(man->type(), PopupType::MessageDark);
    EXPECT_EQ(Label(0), Text("GENERIC_THANKYOU"));
    // The same value as after a real successful send, though nothing was posted.
    EXPECT_EQ(Pref(PrefKeys::TIMESTOREVIEW), -1);
}

// Adds a window to draw into. Where none can be opened the test is skipped, body included, while
// TearDown still clears the hooks.
class FeedbackScreenshot : public Feedback {
protected:
    void SetUp() override {
        Feedback::SetUp();
        render = &h.engine().Service<engine::RenderSystem>();
        if (!render->OpenWindow("feedback", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
        render->presentFrames = false;
    }
    engine::RenderSystem* render = nullptr;
};

TEST_F(FeedbackScreenshot, StarsTheFieldAndTheSendButton) {
    using F = Korvane::UI::Popup::PopupFrame;
    Open(false);
    popup->Rate(3);
    Step(5);
    testsupport::ScreenPixels px;
    ASSERT_TRUE(render->ReadPixels(px.rgba));
    engine::ScreenCapture::SavePng(testsupport::ArtifactsDir() + "/feedback_popup.png", px.width, px.height, px.rgba);
    // Two opposite corners of the component's rectangle in canvas space, pulled in by the inset on
    // each side to keep edges out of the sample.
    const auto box = [](const engine::Component& c, float inset) {
        const auto& rt = engine::ui::RectTransform::Of(c.gameObject());
        const auto& r = rt.rect();
        return std::pair{rt.LocalToCanvas(engine::Vec2(r.x + inset, r.y + inset)),
                         rt.LocalToCanvas(engine::Vec2(r.x + r.width - inset, r.y + r.height - inset))};
    };
    const auto gold = testsupport::NearColor(F::GOLD, 0.15f);
    for (int i = 0; i < FeedbackPopup::STARS; ++i) {
        // The inset of 16 keeps the sample near the middle of the star, where a lit one is mostly
        // gold; the corners of its box are not part of the shape.
        const auto [lo, hi] = box(*popup->m_stars[static_cast<size_t>(i)], 16);
        // Indices start at 0, so a rating of 3 lights stars 0, 1 and 2 and leaves the others dim.
        if (i < 3)
            EXPECT_GT(px.Share(lo, hi, gold), 0.4f) << "star " << i << " is lit";
        else
            EXPECT_LT(px.Share(lo, hi, gold), 0.05f) << "star " << i << " is dim";
    }
    // The label fills only part of the field, so the background is taken from the image on its
    // parent.
    const auto [flo, fhi] =
        box(*popup->m_suggestionLabel->transform().parent()->gameObject().GetComponent<engine::ui::Image>(), 4);
    EXPECT_GT(px.Share(flo, fhi, testsupport::NearColor(F::SECONDARY, 0.08f)), 0.5f) << "the suggestion field";
    // The limits are lower than for the white text below because the placeholder is drawn dimmer.
    // They still lie above the field's own fill, or the check would prove nothing.
    EXPECT_GT(px.Share(flo, fhi, [](const engine::Color& p) { return p.r > 0.55f && p.g > 0.65f; }), 0.01f)
        << "its placeholder is written";
    const engine::Transform* send = popup->gameObject().transform().Find("Frame/Panel/Buttons/Send");
    ASSERT_NE(send, nullptr);
    const auto [slo, shi] = box(*send->gameObject().GetComponent<engine::ui::Image>(), 10);
    EXPECT_GT(px.Share(slo, shi, testsupport::NearColor(F::PRIMARY, 0.1f)), 0.4f) << "the send button";
    const auto [mlo, mhi] = box(*popup->m_messageLabel, 0);
    // All three channels must be high, so only near-white counts. Letters cover little of the box,
    // hence the low share.
    EXPECT_GT(px.Share(mlo, mhi, [](const engine::Color& p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; }),
              0.02f)
        << "the request is written";
}

} // namespace
