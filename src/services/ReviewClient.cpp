/*
 * Both steps do their work inside the call and return an operation that already holds the outcome;
 * only IsDone waits for the frame counter. StorePage gates both and reads the setting anew each
 * time, so the launch does not rely on what the request found.
 */
#include "services/ReviewClient.h"

#include "boot/Consts.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/uikit/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace Korvane::Mobile::Review {

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::NoStorePage:
        return "NoStorePage";
    case ReviewErrorCode::OpenFailed:
        return "OpenFailed";
    }
    return "Unknown";
}

bool ReviewClient::Operation::IsDone() const {
    return engine::Time::Get().frameCount >= readyFrame;
}

std::shared_ptr<ReviewClient::Operation> ReviewClient::Start(ReviewErrorCode error) {
    auto op = std::make_shared<Operation>();
    // An operation started in frame 100 is done from frame 101 on.
    op->readyFrame = engine::Time::Get().frameCount + 1;
    op->error = error;
    return op;
}

std::string ReviewClient::StorePage() {
    const std::string url = Consts::storeURL();
    std::string scheme = url.substr(0, 8);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "https://" && Korvane::UI::UrlOpener::IsAllowed(url) ? url : std::string();
}

std::shared_ptr<ReviewClient::Operation> ReviewClient::RequestReviewFlow() {
    return Start(StorePage().empty() ? ReviewErrorCode::NoStorePage : ReviewErrorCode::NoError);
}

std::shared_ptr<ReviewClient::Operation> ReviewClient::LaunchReviewFlow(const ReviewInfo&) {
    const std::string page = StorePage();
    if (page.empty()) return Start(ReviewErrorCode::NoStorePage);
    return Start(Korvane::UI::UrlOpener::Open(page) ? ReviewErrorCode::NoError : ReviewErrorCode::OpenFailed);
}

} // namespace Korvane::Mobile::Review
