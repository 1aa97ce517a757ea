/*
 * Runs the rating popup from opening to outcome. Init resets it for single-player or multiplayer,
 * Rate and SetSuggestion collect the input, and SendFeedback checks it and starts FeedbackRoutine
 * behind the blocker. The routine waits for one yes or no answer and passes it to Finish, which
 * lowers the blocker, updates the review counters and picks the next popup. The multiplayer flag
 * set by Init decides the endpoint, the report text, the prize and the counter along the way.
 */
#include "ingame_ui/FeedbackPopup.h"

#include "boot/Consts.h"
#include "boot/PrefKeys.h"
#include "data/Profile.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/framework/AbsTweener.h"
#include "foundation/framework/DebugU.h"
#include "ingame_ui/PopupMan.h"
#include "services/AppReview.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

engine::ui::Localization& Loc() {
    return engine::ui::Localization::Current();
}

// The language's own name as the platform would give it, not its code.
std::string LanguageName(const std::string& code) {
    if (code == "en") return "English";
    if (code == "fr") return "French";
    if (code == "pt") return "Portuguese";
    if (code == "es") return "Spanish";
    return code;
}

// Replaces each "{i}" with values[i], wherever and however often it stands in the text. The search
// resumes after the inserted value, so a value holding its own mark cannot loop forever.
std::string Fill(std::string text, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

PopupMan* Popups() {
    return PopupMan::hasInstance() ? PopupMan::instance() : nullptr;
}

} // namespace

void FeedbackPopup::Init(bool multiplayer) {
    const int times = engine::PreferenceStore::Current().GetInt(PrefKeys::MPFEEDBACKTIMES, 0);
    // The cash prize shrinks with the stored count: m_cashReward (50 by default) at 0, 10 at 1,
    // and nothing from 2 on.
    m_cashPrize = times == 0 ? m_cashReward : times == 1 ? SECOND_RATER_PRIZE : 0;
    if (m_blocker) m_blocker->SetActive(false);
    m_multiplayer = multiplayer;
    m_initialized = true;
    if (m_suggestionLabel) m_suggestionLabel->SetText(Loc().Get("GENERIC_INSERTSUGGESTION"));
    Rate(0);
    if (m_messageLabel)
        m_messageLabel->SetText(multiplayer
                                    ? Loc().Format("POP_FEEDBACKMP", {Loc().Get("MENU_MULTIPLAYER")})
                                    : Loc().Format("POP_FEEDBACK", {engine::ApplicationInfo::Get().productName}));
    const bool cue = !multiplayer;
    const bool cash = multiplayer && m_cashPrize > 0;
    if (m_cuePrizeContainer) m_cuePrizeContainer->SetActive(cue);
    if (m_cashPrizeContainer) {
        m_cashPrizeContainer->SetActive(cash);
        // With neither prize the whole prize row goes.
        if (engine::Transform* row = m_cashPrizeContainer->transform().parent())
            row->gameObject().SetActive(cue || cash);
    }
    if (m_cashLabel) m_cashLabel->SetText(std::to_string(m_cashPrize));
    // A popup closed in the middle of a highlight must not reopen still pulsing or red.
    ResetTweens();
}

void FeedbackPopup::ResetTweens() {
    for (auto& tween : m_tweens)
        if (tween) {
            tween->ResetToBeginning();
            tween->SetEnabled(false);
        }
}

void FeedbackPopup::Rate(int rate) {
    // Out-of-range ratings are clamped, and 0 means not rated yet. A rating of 3 lights stars 0 to
    // 2 with colour 0 and dims stars 3 and 4 with colour 1.
    m_rate = std::clamp(rate, 0, STARS);
    for (int i = 0; i < STARS; ++i)
        if (engine::ui::Image* star = m_stars[static_cast<size_t>(i)].Get())
            star->color = m_starColors[i < m_rate ? 0 : 1];
}

void FeedbackPopup::SetSuggestion(const std::string& text) {
    if (m_suggestionLabel) m_suggestionLabel->SetText(text);
}

void FeedbackPopup::SendFeedback() {
    const std::string typed = m_suggestionLabel ? m_suggestionLabel->text : std::string();
    // The label holds the placeholder text while nothing is typed, so that same localized string
    // counts as empty.
    const bool empty = typed.empty() || typed == Loc().Get("GENERIC_INSERTSUGGESTION");
    ResetTweens();
    // The missing suggestion is flagged before the rating check returns, so a player who left out
    // both sees both highlights at once. Tweens 0 and 1 belong to the suggestion field, 2 and 3 to
    // the stars.
    if (empty)
        for (size_t i : {0u, 1u})
            if (m_tweens[i]) m_tweens[i]->PlayForward();
    if (m_rate == 0) {
        for (size_t i : {2u, 3u})
            if (m_tweens[i]) m_tweens[i]->PlayForward();
        return;
    }
    if (empty) return;
    // Raised before the routine starts and lowered in Finish, on success and failure alike.
    if (m_blocker) m_blocker->SetActive(true);
    StartRoutine(FeedbackRoutine());
}

std::string FeedbackPopup::ReportText() const {
    const std::string suggestion = m_suggestionLabel ? m_suggestionLabel->text : std::string();
    const std::string language = LanguageName(engine::ApplicationInfo::Get().systemLanguage);
    // Marks are matched by position in the list, not by order in the text: {1} is the suggestion
    // and comes last, {2} the language.
    if (!m_multiplayer)
        return Fill("Rated {0} stars;  Lang: {2};\n\n{1}", {std::to_string(m_rate), suggestion, language});
    const Profile* profile = Profile::current();
    const int won = profile ? profile->onlineMatchesWon() : 0;
    const int played = profile ? profile->onlineMatchesPlayed() : 0;
    const int times = engine::PreferenceStore::Current().GetInt(PrefKeys::MPFEEDBACKTIMES, 0);
    // No player name: the form is a third party's, and the number of this send is enough to tell
    // two reports of one player apart.
    return Fill(
        "[Linux] Rated {0} stars;  Lang: {2}  OnlineMatches: {3}/{4};  Queued times: {5}\n\nuser: {6}\nfeedback "
        "number: {7}\n{1}",
        {std::to_string(m_rate), suggestion, language, std::to_string(won), std::to_string(played), "0", "anonymous",
         std::to_string(times + 1)});
}

engine::Routine FeedbackPopup::FeedbackRoutine() {
    bool success = false;
    // In debug mode nothing is posted; the send counts as successful at the end of the frame.
    if (Plimber::DebugU::enabled()) {
        co_await engine::EndOfFrame{};
        success = true;
    } else {
        const std::string url =
            engine::Settings::Get().GetString(m_multiplayer ? MP_ENDPOINT_SETTING : ENDPOINT_SETTING);
        const Form form = {{RATE_FIELD, std::to_string(m_rate)}, {REPORT_FIELD, ReportText()}};
        // An empty optional means no answer yet, while false means a failed send. It is shared
        // because the callback fills it in while the routine is suspended.
        auto answer = std::make_shared<std::optional<bool>>();
        if (url.empty()) {
            engine::Log::Info("[FeedbackPopup] rating feedback is off: no endpoint is set");
            *answer = false;
        } else if (url.rfind("https://", 0) != 0) {
            engine::Log::Warning("[FeedbackPopup] the rating feedback endpoint is not https; nothing is sent");
            *answer = false;
        } else if (Post) {
            Post(url, form, [answer](bool ok) { *answer = ok; });
        } else {
            engine::Engine::Current().Service<engine::HttpClient>().PostForm(
                url, form, [answer](const engine::HttpResponse& r) { *answer = r.ok(); });
        }
        // Named first: GCC 12 destroys co_await temporaries that own a shared_ptr twice.
        auto answered = [answer] { return answer->has_value(); };
        // The branches that send nothing have already stored false, so they pass this wait and end
        // as a failure.
        co_await engine::WaitUntil{answered};
        success = **answer;
    }
    Finish(success);
}

void FeedbackPopup::Finish(bool success) {
    auto& prefs = engine::PreferenceStore::Current();
    PopupMan* popups = Popups();
    if (success) {
        if (m_blocker) m_blocker->SetActive(false);
        // Only a single-player rating of 4 or 5 goes on to the store review; every other success
        // gets the thank-you message.
        const bool happy = !m_multiplayer && m_rate >= 4;
        if (!happy && popups)
            popups->ShowMessageDark(Loc().Get("GENERIC_THANKYOU"), Loc().Get("POP_FEEDBACKSUCCESSMP"),
                                    Loc().Get("GENERIC_OKAY"));
        prefs.SetInt(m_multiplayer ? PrefKeys::TIMESTOMPREVIEW : PrefKeys::TIMESTOREVIEW, -1);
        if (happy) {
            // A player this pleased is asked for the store's own review next.
            if (popups) popups->Hide();
            if (StoreReview)
                StoreReview();
            else
                Korvane::Mobile::Review::AppReview::ShowReview();
        }
        return;
    }
    if (m_blocker) m_blocker->SetActive(false);
    if (popups) {
        const bool online = m_multiplayer;
        // The message may be closed after the popup manager is gone, so its callback goes through
        // a Ref and checks it.
        engine::Ref<PopupMan> man(popups);
        // Closing the failure message reopens the rating popup in the same mode. The callback
        // passed along stores -1 for multiplayer, or raises the single-player counter by 2, so a
        // stored 3 becomes 5.
        popups->ShowMessageDark("", Loc().Get("POP_FEEDBACKFAIL"), Loc().Get("GENERIC_OKAY"), [man, online] {
            PopupMan* again = man.Get();
            if (!again) return;
            if (online)
                again->ShowOnlineFeedback(
                    [] { engine::PreferenceStore::Current().SetInt(PrefKeys::TIMESTOMPREVIEW, -1); });
            else
                again->ShowOfflineFeedback([] {
                    auto& p = engine::PreferenceStore::Current();
                    p.SetInt(PrefKeys::TIMESTOREVIEW, p.GetInt(PrefKeys::TIMESTOREVIEW, Consts::TIMESTOREVIEW) + 2);
                });
        });
    }
    prefs.Save();
}
