#pragma once

#include <memory>
#include <string>

namespace Korvane::Mobile::Review {

enum class ReviewErrorCode { NoError = 0, NoStorePage = 1, OpenFailed = 2 };
const char* ReviewErrorName(ReviewErrorCode code);

// What the platform hands from a review request to its launch; the desktop has nothing to carry.
struct ReviewInfo {};

// The desktop's in-app review: the request finds the store page (the setting "store_url", https
// only), the launch opens it through the link opener. Each step completes on a later frame, as the
// platform's asynchronous steps do.
class ReviewClient {
public:
    struct Operation {
        long readyFrame = 0;
        ReviewErrorCode error = ReviewErrorCode::NoError;
        ReviewInfo info;
        bool IsDone() const;
    };

    std::shared_ptr<Operation> RequestReviewFlow();
    std::shared_ptr<Operation> LaunchReviewFlow(const ReviewInfo& info);

    // The store page, or "" when it is not set or is no https address.
    static std::string StorePage();

private:
    static std::shared_ptr<Operation> Start(ReviewErrorCode error);
};

} // namespace Korvane::Mobile::Review
